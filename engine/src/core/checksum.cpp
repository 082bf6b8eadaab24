#include "engine/checksum.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {

uint32_t crc32(std::span<const uint8_t> data, uint32_t crc) {
    // zlib takes lengths as uInt; feed a very large span in pieces.
    uLong value = crc;
    while (!data.empty()) {
        size_t n = std::min<size_t>(data.size(), std::numeric_limits<uInt>::max());
        value = ::crc32(value, data.data(), static_cast<uInt>(n));
        data = data.subspan(n);
    }
    return static_cast<uint32_t>(value);
}

uint32_t crc32(std::string_view bytes, uint32_t crc) {
    return crc32(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), crc);
}

}  // namespace engine
