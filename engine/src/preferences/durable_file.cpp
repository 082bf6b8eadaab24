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

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Writes `contents` to a new `file` and flushes it to the device. A partial file is removed.
bool writeAndSync(const fs::path& file, std::string_view contents, std::string& error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    std::error_code ec;
    fs::remove(staging, ec);
    fs::create_hard_link(file, staging, ec);
    if (ec) {
        // Some file systems (FAT on removable storage) have no hard links; copy instead.
        std::string contents;
        if (!readWholeFile(file, contents, error)) return false;
        if (!writeAndSync(staging, contents, error)) return false;
    }
    fs::rename(staging, backup, ec);
    if (ec) return failWith(error, "rename to " + backup.string(), staging, ec.message());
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
    if (!writeAndSync(temporary, contents, error)) return false;

    std::error_code ec;
    bool hadFile = fs::exists(file, ec);
    if (hadFile && !refreshBackup(file, backup, error)) {
        fs::remove(temporary, ec);
        return false;
    }

    fs::rename(temporary, file, ec);
    if (ec) return failWith(error, "rename to " + file.string(), temporary, ec.message());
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
    if (ec) return failWith(error, "rename to " + candidate.string(), file, ec.message());
    movedTo = candidate;
    return true;
}

}  // namespace engine
