/*
 * Turns a sound file on disk or in memory into float samples through libsndfile. The path version
 * reads the whole file first and then shares one decoding routine with the memory version. Each
 * failing step puts its reason in a local string and returns nothing, and the reason reaches the
 * caller only if an error pointer was given. The level functions at the end work on the decoded
 * samples.
 */
#include "engine/wav.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

// The mixer plays mono and stereo clips; rates beyond this are no sound file the game makes.
constexpr int kMaxChannels = 2;
constexpr int kMaxSampleRate = 384000;

std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::string& problem) {
    std::error_code ec;
    // The error_code forms report a failed lookup as false instead of throwing, so it ends up as a
    // message like the other failures.
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
        return std::nullopt;
    }
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        problem = "read error";
        return std::nullopt;
    }
    return bytes;
}

// libsndfile reads the clip from memory through these callbacks, so the file is opened once
// and every size in it is checked against the bytes actually present.
struct MemoryFile {
    // A view, not a copy: the caller's bytes must outlive the decoding.
    std::span<const unsigned char> bytes;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? memoryLength(user) : 0;
    // Keeping the position between 0 and the length is what lets memoryRead add it to the data
    // pointer; seeking 20 back from 12 lands on 0.
    f->at = std::clamp<sf_count_t>(base + offset, 0, memoryLength(user));
    return f->at;
}
sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // A read near the end is cut short: with 10 bytes, position 8 and a count of 4, it gives 2
    // bytes, and the next read gives 0.
    sf_count_t n = std::clamp<sf_count_t>(memoryLength(user) - f->at, 0, count);
    if (n > 0) std::memcpy(out, f->bytes.data() + f->at, static_cast<size_t>(n));
    f->at += n;
    return n;
}
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

std::optional<AudioClipData> decode(std::span<const unsigned char> bytes, std::string& problem) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!sound) {
        // With no handle to ask, libsndfile reports the error of the failed open through a null
        // one.
        problem = sf_strerror(nullptr);
        return std::nullopt;
    }
    // Closes the handle on every return below. It is declared after memory and so destroyed before
    // it, while the callbacks still have their data.
    struct Closer {
        SNDFILE* s;
        ~Closer() { sf_close(s); }
    } closer{sound};

    if (info.channels < 1 || info.channels > kMaxChannels) {
        problem = std::to_string(info.channels) + " channels (1 or 2 are supported)";
        return std::nullopt;
    }
    if (info.samplerate < 1 || info.samplerate > kMaxSampleRate) {
        problem = "sample rate " + std::to_string(info.samplerate) + " out of range";
        return std::nullopt;
    }
    // libsndfile reads what a cut-off file still holds and notes the shortfall in its log
    // ("data : 8 (should be 5)"); such a file is damaged, not a shorter clip.
    char log[4096] = {};
    sf_command(sound, SFC_GET_LOG_INFO, log, sizeof log);
    // The leading newline ties the match to the start of a line, and cutting at the next newline
    // keeps a "should be" noted for some other chunk from counting.
    if (const char* line = std::strstr(log, "\ndata :")) {
        std::string_view rest(line + 1);
        rest = rest.substr(0, rest.find('\n'));
        if (rest.find("should be") != std::string_view::npos) {
            problem = "truncated: '" + std::string(rest) + "'";
            return std::nullopt;
        }
    }
    AudioClipData clip;
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    // A frame holds one sample for each channel, so 1000 stereo frames need 2000 floats. The read
    // below counts in frames, not samples.
    clip.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(sound, clip.samples.data(), info.frames);
    // A file that promises more samples than it holds is cut off, not a shorter clip.
    if (read != info.frames) {
        problem = "truncated: " + std::to_string(info.frames) + " frames declared, " +
                  std::to_string(read) + " present";
        return std::nullopt;
    }
    return clip;
}

}  // namespace

std::optional<AudioClipData> loadWav(const std::filesystem::path& path, std::string* error) {
    std::string problem;
    std::optional<AudioClipData> clip;
    if (const std::optional<Bytes> bytes = readWholeFile(path, problem))
        clip = decode(*bytes, problem);
    if (!clip) {
        if (error) *error = path.string() + ": " + problem;
        return std::nullopt;
    }
    // The stem drops folder and extension, so "music/theme.wav" becomes "theme"; Engine::clip
    // replaces it with the name it was asked for.
    clip->name = path.stem().string();
    return clip;
}

std::optional<AudioClipData> decodeSound(std::span<const unsigned char> bytes, std::string* error) {
    std::string problem;
    std::optional<AudioClipData> clip = decode(bytes, problem);
    if (!clip && error) *error = problem;
    return clip;
}

float peakLevel(const AudioClipData& clip) {
    float peak = 0.0f;
    for (const float sample : clip.samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

// The sum is kept in double because small squares would be lost against a large float total in a
// long clip. Samples 0.6 and -0.8 give sqrt(1.0 / 2), about 0.707, where peakLevel gives 0.8.
float rmsLevel(const AudioClipData& clip) {
    if (clip.samples.empty()) return 0.0f;
    double sumOfSquares = 0.0;
    for (const float sample : clip.samples) sumOfSquares += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(clip.samples.size())));
}

}  // namespace engine
