// File operations of the preferences store that must survive a crash at any instant: reading a
// whole file, replacing a file atomically while keeping the old one as a backup, and renaming a
// bad file out of the way without overwriting anything.
//
// Every function reports failure by returning false and setting `error` to a message that names
// the path involved; none throws.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

bool readWholeFile(const std::filesystem::path& file, std::string& contents, std::string& error);

// Makes `file` hold `contents`, so that after a crash at any moment `file` holds either its old
// or its new content in full. When `file` already exists its current content becomes `backup`.
// Steps: write <file>.tmp and flush it to the device; link (or, where links are not supported,
// copy) the current file to <backup>.tmp and rename that over `backup`; rename <file>.tmp over
// `file`; flush the folder so the renames themselves are durable.
bool replaceFileDurably(const std::filesystem::path& file, const std::filesystem::path& backup,
                        std::string_view contents, std::string& error);

// Frees a staging path (<file>.tmp) before a write: a leftover regular file is removed; a folder
// or a link found there is renamed aside as by renameAside, never deleted or followed.
bool clearStagingPath(const std::filesystem::path& staging, std::string& error);

// Renames `file` to "<file>.corrupt-<local YYYYMMDD-HHMMSS>", with "-2", "-3" ... appended when
// that name is taken; an existing file is never overwritten. `movedTo` receives the new name.
bool renameAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
                 std::string& error);

}  // namespace engine
