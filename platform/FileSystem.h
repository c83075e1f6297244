#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace varnolet::platform {

/// What is at a path.
enum class PathKind {
    Missing, ///< nothing, or nothing the query could reach (see PathStatus::error)
    Regular,
    Folder,
    Link,  ///< only when links are not followed
    Other, ///< a FIFO, a socket, a device
};

/// Whether a query follows a symbolic link at the path's last step.
enum class Follow { Links, NoLinks };

/// Everything the program asks about a file, answered by one stat.
struct PathStatus {
    PathKind kind = PathKind::Missing;
    int error = 0; ///< why the query failed, when kind is Missing
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0; ///< nanoseconds since the epoch
    mode_t mode = 0;           ///< the permission bits
    uid_t owner = 0;

    bool Exists() const { return kind != PathKind::Missing; }
    bool IsRegular() const { return kind == PathKind::Regular; }
    bool OwnerWritable() const { return (mode & 0200) != 0; }
};

PathStatus QueryPath(const std::string& path, Follow follow = Follow::Links);
/// The entry `name` of the folder open as `folderFd`.
PathStatus QueryAt(int folderFd, const std::string& name, Follow follow);
/// The file open as `fd`.
PathStatus QueryOpen(int fd);

/// True when this process may write to the file at the path.
bool MayWrite(const std::string& path);

/// Lifts "read-only" from a regular file by giving its owner write permission.
bool ClearReadOnly(const std::string& path);

/// Moves the file at `from` to the name `to`, never replacing an entry there
/// (EEXIST); where the file system cannot rename without replacing, a hard
/// link to the new name and the removal of the old one do the same.
bool MoveNoReplace(const std::string& from, const std::string& to);

/// Deletes a file; true when it is gone.
bool RemoveFile(const std::string& path);

/// $TMPDIR when it names a folder, else /tmp; always ends with '/'.
std::string GetTempFolderPath();

} // namespace varnolet::platform
