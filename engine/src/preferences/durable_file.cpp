#include "preferences/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool failWith(std::string& error, std::string_view action, const fs::path& path,
              const std::string& reason) {
    error = "cannot " + std::string(action) + " " + path.string() + ": " + reason;
    return false;
}

bool failWithErrno(std::string& error, std::string_view action, const fs::path& path) {
    return failWith(error, action, path, std::strerror(errno));
}

bool failRename(std::string& error, const fs::path& from, const fs::path& to,
                const std::error_code& ec) {
    error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
    return false;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Writes `contents` to a new `file` and flushes it to the device. A partial file is removed.
// The path is never followed as a link: a link left at a staging path would otherwise make
// the commit overwrite whatever it points to.
bool writeAndSync(const fs::path& file, std::string_view contents, std::string& error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failWithErrno(error, "create", file);
    bool ok = true;
    size_t written = 0;
    while (ok && written < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            ok = failWithErrno(error, "write", file);
        }
    }
    if (ok && ::fsync(fd) != 0) ok = failWithErrno(error, "flush", file);
    if (::close(fd) != 0 && ok) ok = failWithErrno(error, "close", file);
    if (!ok) ::unlink(file.c_str());
    return ok;
}

bool syncFolder(const fs::path& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failWithErrno(error, "open the folder", folder);
    bool ok = ::fsync(fd) == 0 || failWithErrno(error, "flush the folder", folder);
    ::close(fd);
    return ok;
}

// Makes `backup` a complete copy of `file`, replacing the previous backup in one rename so that
// some complete backup exists at every moment.
bool refreshBackup(const fs::path& file, const fs::path& backup, std::string& error) {
    fs::path staging = withSuffix(backup, ".tmp");
    if (!clearStagingPath(staging, error)) return false;
    std::error_code ec;
    fs::create_hard_link(file, staging, ec);
    if (ec) {
        // Some file systems (FAT on removable storage) have no hard links; copy instead.
        std::string contents;
        if (!readWholeFile(file, contents, error)) return false;
        if (!writeAndSync(staging, contents, error)) return false;
    }
    fs::rename(staging, backup, ec);
    if (ec) return failRename(error, staging, backup, ec);
    return true;
}

std::string localTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

}  // namespace

bool clearStagingPath(const fs::path& staging, std::string& error) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(staging, ec);
    if (!fs::exists(status)) return true;
    // A leftover regular file is only an interrupted write: it is replaced. Anything else (a
    // folder, a link) is not ours to delete; it is moved aside like a corrupt file, and the
    // staging path is free again.
    if (fs::is_regular_file(status)) {
        fs::remove(staging, ec);
        if (ec) return failWith(error, "remove", staging, ec.message());
        return true;
    }
    fs::path movedTo;
    return renameAside(staging, movedTo, error);
}

bool readWholeFile(const fs::path& file, std::string& contents, std::string& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failWithErrno(error, "open", file);
    contents.clear();
    char buffer[4096];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            contents.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            failWithErrno(error, "read", file);
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool replaceFileDurably(const fs::path& file, const fs::path& backup, std::string_view contents,
                        std::string& error) {
    fs::path temporary = withSuffix(file, ".tmp");
    if (!clearStagingPath(temporary, error)) return false;
    if (!writeAndSync(temporary, contents, error)) return false;

    std::error_code ec;
    bool hadFile = fs::exists(file, ec);
    if (hadFile && !refreshBackup(file, backup, error)) {
        fs::remove(temporary, ec);
        return false;
    }

    fs::rename(temporary, file, ec);
    if (ec) return failRename(error, temporary, file, ec);
    fs::path folder = file.parent_path();
    return syncFolder(folder.empty() ? fs::path(".") : folder, error);
}

bool renameAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    fs::path base = withSuffix(file, ".corrupt-" + localTimestamp());
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = withSuffix(base, "-" + std::to_string(n));
    }
    fs::rename(file, candidate, ec);
    if (ec) return failRename(error, file, candidate, ec);
    movedTo = candidate;
    return true;
}

}  // namespace engine
