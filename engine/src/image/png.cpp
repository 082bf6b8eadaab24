#include "engine/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// libpng's simplified interface keeps its state in a png_image; this frees it on every path.
struct ImageGuard {
    png_image image{};
    ImageGuard() { image.version = PNG_IMAGE_VERSION; }
    ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, int channels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
    ImageGuard guard;
    png_image& image = guard.image;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool writePng(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
              int channels, std::string& error) {
    std::vector<uint8_t> png = encodePng(pixels, width, height, channels);
    if (png.empty())
        return fail(error, path.string() + ": cannot encode a " + std::to_string(width) + "x" +
                               std::to_string(height) + " picture");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail(error, "cannot write " + path.string());
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    file.close();
    if (!file) return fail(error, "cannot write " + path.string());
    return true;
}

namespace {

// Where libpng reads from and where its errors go. libpng reports errors by calling back, and
// the callback leaves the decoder by longjmp to the point set in decodePng.
struct ReadState {
    std::span<const uint8_t> file;
    std::size_t at = 0;
    std::string message;
    std::string warning;  // the last one, which often says more than the error that follows
    std::jmp_buf jump;
    // The picture being decoded lives here rather than in decodePng's locals, whose values are
    // indeterminate after a longjmp if they changed since the setjmp.
    RgbaImage decoded;
    std::vector<png_bytep> rows;
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->file.size() - state->at) {
        // png_error leaves by longjmp, which would skip a std::string's destructor.
        char message[64];
        std::snprintf(message, sizeof message, "file ends at byte %zu", state->file.size());
        png_error(png, message);
    }
    std::memcpy(out, state->file.data() + state->at, length);
    state->at += length;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    state->message = message;
    if (!state->warning.empty()) state->message += " (" + state->warning + ")";
    std::longjmp(state->jump, 1);
}

// Damaged ancillary chunks are skipped with a warning; a warning before an error explains it.
void onWarning(png_structp png, png_const_charp message) {
    static_cast<ReadState*>(png_get_error_ptr(png))->warning = message;
}

}  // namespace

bool decodePng(std::span<const uint8_t> file, RgbaImage& out, std::string& error) {
    out = {};
    ReadState state;
    state.file = file;
    RgbaImage& decoded = state.decoded;
    std::vector<png_bytep>& rows = state.rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!png) return fail(error, "out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(state.jump)) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return fail(error, state.message.empty() ? "out of memory" : state.message);
    }
    png_set_read_fn(png, &state, readBytes);
    png_set_user_limits(png, kMaxPngDimension, kMaxPngDimension);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (std::size_t{width} * height > kMaxPngPixels) {
        char message[96];
        std::snprintf(message, sizeof message, "picture of %ux%u pixels is larger than allowed",
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        png_error(png, message);
    }
    // Everything becomes 8-bit RGBA: palettes and low bit depths expanded, 16-bit samples cut
    // to their high byte (the file's own values, without gamma conversion), grey spread to RGB,
    // tRNS turned into alpha, opaque pictures given full alpha, interlacing undone.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    decoded.rgba.resize(std::size_t{width} * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = &decoded.rgba[std::size_t{y} * width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out = std::move(decoded);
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
