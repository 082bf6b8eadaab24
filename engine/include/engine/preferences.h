// The persistent key-value preferences store: the only game state that outlives the process.
//
// Values are 32-bit signed integers or 32-bit floats under case-sensitive ASCII keys. All reads
// and writes work on an in-memory table; commit() writes the table to disk when it has changed.
// The engine calls commit() at the end of every frame and on quit, so a frame with many writes
// costs one file write and a frame without writes costs none. The destructor does not write.
//
// Keys: one to any number of printable ASCII characters other than the space (bytes 0x21 to 0x7E).
// Keys with whitespace, control characters or bytes outside ASCII are refused by the setters
// (they return false and change nothing), so every key can be written to the file unescaped.
//
// On disk: <folder>/preferences.txt, human-readable text:
//     stavroska-preferences 1
//     int money 15
//     float volume 0.75
//     crc32 aca8014f
// one line per key ("int" or "float", the key, the value; floats in the shortest form that reads
// back bit-exactly), and a last line with the CRC-32 of every byte before it. A commit writes
// preferences.txt.tmp, flushes it to the device, keeps the current file as preferences.txt.bak,
// renames the temporary file over preferences.txt and flushes the folder, so a crash at any
// instant leaves either the previous or the new content.
//
// Opening never throws and never aborts. A file that cannot be read or fails its checks is
// renamed to <its name>.corrupt-<local date and time> (kept for a look, never deleted or
// overwritten) and the backup is tried next, also when the main file is missing; the store
// starts with what could be recovered, or empty. Every such event is described in problems()
// for the engine to print and log.
//
// Single-threaded: every call must come from the engine's main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// One stored value; the alternative held is the value's type.
using PreferenceValue = std::variant<int32_t, float>;

// Hashes keys given as std::string or std::string_view alike, so that lookups by string_view
// need no temporary std::string.
struct PreferenceKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using PreferenceMap =
    std::unordered_map<std::string, PreferenceValue, PreferenceKeyHash, std::equal_to<>>;

class PreferencesStore {
public:
    // Opens <folder>/preferences.txt, creating the folder if it is missing. Problems met on the
    // way (unreadable or corrupt files, a folder that cannot be created) end up in problems().
    explicit PreferencesStore(std::filesystem::path folder);

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;
    PreferencesStore(PreferencesStore&&) = default;
    PreferencesStore& operator=(PreferencesStore&&) = default;

    // The game's own folder under the user's data folder: $XDG_DATA_HOME/stavroska, or
    // ~/.local/share/stavroska when XDG_DATA_HOME is unset or not an absolute path.
    static std::filesystem::path defaultFolder();

    // Whether the setters accept the key (see the key rules at the top of this file).
    static bool isValidKey(std::string_view key);

    // An absent key, or a key holding the other type, reads as 0.
    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // Store the value, replacing any earlier value of either type. Return false and change
    // nothing for an invalid key, and (setFloat) for a NaN or infinite value.
    bool setInt(std::string_view key, int32_t value);
    bool setFloat(std::string_view key, float value);

    void deleteKey(std::string_view key);
    void deleteAll();

    // True when the in-memory table differs from what the last successful commit wrote.
    bool dirty() const { return dirty_; }

    // Writes the table to disk if it is dirty; returns true when the disk now holds it. On a
    // failed write the table stays dirty (the next commit tries again) and lastError() says why.
    bool commit();
    // The reason the last failed commit gave; empty after a successful one.
    const std::string& lastError() const { return lastError_; }

    const std::filesystem::path& filePath() const { return filePath_; }
    // Everything that went wrong while opening, in the order it happened.
    const std::vector<std::string>& problems() const { return problems_; }
    // Every stored key, sorted.
    std::vector<std::string> keys() const;

private:
    void open();
    // Reads and checks one file; on failure records the problem, moves the file aside and
    // returns false.
    bool load(const std::filesystem::path& file);
    void moveAside(const std::filesystem::path& file);
    // Replaces the value under `key` and marks the table dirty when it actually changes.
    void put(std::string_view key, PreferenceValue value);

    std::filesystem::path folder_;
    std::filesystem::path filePath_;
    std::filesystem::path backupPath_;
    PreferenceMap values_;
    bool dirty_ = false;
    // Corrupt files that could not be renamed at open. commit() renames them first, because
    // writing over them would destroy them.
    std::vector<std::filesystem::path> stuckCorruptFiles_;
    std::vector<std::string> problems_;
    std::string lastError_;
};

}  // namespace engine
