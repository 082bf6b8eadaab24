// Every input the fuzzers ever found a fault with is kept under fuzz/regressions/<target>/ and
// replayed here through the same code the fuzz program runs, so a fault once mended stays
// mended in the ordinary build (with its sanitizers) as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRegressions = fs::path(STAVROSKA_SOURCE_DIR) / "fuzz" / "regressions";

TEST(FuzzRegressions, EveryKeptInputRunsCleanly) {
    int replayed = 0;
    for (const auto& folder : fs::directory_iterator(kRegressions)) {
        if (!folder.is_directory()) continue;
        fuzz::Target target = fuzz::targetNamed(folder.path().filename().string());
        ASSERT_NE(target, nullptr) << "no fuzz target named after " << folder.path();
        for (const auto& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            std::ifstream in(file.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            target(bytes);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "fuzz/regressions holds no inputs";
}

}  // namespace
