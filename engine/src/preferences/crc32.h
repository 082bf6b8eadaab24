// CRC-32 (the common IEEE 802.3 polynomial, reflected, as used by zip and PNG), which guards the
// preferences file against torn or edited content.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

uint32_t crc32(std::string_view bytes);

}  // namespace engine
