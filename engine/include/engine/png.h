// PNG pictures for screenshots and textures, encoded and decoded by libpng.
//
// Pixels are 8-bit RGBA, non-premultiplied, rows stored top row first with no padding. Any PNG
// that libpng reads is accepted (every colour type and bit depth, interlaced or not, palette and
// tRNS transparency), converted to 8-bit RGBA.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// The largest picture the decoder accepts, so that a corrupt or hostile header cannot make it
// reserve gigabytes: 16384 on a side and 64 Mi pixels in all.
constexpr uint32_t kMaxPngDimension = 16384;
constexpr std::size_t kMaxPngPixels = std::size_t{64} << 20;

// Encodes `width` x `height` pixels of `channels` bytes each (3: RGB, 4: RGBA). Returns an
// empty vector if libpng refuses (a zero or too large size).
std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, int channels);

// Writes the PNG to `path`. On failure returns false and sets `error` to a message naming the file.
bool writePng(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
              int channels, std::string& error);

// Decodes a PNG held in memory. On failure returns false and sets `error` to what is wrong;
// `out` is then left empty.
bool decodePng(std::span<const uint8_t> file, RgbaImage& out, std::string& error);

// Reads and decodes a PNG file; errors name the file.
bool readPng(const std::filesystem::path& path, RgbaImage& out, std::string& error);

}  // namespace engine
