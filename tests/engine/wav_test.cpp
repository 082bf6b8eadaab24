/*
 * Builds small WAV files byte by byte, stores them in a folder per test and checks what loadWav
 * makes of them: decoded samples for good files, a false result and a message naming file and
 * fault for bad ones. The helpers nest, from numbers to payloads, payloads to chunks and chunks to
 * a whole file, so a case can bend one field and keep the rest valid. Peak and RMS are checked on
 * clips filled in by hand. The last tests read the game's audio folder in the source tree, so
 * adding or removing a cue clip also means changing the list of cue names.
 */
#include "engine/wav.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expected_cues.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using engine::loadWav;

// --- Writing WAV files byte by byte, so that every field can be made wrong on purpose ---

void putU16(Bytes& out, std::uint16_t value) {
    // RIFF numbers are little-endian, so the low byte goes first whatever the byte order of the
    // machine running the test.
    out.push_back(static_cast<unsigned char>(value & 0xff));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void putU32(Bytes& out, std::uint32_t value) {
    // Low byte first again: 22050 is 0x5622 and is written as 22 56 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xff));
    }
}

// Writes the characters as they are, without length or terminator. Identifiers must be exactly
// four characters long, which is why "fmt " carries a trailing space.
void putTag(Bytes& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// A chunk whose declared size is normally its payload's, padded to an even length as RIFF wants.
Bytes chunk(std::string_view id, const Bytes& payload, std::uint32_t declaredSize) {
    // The declared size is written without being compared to the payload, which lets a case claim
    // 1000 bytes and supply 4. The pad byte is not part of that size: three bytes of payload give
    // a size of 3 but take up 8 + 3 + 1 = 12 bytes.
    Bytes out;
    putTag(out, id);
    putU32(out, declaredSize);
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2 == 1) out.push_back(0);
    return out;
}

// The honest form, for chunks whose declared size should match their payload.
Bytes chunk(std::string_view id, const Bytes& payload) {
    return chunk(id, payload, static_cast<std::uint32_t>(payload.size()));
}

// The defaults describe mono 16-bit sound at 22050 Hz. Nothing here is derived from anything else:
// blockAlign has to be channels times bytes per sample, so a test that changes channels or bits
// must set it as well, unless the mismatch is what it wants.
struct FmtFields {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    std::size_t payloadSize = 16;  // 18 with the extension-size field some writers add
};

Bytes fmtChunk(const FmtFields& f) {
    Bytes payload;
    putU16(payload, f.formatTag);
    putU16(payload, f.channels);
    putU32(payload, f.sampleRate);
    // The bytes per second follow from the other fields, 22050 * 2 = 44100 by default, so this
    // field agrees with them even when they are changed.
    putU32(payload, f.sampleRate * f.blockAlign);
    putU16(payload, f.blockAlign);
    putU16(payload, f.bits);
    // The six fields take 16 bytes. A size of 18 appends two zero bytes, an extension of length 0,
    // while 14 cuts off the bits field.
    payload.resize(f.payloadSize, 0);
    return chunk("fmt ", payload);
}

Bytes dataChunk(const std::vector<std::int16_t>& samples) {
    Bytes payload;
    // The cast keeps the two's complement bit pattern, so -32768 becomes 0x8000 and is stored as
    // 00 80.
    for (const std::int16_t s : samples) putU16(payload, static_cast<std::uint16_t>(s));
    return chunk("data", payload);
}

Bytes riffWave(const std::vector<Bytes>& chunks) {
    Bytes body;
    putTag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    putTag(out, "RIFF");
    // The RIFF size counts what follows it, the "WAVE" tag included but not the first eight bytes.
    // It is taken from the real length of the chunks, so it stays right even when a chunk lies
    // about its own size.
    putU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Silence, half scale and both ends of the 16-bit range; divided by 32768 they give 0, 0.5, -1 and
// just under 1.
const std::vector<std::int16_t> kFourSamples = {0, 16384, -32768, 32767};

// 52 bytes in all: "WAVE" at offset 8, the fmt chunk from 12 to 36, the data chunk's header from
// 36 to 44 and its samples up to 52. The cuts in malformedCases() rely on this layout.
Bytes goodMonoFile() { return riffWave({fmtChunk({}), dataChunk(kFourSamples)}); }

class WavReaderTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests of this fixture do not touch each
    // other's files. It is emptied first because an aborted run may have left files behind.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("wav_test_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps bytes that look like line ends from being translated. The stream is closed
    // when the function returns, so the file is complete before a test reads it.
    fs::path write(const std::string& fileName, const Bytes& bytes) {
        const fs::path path = dir_ / fileName;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir_;
};

TEST_F(WavReaderTest, ReadsMonoPcmPastExtendedFormatAndOddSizedUnknownChunks) {
    FmtFields extended;
    extended.payloadSize = 18;
    // The odd-sized LIST chunk is followed by its pad byte; a reader that forgets the pad lands
    // one byte short of the data chunk.
    const Bytes file =
        riffWave({fmtChunk(extended), chunk("LIST", {'a', 'b', 'c'}), dataChunk(kFourSamples)});
    std::string error;
    // The clip's name is the file name without folder and extension.
    const auto clip = loadWav(write("stamp.wav", file), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "stamp");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    // Exact comparison is fine here: dividing a 16-bit integer by 32768, a power of two, loses
    // nothing in a float.
    EXPECT_EQ(clip->samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
}

TEST_F(WavReaderTest, ReadsStereoInterleavedPastChunksBeforeTheFormat) {
    FmtFields stereo;
    stereo.channels = 2;
    stereo.blockAlign = 4;
    stereo.sampleRate = 44100;
    // The samples alternate between the two channels, so the first frame is 100 and -100. The fact
    // chunk ahead of the format has to be skipped by its size.
    const Bytes file = riffWave(
        {chunk("fact", {1, 0, 0, 0}), fmtChunk(stereo), dataChunk({100, -100, 200, -200})});
    std::string error;
    const auto clip = loadWav(write("stereo.wav", file), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 2);
    ASSERT_EQ(clip->samples.size(), 4u);
    EXPECT_FLOAT_EQ(clip->samples[0], 100.0f / 32768.0f);
    EXPECT_FLOAT_EQ(clip->samples[1], -100.0f / 32768.0f);
    EXPECT_FLOAT_EQ(clip->samples[3], -200.0f / 32768.0f);
    // Length counts frames and not samples: four samples in two channels last 2 / 44100 seconds.
    EXPECT_FLOAT_EQ(clip->lengthSeconds(), 2.0f / 44100.0f);
}

struct MalformedCase {
    const char* label;
    Bytes bytes;
    const char* expectedFault;  // a fragment the error message must contain
};

// Keeps the data chunk valid, so a failure can be put down to the format fields alone.
Bytes withFmt(FmtFields f) { return riffWave({fmtChunk(f), dataChunk(kFourSamples)}); }

std::vector<MalformedCase> malformedCases() {
    const Bytes good = goodMonoFile();
    // The length must not exceed that of the good file. prefix(20) ends right after the fmt
    // chunk's header, and leaving off 3 bytes keeps 5 of the 8 sample bytes, the numbers the
    // expected message quotes.
    auto prefix = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
    // Overwrites bytes in place, so all sizes stay right; offset 8 is where the "WAVE" tag stands.
    auto replaced = [&](std::size_t at, std::string_view tag) {
        Bytes b = good;
        std::copy(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    FmtFields floatTag, extensibleTag, noChannels, sixChannels, noRate, shortFmt;
    floatTag.formatTag = 3;
    extensibleTag.formatTag = 0xfffe;
    noChannels.channels = 0;
    sixChannels.channels = 6;
    // Six channels of two bytes make 12, so the block size is consistent and the channel count is
    // the one thing to object to.
    sixChannels.blockAlign = 12;
    noRate.sampleRate = 0;
    shortFmt.payloadSize = 14;
    FmtFields stereo;
    stereo.channels = 2;
    stereo.blockAlign = 4;

    // The faults are worded by libsndfile, which reads the clips; a file cut short is caught
    // from its record of chunk sizes that do not fit the file.
    return {
        {"empty file", {}, "Format not recognised"},
        {"truncated RIFF header", prefix(10), "Format not recognised"},
        {"cut after the fmt chunk header", prefix(20), "Malformed 'fmt ' chunk"},
        {"cut inside the samples", prefix(good.size() - 3), "truncated: 'data : 8 (should be 5)'"},
        {"data chunk longer than the file",
         riffWave({fmtChunk({}), chunk("data", {1, 2, 3, 4}, 1000)}), "data : 1000 (should be 4)"},
        {"unknown chunk longer than the file",
         riffWave({chunk("junk", {1, 2}, 0xfffffff0u), fmtChunk({}), dataChunk(kFourSamples)}),
         "No 'data' chunk"},
        {"RIFF but not WAVE", replaced(8, "AVI "), "Format not recognised"},
        {"float format tag with 16-bit samples", withFmt(floatTag), "error"},
        {"extensible format tag without its extension", withFmt(extensibleTag),
         "unimplemented format"},
        {"zero channels", withFmt(noChannels), "Channel count is zero"},
        {"six channels", withFmt(sixChannels), "6 channels (1 or 2 are supported)"},
        {"zero sample rate", withFmt(noRate), "SF_INFO struct incomplete"},
        {"fmt chunk too short", withFmt(shortFmt), "Short 'fmt ' chunk"},
        {"no fmt chunk", riffWave({dataChunk(kFourSamples)}), "No 'data' chunk"},
        {"no data chunk", riffWave({fmtChunk({})}), "No 'data' chunk"},
    };
}

// What the reader takes that a stricter one refused: 8-bit samples are read like any other
// depth, and a trailing partial frame is dropped.
TEST_F(WavReaderTest, ReadsOtherDepthsAndDropsATrailingPartialFrame) {
    FmtFields eightBit;
    eightBit.bits = 8;
    eightBit.blockAlign = 1;
    std::string error;
    auto clip =
        loadWav(write("eight.wav", riffWave({fmtChunk(eightBit), dataChunk({0, 0})})), &error);
    // The helper writes 16-bit numbers, so two of them supply the four bytes that are read here as
    // four 8-bit samples.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples.size(), 4u);  // four bytes, one sample each

    FmtFields stereo;
    stereo.channels = 2;
    stereo.blockAlign = 4;
    clip =
        loadWav(write("partial.wav", riffWave({fmtChunk(stereo), dataChunk({1, 2, 3})})), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples.size(), 2u);  // six bytes: one whole four-byte frame
}

TEST_F(WavReaderTest, RejectsMalformedFilesWithTheFileAndTheFaultNamed) {
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.label);
        // Each case overwrites the same file, as opening the stream for writing discards the old
        // content; the label in the trace tells the cases apart.
        const fs::path path = write("broken.wav", c.bytes);
        std::string error;
        EXPECT_FALSE(loadWav(path, &error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expectedFault), std::string::npos) << error;
        EXPECT_FALSE(loadWav(path, nullptr));  // callers may not want the message
    }
}

TEST_F(WavReaderTest, ReportsFilesThatCannotBeRead) {
    std::string error;
    EXPECT_FALSE(loadWav(dir_ / "missing.wav", &error));
    EXPECT_NE(error.find("missing.wav: no such file"), std::string::npos) << error;
    // A directory exists but cannot be read as a clip, so it gets a different message from a
    // missing file.
    EXPECT_FALSE(loadWav(dir_, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(WavLevels, PeakAndRmsOverAllSamples) {
    struct Case {
        const char* label;
        std::vector<float> samples;
        float peak;
        float rms;
    };
    // The peak is the largest absolute value. For the third case the mean square is (0 + 0.64 +
    // 0.36) / 3 = 1/3, and its root is the RMS. An empty clip has to give 0 for both, with no
    // division by a count of zero.
    const Case cases[] = {
        {"no samples", {}, 0.0f, 0.0f},
        {"constant", {0.5f, 0.5f, 0.5f, 0.5f}, 0.5f, 0.5f},
        {"negative peak wins", {0.0f, -0.8f, 0.6f}, 0.8f, std::sqrt(1.0f / 3.0f)},
        {"full-scale square", {1.0f, -1.0f, 1.0f, -1.0f}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::AudioClipData clip;
        clip.samples = c.samples;
        EXPECT_FLOAT_EQ(engine::peakLevel(clip), c.peak);
        EXPECT_FLOAT_EQ(engine::rmsLevel(clip), c.rms);
    }
}

// --- The game's own clips ---

const fs::path kAudioDir = fs::path(STAVROSKA_SOURCE_DIR) / "assets" / "audio";

// Every clip the game ships is mono 16-bit PCM at 22050 Hz and audibly loud.
void expectGameClip(const fs::path& path) {
    SCOPED_TRACE(path.string());
    std::string error;
    const auto clip = engine::loadWav(path, &error);
    // A failed assertion leaves this helper but not the calling test, so the loops go on and
    // report each bad clip in one run.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(engine::peakLevel(*clip), 0.05f);
}

TEST(GameSoundAssets, EveryCueHasItsClipAndNoOtherFileSitsAmongThem) {
    std::set<std::string> expected;
    for (const std::string_view name : test::kCueNames) {
        expected.insert(std::string(name) + ".wav");
        expectGameClip(kAudioDir / "cues" / (std::string(name) + ".wav"));
    }
    // A set drops repeated names, so a duplicate makes it smaller than the list it was filled
    // from.
    EXPECT_EQ(expected.size(), test::kCueNames.size()) << "a cue name is listed twice";

    std::set<std::string> present;
    // Iterating over a missing directory would throw; the assertion turns that into a readable
    // failure first.
    ASSERT_TRUE(fs::is_directory(kAudioDir / "cues"));
    for (const auto& entry : fs::directory_iterator(kAudioDir / "cues")) {
        present.insert(entry.path().filename().string());
    }
    // Comparing the sets works both ways: a clip without a cue name fails just as a cue name
    // without a clip does, and so does a stray file of another type.
    EXPECT_EQ(present, expected);
}

TEST(GameSoundAssets, EveryShippedClipIsInTheGameFormat) {
    ASSERT_TRUE(fs::is_directory(kAudioDir));
    int clips = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAudioDir)) {
        if (entry.path().extension() != ".wav") continue;
        expectGameClip(entry.path());
        ++clips;
    }
    // There must be strictly more clips than cue names, so a walk that came across the cues alone
    // would fail. It also keeps the test from passing on an empty folder.
    EXPECT_GT(clips, static_cast<int>(test::kCueNames.size()));
}

// Footsteps and mumbling are drawn at random but never twice in a row, so each set needs at
// least two clips to choose from.
TEST(GameSoundAssets, RandomlyChosenSetsOfferAChoice) {
    const std::pair<const char*, const char*> sets[] = {
        {"footsteps", "grass_"}, {"footsteps", "asphalt_"}, {"footsteps", "wood_"},
        {"footsteps", "dirt_"},  {"voices", "mumble_"},
    };
    for (const auto& [folder, prefix] : sets) {
        int count = 0;
        // Files are numbered from 1 and counting stops at the first gap: with grass_1 and grass_3
        // alone the count is 1, and the check below fails.
        for (int n = 1; fs::exists(kAudioDir / folder / (prefix + std::to_string(n) + ".wav"));
             ++n) {
            ++count;
        }
        EXPECT_GE(count, 2) << folder << "/" << prefix << "<n>.wav";
    }
}

}  // namespace
