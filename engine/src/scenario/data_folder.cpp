/*
 * Lists, writes and deletes files of one folder. corruptCopies takes a snapshot of names, and
 * newCorruptCopyOf compares two snapshots, so copies already in the earlier one do not count.
 */
#include "scenario/data_folder.h"

#include <fstream>

namespace engine::scenario {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kCorruptMark = ".corrupt-";
}

std::set<std::string> corruptCopies(const fs::path& folder) {
    std::set<std::string> names;
    // With an error code, an unreadable folder gives an end iterator instead of an exception.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.find(kCorruptMark) != std::string::npos) names.insert(name);
    }
    return names;
}

bool newCorruptCopyOf(const std::string& name, const std::set<std::string>& copies,
                      const std::set<std::string>& before) {
    // The mark belongs to the prefix, so a copy of "a.txt.old" is not taken for one of "a.txt".
    const std::string prefix = name + std::string(kCorruptMark);
    for (const std::string& copy : copies)
        if (copy.starts_with(prefix) && !before.contains(copy)) return true;
    return false;
}

std::string writeDataFile(const fs::path& folder, const std::string& name,
                          const std::string& text) {
    const fs::path file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test, so that a failure of a buffered write shows in the stream's state.
    out.flush();
    if (!out) return "cannot write " + file.string();
    return {};
}

std::string deleteDataFile(const fs::path& folder, const std::string& name) {
    const fs::path file = folder / name;
    std::error_code ec;
    fs::remove(file, ec);  // a link itself, never what it points to
    if (ec) return "cannot delete " + file.string() + ": " + ec.message();
    return {};
}

}  // namespace engine::scenario
