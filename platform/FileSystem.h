#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnolet::platform {

struct FileStatus {
    bool regular = false;
    std::uint64_t size = 0;
    bool ownerWritable = false;
};

/// The file-status query; follows symbolic links. Empty when the path cannot be queried.
std::optional<FileStatus> StatPath(const std::string& path);

/// True when the path is a regular file (after following links).
bool IsRegularFile(const std::string& path);

/// True when the path is a regular file (after following links) that this
/// process may write to.
bool IsWritableRegularFile(const std::string& path);

/// True when an entry of any kind is at the path itself, a dangling link included.
bool PathExistsNoFollow(const std::string& path);

/// True when the path itself is a symbolic link.
bool IsSymbolicLink(const std::string& path);

/// The existence test: true when anything is at the path, with no permission test.
bool PathExists(const std::string& path);

/// Lifts "read-only" from a regular file by giving its owner write permission.
bool ClearReadOnly(const std::string& path);

/// Moves the file at `from` to the name `to`, never replacing an entry there
/// (EEXIST); where the file system cannot rename without replacing, a hard
/// link to the new name and the removal of the old one do the same.
bool MoveNoReplace(const std::string& from, const std::string& to);

/// Renames a file, replacing whatever entry is at `to` (rename(2)).
bool RenameFile(const std::string& from, const std::string& to);

/// Deletes a file; true when it is gone.
bool RemoveFile(const std::string& path);

/// $TMPDIR when it names a folder, else /tmp; always ends with '/'.
std::string GetTempFolderPath();

} // namespace varnolet::platform
