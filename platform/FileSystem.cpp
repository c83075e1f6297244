/*
 * Answers questions about a path, a folder entry or an open descriptor with one stat call each,
 * packed into PathStatus, and makes small changes to files: permissions, renames and deletion.
 * Calls go through the base::sys wrappers. StatusOf turns a failed call into kind Missing carrying
 * errno, so callers check `kind` or `error` instead of a return code.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/SystemCalls.h"

namespace varnolet::platform {
namespace {

PathKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return PathKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return PathKind::Folder;
    }
    // Link only appears when links are not followed; a followed link reports the kind of its
    // target.
    return S_ISLNK(mode) ? PathKind::Link : PathKind::Other;
}

PathStatus StatusOf(int result, const struct stat& st) {
    PathStatus status;
    if (result != 0) {
        // errno is read right after the failed stat, before another call can overwrite it.
        status.error = errno;
        return status;
    }
    status.kind = KindOf(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.device = st.st_dev;
    status.inode = st.st_ino;
    // For example, 2 seconds and 5 nanoseconds give 2000000005.
    status.modified =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    status.mode = st.st_mode & 07777;
    status.owner = st.st_uid;
    return status;
}

} // namespace

PathStatus QueryPath(const std::string& path, Follow follow) {
    struct stat st {};
    const int result = follow == Follow::Links ? base::sys::Stat(path.c_str(), &st)
                                               : base::sys::LinkStat(path.c_str(), &st);
    return StatusOf(result, st);
}

PathStatus QueryAt(int folderFd, const std::string& name, Follow follow) {
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW makes fstatat describe the link itself.
    const int flags = follow == Follow::Links ? 0 : AT_SYMLINK_NOFOLLOW;
    return StatusOf(base::sys::StatAt(folderFd, name.c_str(), &st, flags), st);
}

PathStatus QueryOpen(int fd) {
    struct stat st {};
    return StatusOf(base::sys::FileStat(fd, &st), st);
}

bool MayWrite(const std::string& path) {
    return base::sys::Access(path.c_str(), W_OK) == 0;
}

bool ClearReadOnly(const std::string& path) {
    const PathStatus status = QueryPath(path);
    if (!status.IsRegular()) {
        return false;
    }
    if (status.OwnerWritable()) {
        return true;
    }
    // Only the owner's write bit is added, so a mode of 0444 becomes 0644.
    return base::sys::ChangeMode(path.c_str(), status.mode | S_IWUSR) == 0;
}

bool MoveNoReplace(const std::string& from, const std::string& to) {
    if (base::sys::RenameNoReplace(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    // Only EINVAL is taken to mean the rename cannot be done without replacing; any other error
    // ends here.
    if (errno != EINVAL) {
        return false;
    }
    // link fails with EEXIST when `to` exists, so nothing is replaced. If the unlink fails, the
    // file keeps both names and the result is false.
    return base::sys::Link(from.c_str(), to.c_str()) == 0 && base::sys::Unlink(from.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
    return base::sys::Unlink(path.c_str()) == 0;
}

std::string GetTempFolderPath() {
    std::string folder = "/tmp/";
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) {
        // An unset or empty TMPDIR, or one that does not name a folder after following links,
        // leaves /tmp/.
        if (QueryPath(tmpdir).kind == PathKind::Folder) {
            folder = tmpdir;
            if (folder.back() != '/') {
                folder += '/';
            }
        }
    }
    return folder;
}

} // namespace varnolet::platform
