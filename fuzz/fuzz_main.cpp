// The libFuzzer entry point of one target; FUZZ_TARGET names it (see fuzz/CMakeLists.txt).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FUZZ_TARGET(std::span<const uint8_t>(data, size));
    return 0;
}
