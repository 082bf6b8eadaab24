// The text form of the preferences file (described in engine/preferences.h): writing a table out
// and reading one back with a check of every line and of the closing checksum.
#pragma once

#include <string>
#include <string_view>

#include "engine/preferences.h"

namespace engine {

// The first line of every preferences file; the number is the format version.
inline constexpr std::string_view kPreferencesHeader = "stavroska-preferences 1";

// The complete file content for `values`, keys in sorted order, checksum line included.
std::string formatPreferences(const PreferenceMap& values);

struct ParsedPreferences {
    PreferenceMap values;
    // Empty when the text is sound; otherwise "<fileName>, line <n>: <what is wrong>".
    std::string error;
};

// Reads file content written by formatPreferences. `fileName` only labels the error message.
ParsedPreferences parsePreferences(std::string_view text, std::string_view fileName);

}  // namespace engine
