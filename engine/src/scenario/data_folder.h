// The files of the data folder (the preferences store's folder) that a scenario checks and
// changes, named by plain file names only. Internal to the scenario runner.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace engine::scenario {

// The names of the files in `folder` that the store set aside as corrupt
// ("preferences.txt.corrupt-<date and time>"); empty when the folder cannot be read.
std::set<std::string> corruptCopies(const std::filesystem::path& folder);

// Whether `copies` holds a corrupt copy of the file `name` that `before` does not.
bool newCorruptCopyOf(const std::string& name, const std::set<std::string>& copies,
                      const std::set<std::string>& before);

// Replaces the file's content with `text` exactly, or deletes the file (a missing file is
// fine). Both return an empty string or why they failed.
std::string writeDataFile(const std::filesystem::path& folder, const std::string& name,
                          const std::string& text);
std::string deleteDataFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace engine::scenario
