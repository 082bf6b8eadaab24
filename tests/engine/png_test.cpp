/*
 * Checks PNG encoding and decoding against each other, against embedded files from another
 * encoder, and against damaged input. Pixels pass through encodePng and come back from decodePng
 * as four bytes per pixel, whatever the source layout was. The damage tests encode a small valid
 * image and then patch bytes at positions given by the PNG chunk layout, using crc32 to sign a
 * changed header again where the checksum must not be what fails. A refused file has to yield
 * false and an error text. The last test takes the same route through real files and expects the
 * path in each error.
 */
#include "engine/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/checksum.h"
#include "test_support.h"

namespace engine {
namespace {

// Written by a different encoder (zlib at level 9): a 4-bit palette image with tRNS, compressed
// with dynamic Huffman codes, and a 16-bit RGB image using the Up filter and fixed codes.
const uint8_t kPalette4Bit[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x10, 0x04, 0x03, 0x00, 0x00, 0x00, 0x85, 0x2e, 0x60,
    0x6a, 0x00, 0x00, 0x00, 0x30, 0x50, 0x4c, 0x54, 0x45, 0x00, 0xff, 0x00, 0x10, 0xef, 0x08, 0x20,
    0xdf, 0x10, 0x30, 0xcf, 0x18, 0x40, 0xbf, 0x20, 0x50, 0xaf, 0x28, 0x60, 0x9f, 0x30, 0x70, 0x8f,
    0x38, 0x80, 0x7f, 0x40, 0x90, 0x6f, 0x48, 0xa0, 0x5f, 0x50, 0xb0, 0x4f, 0x58, 0xc0, 0x3f, 0x60,
    0xd0, 0x2f, 0x68, 0xe0, 0x1f, 0x70, 0xf0, 0x0f, 0x78, 0xf4, 0x88, 0xa7, 0x31, 0x00, 0x00, 0x00,
    0x04, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x3c, 0x78, 0xb4, 0xb5, 0x08, 0xfe, 0x05, 0x00, 0x00, 0x00,
    0x54, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x5d, 0xc7, 0xd1, 0x00, 0x00, 0x21, 0x10, 0x45, 0xd1,
    0xab, 0x30, 0x0a, 0xa3, 0x30, 0x0a, 0x29, 0x8c, 0x42, 0x0a, 0x29, 0xa4, 0x90, 0x42, 0x0a, 0x29,
    0xa4, 0x90, 0xc2, 0x2a, 0xb4, 0xdf, 0xaf, 0xf3, 0x77, 0x00, 0x33, 0xf7, 0x88, 0x52, 0x32, 0x6b,
    0x6d, 0xed, 0x69, 0xef, 0x68, 0xc7, 0x40, 0x3b, 0x27, 0xda, 0xb5, 0xd0, 0xee, 0x8d, 0xf6, 0x1c,
    0xb4, 0xdf, 0x87, 0xf6, 0x5e, 0x9e, 0x82, 0xd6, 0x0c, 0xad, 0x3b, 0xda, 0x08, 0xb4, 0xa5, 0xa0,
    0xcd, 0x44, 0x5b, 0xeb, 0x0f, 0x7e, 0xdf, 0x7f, 0x81, 0xa9, 0x4d, 0xc6, 0x56, 0x00, 0x00, 0x00,
    0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
const uint8_t kRgb16Bit[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x10, 0x02, 0x00, 0x00, 0x00, 0x6c, 0x3f, 0x35,
    0xe4, 0x00, 0x00, 0x00, 0x7f, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x60, 0xf8, 0xff,
    0x9f, 0x81, 0x41, 0xde, 0xe1, 0xc9, 0x72, 0x06, 0x06, 0xbb, 0x86, 0x93, 0xfe, 0x0c, 0x0c, 0xb1,
    0x07, 0xd6, 0x7e, 0x67, 0x60, 0xa8, 0x65, 0x98, 0x34, 0x9f, 0x81, 0x61, 0x8e, 0x43, 0xb9, 0x3b,
    0x03, 0xc3, 0xee, 0x86, 0xe8, 0xf7, 0x0c, 0x0c, 0xb7, 0x0e, 0x38, 0x4c, 0x67, 0x60, 0x60, 0xe2,
    0xde, 0xc1, 0x00, 0x04, 0x20, 0x92, 0xf3, 0x08, 0x0f, 0x90, 0x14, 0xee, 0x00, 0x91, 0xb2, 0x3e,
    0x20, 0x11, 0x75, 0x01, 0x10, 0x69, 0x70, 0x05, 0x24, 0x62, 0x35, 0x03, 0x44, 0xba, 0xc4, 0x30,
    0xf1, 0x80, 0x35, 0x80, 0x48, 0xae, 0x23, 0x20, 0x69, 0x11, 0xa8, 0x06, 0x1e, 0xb0, 0x06, 0x10,
    0x69, 0x78, 0x05, 0x24, 0x6e, 0x8d, 0x4d, 0x03, 0xc4, 0x06, 0x6e, 0x0c, 0x0d, 0x10, 0x1b, 0x40,
    0xe2, 0xae, 0x31, 0x00, 0x2a, 0xc3, 0x30, 0x9d, 0x40, 0xdc, 0x92, 0xd9, 0x00, 0x00, 0x00, 0x00,
    0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Gives a view of the characters without copying them, so the string must outlive the span. The
// literals used here do.
std::span<const uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The preferences file's checksum line depends on this value staying the same.
TEST(Checksums, MatchPublishedValues) {
    EXPECT_EQ(crc32(bytes("123456789")), 0xCBF43926u);
    // The overload that takes text must agree with the one that takes bytes.
    EXPECT_EQ(crc32(std::string_view("123456789")), 0xCBF43926u);
    // A running value continued over two halves equals the value over the whole.
    EXPECT_EQ(crc32(bytes("6789"), crc32(bytes("12345"))), 0xCBF43926u);
    EXPECT_EQ(crc32(bytes("")), 0u);
}

struct RoundTripCase {
    // Becomes the last part of the test's name, so it must be unique within the list and hold only
    // letters, digits and underscores.
    const char* name;
    int width, height, channels;
    int pattern;  // 0 flat, 1 gradient, 2 noise
};

std::vector<uint8_t> makePixels(const RoundTripCase& c) {
    std::vector<uint8_t> px(static_cast<std::size_t>(c.width) * c.height * c.channels);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (std::size_t i = 0; i < px.size(); ++i) {
        std::size_t pixel = i / c.channels;
        int x = static_cast<int>(pixel % c.width), y = static_cast<int>(pixel / c.width);
        // The gradient depends on x, y and channel and wraps at 256. In the 7-wide RGB case, i =
        // 28 is pixel 9, channel 1, so x = 2, y = 1 and the value is 6 + 5 + 40 = 51. In the 300
        // by 40 case the last byte is 897 + 195 + 120 = 1212, stored as 188.
        px[i] = c.pattern == 0 ? 200
                : c.pattern == 1
                    ? static_cast<uint8_t>(x * 3 + y * 5 + static_cast<int>(i % c.channels) * 40)
                    : static_cast<uint8_t>(rng());
    }
    return px;
}

class PngRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTrip, DecodesWhatItEncodes) {
    const RoundTripCase& c = GetParam();
    std::vector<uint8_t> px = makePixels(c);
    std::vector<uint8_t> png = encodePng(px.data(), c.width, c.height, c.channels);
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(decodePng(png, image, error)) << error;
    // The size is asserted first because the loop below indexes image.rgba by the dimensions of
    // the case.
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    for (int i = 0; i < c.width * c.height; ++i)
        for (int ch = 0; ch < 4; ++ch) {
            // An RGB source has no fourth channel, so its alpha must come back as 255. The rule
            // suits 3 and 4 channels only; with fewer it would expect 255 in the colour channels
            // too.
            uint8_t expected = ch < c.channels ? px[i * c.channels + ch] : 255;
            ASSERT_EQ(image.rgba[i * 4 + ch], expected) << "pixel " << i << " channel " << ch;
        }
    if (c.pattern == 0) {  // repetition must actually be compressed, not stored
        // For the 800 by 500 RGBA case the input is 1,600,000 bytes, so the file must stay under
        // 80,000.
        EXPECT_LT(png.size(), px.size() / 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, PngRoundTrip,
    testing::Values(RoundTripCase{"OnePixel", 1, 1, 4, 1}, RoundTripCase{"OddRgb", 7, 3, 3, 1},
                    RoundTripCase{"FlatScreenshot", 800, 500, 4, 0},
                    RoundTripCase{"Gradient", 300, 40, 4, 1},
                    // Noise defeats matching, so it exercises long literal runs and window edges.
                    RoundTripCase{"Noise", 256, 200, 4, 2}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(PngDecode, ReadsAnotherEncodersFiles) {
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(decodePng(kPalette4Bit, image, error)) << error;
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            // The palette index moves on every 4 pixels and every row, wrapping at 16. At x = 13,
            // y = 14 it is (3 + 14) % 16 = 1, which gives the colour 16, 239, 8 and alpha 60.
            int index = (x / 4 + y) % 16;
            const uint8_t* px = &image.rgba[(y * 32 + x) * 4];
            ASSERT_EQ(px[0], index * 16);
            ASSERT_EQ(px[1], 255 - index * 16);
            ASSERT_EQ(px[2], index * 8);
            // A tRNS chunk may be shorter than the palette, and entries beyond its end are opaque.
            // Here it covers the first four.
            ASSERT_EQ(px[3], index < 4 ? index * 60 : 255);
        }

    ASSERT_TRUE(decodePng(kRgb16Bit, image, error)) << error;
    // The same image object still held the 32 by 16 result, so this also checks that a decode
    // replaces earlier content.
    ASSERT_EQ(image.width, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* px = &image.rgba[(y * 8 + x) * 4];
            // A 16-bit sample is reduced to 8 bits by keeping its high byte. At x = 7, y = 3 the
            // red sample is 65000, which gives 253, green is 16535, which gives 64, and blue is
            // 52500, which gives 205.
            EXPECT_EQ(px[0], (x * 8000 + y * 3000) >> 8);
            EXPECT_EQ(px[1], (65535 - x * 7000) >> 8);
            EXPECT_EQ(px[2], ((x * y * 2500) & 0xffff) >> 8);
            EXPECT_EQ(px[3], 255);
        }
}

// Where in a valid file a case changes one byte.
enum class Spot { FromStart, FromIdat, FromIdatCrc, Truncate };

struct CorruptCase {
    const char* name;
    Spot spot;
    // The meaning depends on spot: an index into the whole file, a distance from the IDAT length
    // field, a distance from the first byte of the IDAT CRC, or, for Truncate, the number of bytes
    // cut from the end.
    std::size_t offset;
    // Written over the byte for FromStart and FromIdat, XORed into it for FromIdatCrc, and unused
    // for Truncate.
    uint8_t value;
    std::string expectedInError;
};

class PngCorrupt : public testing::TestWithParam<CorruptCase> {};

TEST_P(PngCorrupt, ReportsWhatIsWrong) {
    const CorruptCase& c = GetParam();
    std::vector<uint8_t> px(4 * 4 * 4, 90);
    std::vector<uint8_t> png = encodePng(px.data(), 4, 4, 4);
    // The IDAT chunk starts with its length, four bytes before its name.
    const char idat[] = "IDAT";
    // Searches for four bytes, leaving out the literal's closing NUL. The chunk is looked up
    // because its position depends on what the encoder writes before it.
    const auto name = std::search(png.begin(), png.end(), idat, idat + 4);
    ASSERT_NE(name, png.end());
    const std::size_t idatAt = static_cast<std::size_t>(name - png.begin()) - 4;
    // Chunk lengths are big-endian. The top byte is widened first because shifting it by 24 as an
    // int could overflow.
    const std::size_t idatLength = (std::size_t{png[idatAt]} << 24) | (png[idatAt + 1] << 16) |
                                   (png[idatAt + 2] << 8) | png[idatAt + 3];
    switch (c.spot) {
        case Spot::FromStart:
            png[c.offset] = c.value;
            break;
        case Spot::FromIdat:
            // The ChunkLength case sets the second length byte to 0x7f, which claims at least
            // 0x7f0000 (8,323,072) bytes of data, far past the end of this small file.
            png[idatAt + c.offset] = c.value;
            break;
        case Spot::FromIdatCrc:
            // The CRC follows 4 length bytes, 4 name bytes and the data. XOR with a nonzero value
            // is certain to change the byte, whatever the checksum happens to be.
            png[idatAt + 8 + idatLength + c.offset] ^= c.value;
            break;
        case Spot::Truncate:
            // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes
            // of the chunk before it.
            png.resize(png.size() - c.offset);
            break;
    }
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(decodePng(png, image, error));
    EXPECT_NE(error.find(c.expectedInError), std::string::npos) << error;
    // A failed decode must not hand out pixels, not even from rows read before the error.
    EXPECT_TRUE(image.rgba.empty());
}

// The messages are libpng's; the signature is bytes 0-7 and IHDR's CRC is bytes 29-32.
INSTANTIATE_TEST_SUITE_P(
    Damage, PngCorrupt,
    testing::Values(CorruptCase{"Signature", Spot::FromStart, 1, 'Q', "Not a PNG file"},
                    CorruptCase{"HeaderCrc", Spot::FromStart, 30, 0x7f, "IHDR: CRC error"},
                    CorruptCase{"IdatCrc", Spot::FromIdatCrc, 3, 0xff, "IDAT: CRC error"},
                    CorruptCase{"ChunkLength", Spot::FromIdat, 1, 0x7f, "file ends at byte"},
                    CorruptCase{"Truncated", Spot::Truncate, 20, 0, "file ends at byte"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST(PngDecode, RejectsHeadersItCannotHonour) {
    // Rebuilds a valid file around a changed IHDR, so only the header's meaning is wrong.
    auto withHeader = [](uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace) {
        std::vector<uint8_t> px(4 * 4 * 4, 0);
        std::vector<uint8_t> png = encodePng(px.data(), 4, 4, 4);
        // The 13 data bytes of IHDR are width and height in big-endian order, bit depth, colour
        // type, compression method, filter method and interlace method.
        uint8_t data[13] = {uint8_t(w >> 24),
                            uint8_t(w >> 16),
                            uint8_t(w >> 8),
                            uint8_t(w),
                            uint8_t(h >> 24),
                            uint8_t(h >> 16),
                            uint8_t(h >> 8),
                            uint8_t(h),
                            depth,
                            type,
                            0,
                            0,
                            interlace};
        // IHDR's data starts at byte 16, after the 8-byte signature, the 4-byte length and the
        // 4-byte name.
        std::copy(std::begin(data), std::end(data), png.begin() + 16);
        // A chunk's CRC covers its name and data but not its length, hence 4 + 13 = 17 bytes from
        // byte 12. Without a matching CRC each case would fail on the checksum before its values
        // were looked at.
        uint32_t crc = crc32(std::span(png).subspan(12, 17));
        for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
        return png;
    };
    // The pixel data always inflates to 4 rows of 1 filter byte plus 16 bytes, 68 in all. Read as
    // interlaced, a 4 by 4 image needs 71, because the passes have more rows and so more filter
    // bytes. An 8 by 8 RGBA image needs 8 * 33 = 264. A 16 by 4 palette image needs 4 * 17 = 68,
    // so its size fits and the absent palette is what fails.
    struct Case {
        std::vector<uint8_t> png;
        std::string expected;
    } cases[] = {
        {withHeader(100000, 100000, 8, 6, 0), "exceeds user limit"},
        {withHeader(0, 4, 8, 6, 0), "width is zero"},
        {withHeader(4, 4, 3, 6, 0), "bit depth"},
        {withHeader(4, 4, 8, 5, 0), "color type"},
        {withHeader(4, 4, 8, 6, 1), "Not enough image data"},  // the rows are not interlaced
        {withHeader(8, 8, 8, 6, 0), "Not enough image data"},  // more pixels than the data holds
        {withHeader(16, 4, 8, 3, 0), "PLTE"},  // same data size, read as a palette image
    };
    for (const Case& c : cases) {
        RgbaImage image;
        std::string error;
        EXPECT_FALSE(decodePng(c.png, image, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Some damaged files may still decode, so either result is accepted. What counts is that every
// round returns normally and that a refusal comes with a message.
TEST(PngDecode, SurvivesRandomDamage) {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> valid = encodePng(px.data(), 16, 16, 4);
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> png = valid;
        // Overwrites one to four bytes, always behind the 8-byte signature, since a broken
        // signature would end the decode before it reached any chunk.
        for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips)
            png[8 + rng() % (png.size() - 8)] = static_cast<uint8_t>(rng());
        // About one round in four is also cut to a random shorter length, which may be zero.
        if (rng() % 4 == 0) png.resize(rng() % png.size());
        RgbaImage image;
        std::string error;
        if (!decodePng(png, image, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(PngFile, WriteAndReadNameTheFile) {
    std::filesystem::path dir = test::uniqueTempPath("png_file_test");
    std::filesystem::create_directories(dir);
    const uint8_t px[3] = {1, 2, 3};
    std::string error;
    ASSERT_TRUE(writePng(dir / "one.png", px, 1, 1, 3, error)) << error;
    RgbaImage image;
    ASSERT_TRUE(readPng(dir / "one.png", image, error)) << error;
    // The three RGB bytes come back with an opaque alpha added.
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{1, 2, 3, 255}));

    // The parent folder does not exist, and writePng is expected to fail with the path in its
    // error instead of creating the folder.
    EXPECT_FALSE(writePng(dir / "missing" / "x.png", px, 1, 1, 3, error));
    EXPECT_NE(error.find("missing/x.png"), std::string::npos) << error;
    EXPECT_FALSE(readPng(dir / "absent.png", image, error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
