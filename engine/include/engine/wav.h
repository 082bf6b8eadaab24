// Reading sound clips: RIFF/WAVE files are the format of every clip under assets/audio.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/audio_clip.h"

namespace engine {

// Loads a sound clip with libsndfile: WAV (any PCM depth, float), and whatever else libsndfile
// opens (FLAC, Ogg Vorbis), mono or stereo. The file is read whole and closed before the call
// returns; the result owns its samples, converted to floats in [-1, 1] and interleaved as in the
// file. `name` is set to the file name without its extension; a caller that knows the asset name
// (e.g. "cues/stamp") overwrites it.
//
// A missing, unreadable, truncated or malformed file, or one with more than two channels,
// yields nullopt and, if `error` is not null, a one-line message naming the file and the fault.
std::optional<AudioClipData> loadWav(const std::filesystem::path& path, std::string* error);

// The same for a file's bytes already in memory; the message then names no file.
std::optional<AudioClipData> decodeSound(std::span<const unsigned char> bytes, std::string* error);

// The largest absolute sample value of the clip, linear in [0, 1]; 0 for a clip without samples.
float peakLevel(const AudioClipData& clip);

// The root mean square of all samples, every channel counted alike, linear in [0, 1]; 0 for a
// clip without samples.
float rmsLevel(const AudioClipData& clip);

}  // namespace engine
