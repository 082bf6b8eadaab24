#include "engine/png.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "image/deflate.h"

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Large enough for any texture the game uses, small enough that a corrupt header cannot make
// the decoder reserve gigabytes.
constexpr uint32_t kMaxDimension = 16384;
constexpr std::size_t kMaxPixels = std::size_t{64} << 20;

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xff);
}

uint32_t readBigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void putChunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(std::span(out).subspan(typeAt)));
}

int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The value a filter predicts for byte i of a row, given the same byte of the previous row.
int predict(int filter, const uint8_t* row, const uint8_t* prior, std::size_t i, int bpp) {
    int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
    int b = prior ? prior[i] : 0;
    int c = prior && i >= static_cast<std::size_t>(bpp) ? prior[i - bpp] : 0;
    switch (filter) {
        case 1:
            return a;
        case 2:
            return b;
        case 3:
            return (a + b) / 2;
        case 4:
            return paeth(a, b, c);
        default:
            return 0;
    }
}

}  // namespace

std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, int channels) {
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    // Each row gets the filter whose output has the smallest sum of magnitudes, the usual
    // heuristic that lets deflate find the most repetition.
    std::vector<uint8_t> filtered;
    filtered.reserve((stride + 1) * height);
    std::vector<uint8_t> candidate(stride);
    std::vector<uint8_t> best(stride);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + stride * y;
        const uint8_t* prior = y > 0 ? row - stride : nullptr;
        long bestScore = -1;
        int bestFilter = 0;
        for (int filter = 0; filter < 5; ++filter) {
            long score = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                candidate[i] =
                    static_cast<uint8_t>(row[i] - predict(filter, row, prior, i, channels));
                score += static_cast<int8_t>(candidate[i]) < 0 ? -static_cast<int8_t>(candidate[i])
                                                               : candidate[i];
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score, bestFilter = filter;
                best.swap(candidate);
            }
        }
        filtered.push_back(static_cast<uint8_t>(bestFilter));
        filtered.insert(filtered.end(), best.begin(), best.end());
    }

    std::vector<uint8_t> png(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib::compress(filtered));
    putChunk(png, "IEND", {});
    return png;
}

bool writePng(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
              int channels, std::string& error) {
    std::vector<uint8_t> png = encodePng(pixels, width, height, channels);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

namespace {

struct Header {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0;
    int samples = 0;  // per pixel
};

// Reads sample `index` of a row of `depth`-bit samples, scaled to 0..255.
uint8_t sampleAt(const uint8_t* row, std::size_t index, int depth, bool scale) {
    if (depth == 8) return row[index];
    if (depth == 16) return row[index * 2];
    std::size_t bit = index * depth;
    int value = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
    return static_cast<uint8_t>(scale ? value * 255 / ((1 << depth) - 1) : value);
}

bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool readHeader(std::span<const uint8_t> data, Header& h, std::string& error) {
    if (data.size() != 13) return fail(error, "IHDR chunk has the wrong length");
    h.width = readBigEndian(&data[0]);
    h.height = readBigEndian(&data[4]);
    h.depth = data[8];
    h.colorType = data[9];
    if (h.width == 0 || h.height == 0 || h.width > kMaxDimension || h.height > kMaxDimension ||
        std::size_t{h.width} * h.height > kMaxPixels)
        return fail(error, "IHDR: unsupported size " + std::to_string(h.width) + " x " +
                               std::to_string(h.height));
    static constexpr int kSamples[7] = {1, 0, 3, 1, 2, 0, 4};
    h.samples = h.colorType <= 6 ? kSamples[h.colorType] : 0;
    bool depthOk =
        h.colorType == 0
            ? (h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16)
        : h.colorType == 3 ? (h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8)
                           : (h.depth == 8 || h.depth == 16);
    if (h.samples == 0 || !depthOk)
        return fail(error, "IHDR: unsupported colour type " + std::to_string(h.colorType) +
                               " with bit depth " + std::to_string(h.depth));
    if (data[10] != 0 || data[11] != 0) return fail(error, "IHDR: unknown compression or filter");
    if (data[12] != 0) return fail(error, "IHDR: interlaced images are not supported");
    return true;
}

}  // namespace

bool decodePng(std::span<const uint8_t> file, RgbaImage& out, std::string& error) {
    out = {};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0)
        return fail(error, "not a PNG file (bad signature)");

    Header h;
    std::vector<uint8_t> compressed, palette, transparency;
    bool seenHeader = false, seenEnd = false;
    for (std::size_t at = 8; !seenEnd;) {
        if (file.size() - at < 12)
            return fail(error, "file ends inside a chunk at byte " + std::to_string(at));
        uint32_t length = readBigEndian(&file[at]);
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        if (length > file.size() - at - 12)
            return fail(error,
                        "chunk " + type + " at byte " + std::to_string(at) + " runs past the end");
        std::span<const uint8_t> data = file.subspan(at + 8, length);
        if (crc32(file.subspan(at + 4, length + 4)) != readBigEndian(&file[at + 8 + length]))
            return fail(error,
                        "chunk " + type + " at byte " + std::to_string(at) + " fails its CRC");
        if (!seenHeader && type != "IHDR")
            return fail(error, "first chunk is " + type + ", not IHDR");
        if (type == "IHDR") {
            if (!readHeader(data, h, error)) return false;
            seenHeader = true;
        } else if (type == "PLTE") {
            palette.assign(data.begin(), data.end());
        } else if (type == "tRNS") {
            transparency.assign(data.begin(), data.end());
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            seenEnd = true;
        }
        at += 12 + length;
    }

    const int bitsPerPixel = h.samples * h.depth;
    const int bpp = std::max(1, bitsPerPixel / 8);
    const std::size_t stride = (std::size_t{h.width} * bitsPerPixel + 7) / 8;
    std::vector<uint8_t> raw;
    std::string zerror;
    if (!zlib::decompress(compressed, (stride + 1) * h.height, raw, zerror))
        return fail(error, "IDAT: " + zerror);
    if (raw.size() != (stride + 1) * h.height) return fail(error, "IDAT: image data is too short");

    // Undo the row filters in place.
    for (uint32_t y = 0; y < h.height; ++y) {
        uint8_t* row = &raw[y * (stride + 1) + 1];
        uint8_t* prior = y > 0 ? row - (stride + 1) : nullptr;
        int filter = row[-1];
        if (filter > 4)
            return fail(error, "IDAT: bad filter " + std::to_string(filter) + " on row " +
                                   std::to_string(y));
        for (std::size_t i = 0; i < stride; ++i)
            row[i] = static_cast<uint8_t>(row[i] + predict(filter, row, prior, i, bpp));
    }

    if (h.colorType == 3 && palette.empty())
        return fail(error, "PLTE chunk missing for a palette image");
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.rgba.resize(std::size_t{h.width} * h.height * 4);
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* row = &raw[y * (stride + 1) + 1];
        for (uint32_t x = 0; x < h.width; ++x) {
            uint8_t* px = &out.rgba[(std::size_t{y} * h.width + x) * 4];
            std::size_t s = std::size_t{x} * h.samples;
            switch (h.colorType) {
                case 0:  // grey
                case 4:  // grey + alpha
                    px[0] = px[1] = px[2] = sampleAt(row, s, h.depth, true);
                    px[3] = h.colorType == 4 ? sampleAt(row, s + 1, h.depth, true) : 255;
                    break;
                case 2:  // RGB
                case 6:  // RGBA
                    for (int c = 0; c < 3; ++c) px[c] = sampleAt(row, s + c, h.depth, true);
                    px[3] = h.colorType == 6 ? sampleAt(row, s + 3, h.depth, true) : 255;
                    break;
                case 3: {  // palette
                    std::size_t index = sampleAt(row, s, h.depth, false);
                    if (index * 3 + 2 >= palette.size()) {
                        out = {};
                        return fail(error, "palette index " + std::to_string(index) +
                                               " out of range at pixel " + std::to_string(x) +
                                               ", " + std::to_string(y));
                    }
                    std::memcpy(px, &palette[index * 3], 3);
                    px[3] = index < transparency.size() ? transparency[index] : 255;
                    break;
                }
            }
        }
    }
    return true;
}

bool readPng(const std::filesystem::path& path, RgbaImage& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail(error, "cannot open " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (!decodePng(bytes, out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
