#include "engine/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kRiffHeaderSize = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderSize = 8;  // four-letter id, payload size
constexpr std::uint32_t kMinFmtSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kMaxSampleRate = 384000;

using Bytes = std::vector<unsigned char>;

// The file's bytes with little-endian field access. Every read is preceded by a bounds check of
// the caller, so the accessors themselves stay simple.
struct ByteView {
    const Bytes& bytes;

    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes[at]) |
               (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
    bool tagIs(std::size_t at, std::string_view tag) const {
        return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // A four-letter tag made printable for messages: a corrupt file may hold any bytes there.
    std::string tag(std::size_t at) const {
        std::string text;
        for (std::size_t i = at; i < at + 4; ++i) {
            const unsigned char c = bytes[i];
            text += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
        }
        return text;
    }
};

struct Format {
    int sampleRate = 0;
    int channels = 0;
};

struct DataChunk {
    std::size_t offset = 0;  // of the first sample byte
    std::size_t size = 0;
};

// Collects the first fault found; the message names the byte offset where it was seen.
class Problem {
public:
    std::nullopt_t at(std::size_t offset, const std::string& what) {
        message_ = "byte " + std::to_string(offset) + ": " + what;
        return std::nullopt;
    }
    std::nullopt_t general(const std::string& what) {
        message_ = what;
        return std::nullopt;
    }
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

std::optional<Bytes> readWholeFile(const std::filesystem::path& path, Problem& problem) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem.general(std::filesystem::exists(path, ec) ? "not a regular file" : "no such file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem.general("cannot be opened");
        return std::nullopt;
    }
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problem.general("read error");
        return std::nullopt;
    }
    return bytes;
}

// Checks the "fmt " chunk whose payload starts at `at` and is `size` bytes long.
std::optional<Format> parseFormat(ByteView file, std::size_t at, std::uint32_t size,
                                  Problem& problem) {
    if (size < kMinFmtSize) {
        return problem.at(
            at, "'fmt ' chunk is " + std::to_string(size) + " bytes long, at least 16 are needed");
    }
    const std::uint16_t formatTag = file.u16(at);
    const std::uint16_t channels = file.u16(at + 2);
    const std::uint32_t sampleRate = file.u32(at + 4);
    const std::uint16_t blockAlign = file.u16(at + 12);
    const std::uint16_t bits = file.u16(at + 14);

    if (formatTag != kFormatPcm) {
        return problem.at(at, "format tag " + std::to_string(formatTag) +
                                  " is not supported, only integer PCM (tag 1) is read");
    }
    if (channels < 1 || channels > 2) {
        return problem.at(at + 2, std::to_string(channels) +
                                      " channels declared, only mono and stereo are supported");
    }
    if (sampleRate < 1 || sampleRate > kMaxSampleRate) {
        return problem.at(at + 4, "sample rate " + std::to_string(sampleRate) +
                                      " Hz is outside 1.." + std::to_string(kMaxSampleRate));
    }
    if (bits != kBitsPerSample) {
        return problem.at(
            at + 14, std::to_string(bits) + " bits per sample declared, only 16 are supported");
    }
    if (blockAlign != channels * (kBitsPerSample / 8)) {
        return problem.at(at + 12, "block align " + std::to_string(blockAlign) +
                                       " does not match " + std::to_string(channels) +
                                       " channels of 16 bits");
    }
    return Format{static_cast<int>(sampleRate), static_cast<int>(channels)};
}

std::optional<AudioClipData> parseWav(const Bytes& bytes, Problem& problem) {
    const ByteView file{bytes};
    if (bytes.size() < kRiffHeaderSize) {
        return problem.general("file is " + std::to_string(bytes.size()) +
                               " bytes long, too short for a RIFF/WAVE header");
    }
    if (!file.tagIs(0, "RIFF")) {
        return problem.at(0, "not a RIFF file (starts with '" + file.tag(0) + "')");
    }
    if (!file.tagIs(8, "WAVE")) {
        return problem.at(8, "RIFF form is '" + file.tag(8) + "', not 'WAVE'");
    }

    // The RIFF size field is ignored: writers that stream often leave it wrong, and each chunk's
    // own size is checked against the bytes present. Scanning stops once both needed chunks are
    // found, so damaged metadata after the samples does not cost the clip.
    std::optional<Format> format;
    std::optional<DataChunk> data;
    std::size_t pos = kRiffHeaderSize;
    while (bytes.size() - pos >= kChunkHeaderSize && !(format && data)) {
        const std::uint32_t size = file.u32(pos + 4);
        const std::size_t payload = pos + kChunkHeaderSize;
        const std::size_t remaining = bytes.size() - payload;
        if (size > remaining) {
            return problem.at(pos, "'" + file.tag(pos) + "' chunk declares " +
                                       std::to_string(size) + " bytes but only " +
                                       std::to_string(remaining) + " remain in the file");
        }
        if (file.tagIs(pos, "fmt ") && !format) {
            format = parseFormat(file, payload, size, problem);
            if (!format) return std::nullopt;
        } else if (file.tagIs(pos, "data") && !data) {
            data = DataChunk{payload, size};
        }
        // Odd-sized chunks are followed by a pad byte, which the last chunk may lack.
        pos = std::min(bytes.size(), payload + size + (size & 1u));
    }
    if (!format) return problem.general("no 'fmt ' chunk before the end of the file");
    if (!data) return problem.general("no 'data' chunk before the end of the file");

    const std::size_t frameBytes = static_cast<std::size_t>(format->channels) * 2;
    if (data->size % frameBytes != 0) {
        return problem.at(data->offset, "'data' chunk holds " + std::to_string(data->size) +
                                            " bytes, not a whole number of " +
                                            std::to_string(frameBytes) + "-byte frames");
    }

    AudioClipData clip;
    clip.sampleRate = format->sampleRate;
    clip.channels = format->channels;
    clip.samples.resize(data->size / 2);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const auto value = static_cast<std::int16_t>(file.u16(data->offset + 2 * i));
        clip.samples[i] = static_cast<float>(value) / 32768.0f;
    }
    return clip;
}

}  // namespace

std::optional<AudioClipData> loadWav(const std::filesystem::path& path, std::string* error) {
    Problem problem;
    std::optional<AudioClipData> clip;
    if (const std::optional<Bytes> bytes = readWholeFile(path, problem)) {
        clip = parseWav(*bytes, problem);
    }
    if (!clip) {
        if (error) *error = path.string() + ": " + problem.message();
        return std::nullopt;
    }
    clip->name = path.stem().string();
    return clip;
}

float peakLevel(const AudioClipData& clip) {
    float peak = 0.0f;
    for (const float sample : clip.samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

float rmsLevel(const AudioClipData& clip) {
    if (clip.samples.empty()) return 0.0f;
    double sumOfSquares = 0.0;
    for (const float sample : clip.samples) sumOfSquares += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(clip.samples.size())));
}

}  // namespace engine
