// Screenshot files: their names, the folder they go to, and writing one.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/png.h"
#include "font.h"  // EnvLookup

namespace engine {

// "Screenshot" + the date and time as "12/23/2026 5:53:40 PM" (month/day/year, 12-hour clock)
// with every '/', ' ' and ':' replaced by '_' + ".png":
// "Screenshot12_23_2026_5_53_40_PM.png".
std::string screenshotFileName(const std::tm& localTime);

// The game's own folder for screenshots: "Stavroska" inside the user's pictures folder
// (XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, default ~/.config/user-dirs.dirs),
// else $XDG_DATA_HOME/stavroska/screenshots (default ~/.local/share/...). Nothing when neither
// can be worked out (no HOME).
std::optional<std::filesystem::path> screenshotFolder(const EnvLookup& env = processEnv);

// Writes `image` as a PNG into `folder` (created if needed) under the name for `localTime`.
// Two screenshots within one second would share a name, so a later one gets "_2", "_3" ...
// before ".png" instead of replacing the earlier file. Returns the file written, or nothing
// with `error` naming the file or folder.
std::optional<std::filesystem::path> saveScreenshot(const RgbaImage& image,
                                                    const std::filesystem::path& folder,
                                                    const std::tm& localTime, std::string& error);

}  // namespace engine
