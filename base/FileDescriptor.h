#pragma once

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string_view>
#include <sys/types.h>

namespace varnolet::base {

/// Owns one open file descriptor and closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release();
    /// Closes now; false when close reports an error (a late write failure on
    /// some file systems), which callers that wrote data must not ignore.
    bool Close();

private:
    int m_fd = -1;
};

/// open(2) retried on EINTR; the result owns the descriptor (closed when the open failed).
UniqueFd OpenFile(const char* path, int flags, mode_t mode = 0);

/// The file at `path` open for reading when it is a regular file (a link to
/// one included), closed otherwise. The test is made on the open descriptor,
/// so the file tested is the file read; a FIFO does not block the open.
/// With `size`, the file's size as the test saw it is kept there.
UniqueFd OpenRegularFile(const char* path, std::uint64_t* size = nullptr);

/// A file without a name in `folder`, open with `access` (O_WRONLY or O_RDWR; O_TMPFILE): it
/// vanishes with the process unless LinkUnnamedFile names it. Closed, with errno set, where the
/// file system has no unnamed files or the folder is not writable.
UniqueFd OpenUnnamedFile(const char* folder, mode_t mode, int access = O_WRONLY);

/// Gives an unnamed file the name `name` in the folder open as `folderFd`.
/// Never replaces an entry: fails with EEXIST when the name is taken,
/// whatever is there.
bool LinkUnnamedFile(int fd, int folderFd, const char* name);

/// True when two open descriptors are the same file (device and inode).
bool SameFile(int first, int second);

/// Cuts or extends an open file to `size` bytes (ftruncate, retried on EINTR).
bool TruncateFile(int fd, off_t size);

/// One read(2), retried on EINTR: bytes read, 0 at the end, -1 on error.
ssize_t ReadSome(int fd, char* buffer, std::size_t size);

/// Writes every byte, resuming after short writes and EINTR; false on any error.
bool WriteAll(int fd, std::string_view bytes);

} // namespace varnolet::base
