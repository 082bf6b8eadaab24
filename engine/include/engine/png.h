// A small PNG encoder and decoder for screenshots and textures.
//
// Pixels are 8-bit RGBA, non-premultiplied, rows stored top row first with no padding. The
// encoder writes a single IDAT stream compressed with fixed-code deflate. The decoder reads the
// non-interlaced PNGs that image tools write: greyscale, RGB, palette, each with or without alpha,
// at 1 to 16 bits per sample (16-bit samples are cut to their high byte; a tRNS colour key on a
// grey or RGB image is ignored).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/checksum.h"

namespace engine {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Encodes `width` x `height` pixels of `channels` bytes each (3: RGB, 4: RGBA).
std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, int channels);

// Writes the PNG to `path`. On failure returns false and sets `error` to a message naming the file.
bool writePng(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
              int channels, std::string& error);

// Decodes a PNG held in memory. On failure returns false and sets `error` to what is wrong and
// where (the chunk, or the byte offset); `out` is then left empty.
bool decodePng(std::span<const uint8_t> file, RgbaImage& out, std::string& error);

// Reads and decodes a PNG file; errors name the file.
bool readPng(const std::filesystem::path& path, RgbaImage& out, std::string& error);

// zlib's checksum (PNG's CRC-32 is in checksum.h); to continue a running value pass it back in.
uint32_t adler32(std::span<const uint8_t> data, uint32_t adler = 1);

}  // namespace engine
