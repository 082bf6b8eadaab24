/*
 * Works out a screenshot's file name from a local time, picks the folder it belongs in, and writes
 * the pixels there as a PNG. The folder comes from the desktop's user-dirs.dirs file when that
 * names a usable pictures directory, and otherwise from the data directory; looking it up creates
 * nothing on disk. Saving takes the folder as an argument, creates it, then tries names until one
 * is free. Failures come back as an empty optional, with a message from the saving step.
 */
#include "screenshot.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Reads XDG_PICTURES_DIR from a user-dirs.dirs file: lines of the form
// XDG_PICTURES_DIR="$HOME/Pictures", where the value is "$HOME/..." or an absolute path.
std::optional<std::filesystem::path> picturesDir(const std::filesystem::path& file,
                                                 const std::string& home) {
    // A missing or unreadable file needs no check of its own: the first getline fails and the
    // function returns nothing.
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        std::string_view view(line);
        while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
            view.remove_prefix(1);
        // The first line with this key decides the result. A malformed value there ends the search
        // instead of trying later lines. Commented-out lines start with '#' and so fail this test.
        if (!view.starts_with(kKey)) continue;
        view.remove_prefix(kKey.size());
        if (view.size() < 2 || view.front() != '"') return std::nullopt;
        // The search starts at 1 to pass the opening quote. For "/a" in quotes, close is 3 and the
        // value is the 2 characters from index 1.
        std::size_t close = view.find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view value = view.substr(1, close - 1);
        if (value.starts_with("$HOME/") && !home.empty()) {
            std::string rest(value.substr(6));
            // "$HOME/" alone is how the file says the folder is not set up.
            if (rest.empty()) return std::nullopt;
            return std::filesystem::path(home) / rest;
        }
        // A "$HOME/..." value also arrives here when home is empty, fails this test and gives
        // nothing, so no path with an unexpanded "$HOME" gets out.
        if (value.starts_with("/")) return std::filesystem::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

// Turns a null pointer into an empty string, so unset and set-but-empty variables are treated
// alike below.
std::string nonEmpty(const char* s) { return s && *s ? s : ""; }

}  // namespace

std::string screenshotFileName(const std::tm& t) {
    // Hours 0 and 12 both show as 12, and 17 shows as 5.
    int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    std::ostringstream text;
    text.fill('0');
    text << t.tm_mon + 1 << '/' << t.tm_mday << '/' << t.tm_year + 1900 << ' ' << hour << ':';
    // The width applies to the next output only, so it is set again for the seconds, while the '0'
    // fill stays. Minute 5 becomes "05"; month, day and hour stay unpadded.
    text.width(2);
    text << t.tm_min << ':';
    text.width(2);
    text << t.tm_sec << ' ' << (t.tm_hour < 12 ? "AM" : "PM");
    std::string name = "Screenshot" + text.str() + ".png";
    for (char& c : name)
        if (c == '/' || c == ' ' || c == ':') c = '_';
    return name;
}

std::optional<std::filesystem::path> screenshotFolder(const EnvLookup& env) {
    const std::string home = nonEmpty(env("HOME"));
    std::string configHome = nonEmpty(env("XDG_CONFIG_HOME"));
    if (configHome.empty() && !home.empty()) configHome = home + "/.config";
    if (!configHome.empty())
        if (auto pictures = picturesDir(std::filesystem::path(configHome) / "user-dirs.dirs", home))
            return *pictures / "Stavroska";
    std::string dataHome = nonEmpty(env("XDG_DATA_HOME"));
    if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
    if (dataHome.empty()) return std::nullopt;
    return std::filesystem::path(dataHome) / "stavroska" / "screenshots";
}

std::optional<std::filesystem::path> saveScreenshot(const RgbaImage& image,
                                                    const std::filesystem::path& folder,
                                                    const std::tm& localTime, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create screenshot folder " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    const std::string name = screenshotFileName(localTime);
    // Drops the 4 characters of ".png" so that a number can go before the extension.
    const std::string stem = name.substr(0, name.size() - 4);
    std::filesystem::path path = folder / name;
    // With an error code, exists() returns false on failure instead of throwing; the loop then
    // ends and the write reports the problem.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (stem + "_" + std::to_string(n) + ".png");
    if (!writePng(path, image.rgba.data(), image.width, image.height, 4, error))
        return std::nullopt;
    return path;
}

}  // namespace engine
