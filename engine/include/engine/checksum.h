// CRC-32, the IEEE 802.3 polynomial (reflected), as zip and PNG use it, computed by zlib. The
// preferences file's checksum line holds this value, so stores written by earlier versions of
// the game still verify.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// To continue a running checksum over more data, pass the value so far as `crc`.
uint32_t crc32(std::span<const uint8_t> data, uint32_t crc = 0);
uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace engine
