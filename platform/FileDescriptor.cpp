/*
 * Wraps POSIX descriptors in an owning UniqueFd that closes its descriptor on destruction and on
 * move-assignment, and adds helpers that open, name, compare, truncate, read and write files
 * through descriptors. Open, linkat, ftruncate and read are retried while they fail with EINTR,
 * and write is retried inside WriteAll, but close is not retried. Release hands ownership out and
 * leaves -1 behind, which Close and the destructor take as nothing to do. An unnamed file is
 * opened with O_TMPFILE inside a folder and can later be given a name through its /proc entry.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnolet::platform {

UniqueFd::~UniqueFd() {
    Close();
}

// Without the self check, Close would shut the descriptor first and other.Release() would then
// hand back -1.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.Release();
    }
    return *this;
}

int UniqueFd::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool UniqueFd::Close() {
    if (m_fd < 0) {
        return true;
    }
    // close is never retried on Linux: the descriptor is gone even after EINTR.
    const int rc = ::close(Release());
    return rc == 0 || errno == EINTR;
}

UniqueFd OpenFile(const char* path, int flags, mode_t mode) {
    int fd = -1;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}

UniqueFd OpenRegularFile(const char* path) {
    // O_NONBLOCK keeps open from blocking on a FIFO that has no writer, so the fstat below can
    // still reject it.
    UniqueFd fd = OpenFile(path, O_RDONLY | O_NONBLOCK);
    struct stat st {};
    // A failed open comes back as is, with open's errno. An open file that is not regular is
    // closed and reported as EINVAL, and the returned UniqueFd then holds -1.
    if (fd.IsOpen() && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))) {
        fd.Close();
        errno = EINVAL;
    }
    return fd;
}

UniqueFd OpenUnnamedFile(const char* folder, mode_t mode, int access) {
    // O_TMPFILE needs `folder` to name a directory, and `access` must carry O_WRONLY or O_RDWR.
    return OpenFile(folder, O_TMPFILE | access, mode);
}

bool LinkUnnamedFile(int fd, const char* path) {
    // Naming a file by its descriptor needs a privilege; its /proc entry does not.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    int rc = -1;
    do {
        // AT_SYMLINK_FOLLOW makes linkat link the file that the /proc entry points at rather than
        // the entry itself; an existing `path` makes it fail with EEXIST.
        rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool SameFile(int first, int second) {
    struct stat a {};
    struct stat b {};
    // A failed fstat on either descriptor gives false, not an error.
    return ::fstat(first, &a) == 0 && ::fstat(second, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool TruncateFile(int fd, off_t size) {
    int rc = -1;
    do {
        rc = ::ftruncate(fd, size);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    ssize_t got = -1;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write that puts zero bytes would loop forever, so it counts as failure.
        if (put == 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace varnolet::platform
