// zlib streams for PNG: a compact compressor and a full decompressor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::zlib {

// Compresses with LZ77 and the fixed Huffman codes: far smaller than stored blocks on screenshots,
// with no code tables to write.
std::vector<uint8_t> compress(std::span<const uint8_t> data);

// Decompresses a whole zlib stream (stored, fixed and dynamic blocks) into `out`, refusing to
// produce more than `maxOutput` bytes. On failure returns false with `error` naming the problem
// and the byte offset in `data` where it was found.
bool decompress(std::span<const uint8_t> data, std::size_t maxOutput, std::vector<uint8_t>& out,
                std::string& error);

}  // namespace engine::zlib
