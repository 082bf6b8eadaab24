/*
 * Keeps preferences in memory and writes them to disk only on commit. Construction loads the main
 * file, or failing that its backup, and gathers what went wrong in problems_ instead of throwing
 * it away. Setters and deletions change values_ and raise dirty_, which tells commit whether there
 * is anything to write. Files that fail to load are renamed aside, and those that could not be
 * renamed wait in stuckCorruptFiles_ until commit has dealt with them.
 */
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "engine/preferences.h"
#include "preferences/durable_file.h"
#include "preferences/preferences_format.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "preferences.txt";
constexpr const char* kBackupName = "preferences.txt.bak";
constexpr const char* kGameFolderName = "stavroska";

// Same type and the same bits: -0.0f differs from 0.0f, so a write of either is kept exactly.
bool sameValue(const PreferenceValue& a, const PreferenceValue& b) {
    // The types must match before std::get below, which throws when asked for the type not held.
    if (a.index() != b.index()) return false;
    if (const int32_t* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
    return std::bit_cast<uint32_t>(std::get<float>(a)) ==
           std::bit_cast<uint32_t>(std::get<float>(b));
}

fs::path homeFolder() {
    // An empty HOME counts as unset, and the user database is asked next. The current folder is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

PreferencesStore::PreferencesStore(fs::path folder)
    : folder_(std::move(folder)),
      filePath_(folder_ / kFileName),
      backupPath_(folder_ / kBackupName) {
    open();
}

fs::path PreferencesStore::defaultFolder() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / kGameFolderName;
    return homeFolder() / ".local" / "share" / kGameFolderName;
}

bool PreferencesStore::isValidKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        // Leaves printable ASCII without the space. Spaces separate the fields of an entry and
        // newlines end it, so a key holding either could not be read back.
        return u > 0x20 && u < 0x7F;
    });
}

void PreferencesStore::open() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        // Recorded but not fatal: the store still opens and works in memory.
        problems_.push_back("cannot create the preferences folder " + folder_.string() + ": " +
                            ec.message());
    }

    // symlink_status looks at the link itself, so a dangling link counts as present. It then fails
    // to load and is moved aside instead of passing for a fresh installation.
    bool hasFile = fs::exists(fs::symlink_status(filePath_, ec));
    bool hasBackup = fs::exists(fs::symlink_status(backupPath_, ec));
    if (hasFile && load(filePath_)) return;
    if (!hasFile && !hasBackup) return;  // a fresh installation
    if (!hasFile) problems_.push_back(filePath_.string() + " is missing; trying its backup");

    if (hasBackup && load(backupPath_)) {
        problems_.push_back("recovered " + std::to_string(values_.size()) +
                            " keys from the backup " + backupPath_.string());
        // Rewrite the main file at the next commit, so that it is sound again.
        dirty_ = true;
        return;
    }
    problems_.push_back(hasBackup ? "the backup is unusable; starting with empty preferences"
                                  : "there is no backup; starting with empty preferences");
}

bool PreferencesStore::load(const fs::path& file) {
    std::string contents;
    std::string error;
    if (readWholeFile(file, contents, error)) {
        ParsedPreferences parsed = parsePreferences(contents, file.string());
        if (parsed.error.empty()) {
            // Replaced only after a complete parse, so a failed load leaves values_ as it was.
            values_ = std::move(parsed.values);
            return true;
        }
        error = std::move(parsed.error);
    }
    problems_.push_back(std::move(error));
    // Moving the bad file away keeps its content from being overwritten by a later commit, or from
    // replacing a good backup there.
    moveAside(file);
    return false;
}

void PreferencesStore::moveAside(const fs::path& file) {
    fs::path movedTo;
    std::string error;
    if (renameAside(file, movedTo, error)) {
        problems_.push_back("moved " + file.string() + " aside to " + movedTo.string());
    } else {
        problems_.push_back(error);
        // commit tries the rename again and writes nothing until it succeeds or the file is gone.
        stuckCorruptFiles_.push_back(file);
    }
}

int32_t PreferencesStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    // A key that holds the other type reads as 0, just like a missing one; there is no conversion.
    return value ? *value : 0;
}

float PreferencesStore::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : 0.0f;
}

bool PreferencesStore::hasKey(std::string_view key) const {
    return values_.contains(key);
}

bool PreferencesStore::setInt(std::string_view key, int32_t value) {
    if (!isValidKey(key)) return false;
    put(key, value);
    return true;
}

bool PreferencesStore::setFloat(std::string_view key, float value) {
    // The parser refuses a whole file over one infinite or NaN value, so such a value must not get
    // in.
    if (!isValidKey(key) || !std::isfinite(value)) return false;
    put(key, value);
    return true;
}

void PreferencesStore::put(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (!sameValue(it->second, value)) {
        // This may also change the type: setFloat on a key that held an int leaves a float.
        it->second = value;
    } else {
        // An unchanged value does not raise dirty_, so repeating a set causes no disk write.
        return;
    }
    dirty_ = true;
}

void PreferencesStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferencesStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PreferencesStore::commit() {
    if (!dirty_) return true;
    // A bad file that could not be renamed at open would be overwritten by the write below.
    while (!stuckCorruptFiles_.empty()) {
        const fs::path& file = stuckCorruptFiles_.back();
        std::error_code ec;
        fs::path movedTo;
        // A file that has vanished since open needs no rename and is simply dropped from the list.
        if (fs::exists(fs::symlink_status(file, ec)) && !renameAside(file, movedTo, lastError_)) {
            return false;
        }
        // Removed only once dealt with, so after a failure the next commit starts again at the
        // same file.
        stuckCorruptFiles_.pop_back();
    }
    if (!replaceFileDurably(filePath_, backupPath_, formatPreferences(values_), lastError_)) {
        // dirty_ stays set, so a later commit tries the write again.
        return false;
    }
    lastError_.clear();
    dirty_ = false;
    return true;
}

std::vector<std::string> PreferencesStore::keys() const {
    std::vector<std::string> result;
    result.reserve(values_.size());
    for (const auto& entry : values_) result.push_back(entry.first);
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace engine
