/*
 * Wraps raw descriptors in the move-only owner UniqueFd and builds small file operations on it.
 * Every call goes through the sys wrappers, so EINTR retries and injected faults apply.
 * OpenRegularFile opens the path first and then checks its type on the open descriptor.
 * OpenUnnamedFile creates an O_TMPFILE file, and LinkUnnamedFile later names it through its /proc
 * entry.
 */
#include "base/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "base/SystemCalls.h"

namespace varnolet::base {

UniqueFd::~UniqueFd() {
    Close();
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // The held descriptor is closed before the other's is taken, so none leaks; the self check
        // keeps a self-move from closing its own descriptor.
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
    // Release clears m_fd first, so the object reads as closed even when close fails, and a second
    // Close returns true without closing anything.
    return m_fd < 0 || sys::Close(Release()) == 0;
}

UniqueFd OpenFile(const char* path, int flags, mode_t mode) {
    return UniqueFd(sys::Open(path, flags, mode));
}

UniqueFd OpenRegularFile(const char* path, std::uint64_t* size) {
    UniqueFd fd = OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (fd.IsOpen() && sys::FileStat(fd.Get(), &st) != 0) {
        fd.Close();
    } else if (fd.IsOpen() && !S_ISREG(st.st_mode)) {
        fd.Close();
        // Set after the close so that the caller reads EINVAL, the reason the file was refused.
        errno = EINVAL;
    }
    if (fd.IsOpen() && size) {
        *size = static_cast<std::uint64_t>(st.st_size);
    }
    return fd;
}

UniqueFd OpenUnnamedFile(const char* folder, mode_t mode, int access) {
    return OpenFile(folder, O_TMPFILE | access, mode);
}

bool LinkUnnamedFile(int fd, int folderFd, const char* name) {
    // Naming a file by its descriptor needs a privilege; its /proc entry does not.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the file itself rather than link the
    // symlink.
    return sys::LinkAt(AT_FDCWD, self.c_str(), folderFd, name, AT_SYMLINK_FOLLOW) == 0;
}

bool SameFile(int first, int second) {
    struct stat a {};
    struct stat b {};
    return sys::FileStat(first, &a) == 0 && sys::FileStat(second, &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool TruncateFile(int fd, off_t size) {
    return sys::Truncate(fd, size) == 0;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    return sys::Read(fd, buffer, size);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = sys::Write(fd, bytes.data(), bytes.size());
        // A negative result keeps the errno that write set.
        if (put <= 0) {
            if (put == 0) {
                errno = EIO; // nothing written, yet no error: never report success
            }
            return false;
        }
        // A short write, say 3 of 10 bytes, leaves 7 to send on the next pass.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace varnolet::base
