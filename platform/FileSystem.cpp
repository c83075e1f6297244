#include "platform/FileSystem.h"
#include "base/SystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace varnolet::platform {

std::optional<FileStatus> StatPath(const std::string& path) {
    struct stat st {};
    if (base::sys::Stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileStatus{S_ISREG(st.st_mode), static_cast<std::uint64_t>(st.st_size),
                      (st.st_mode & S_IWUSR) != 0};
}

bool IsRegularFile(const std::string& path) {
    const auto status = StatPath(path);
    return status && status->regular;
}

bool IsWritableRegularFile(const std::string& path) {
    return IsRegularFile(path) && base::sys::Access(path.c_str(), W_OK) == 0;
}

bool PathExistsNoFollow(const std::string& path) {
    struct stat st {};
    return base::sys::LinkStat(path.c_str(), &st) == 0;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat st {};
    return base::sys::LinkStat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool PathExists(const std::string& path) {
    return base::sys::Access(path.c_str(), F_OK) == 0;
}

bool ClearReadOnly(const std::string& path) {
    struct stat st {};
    if (base::sys::Stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    if (st.st_mode & S_IWUSR) {
        return true;
    }
    return base::sys::ChangeMode(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool MoveNoReplace(const std::string& from, const std::string& to) {
    if (base::sys::RenameNoReplace(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    if (errno != EINVAL) {
        return false;
    }
    return base::sys::Link(from.c_str(), to.c_str()) == 0 && base::sys::Unlink(from.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return base::sys::Rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
    return base::sys::Unlink(path.c_str()) == 0;
}

std::string GetTempFolderPath() {
    std::string folder = "/tmp/";
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) {
        struct stat st {};
        if (base::sys::Stat(tmpdir, &st) == 0 && S_ISDIR(st.st_mode)) {
            folder = tmpdir;
            if (folder.back() != '/') {
                folder += '/';
            }
        }
    }
    return folder;
}

} // namespace varnolet::platform
