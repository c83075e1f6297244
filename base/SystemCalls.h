#pragma once

#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

/// Every system call the program makes on files and folders is made here, once,
/// retried on EINTR where it can be. Each answers as the call itself does (-1 or
/// a null pointer with errno set), so callers keep their own error values.
/// Calls are wrapped for testability: a test can make any of them fail.
namespace varnolet::base::sys {

enum class Call {
    Open,
    Close,
    Read,
    Write,
    Stat,
    Seek,
    Truncate,
    CopyRange,
    Link,
    Rename,
    Unlink,
    MakeFolder,
    Access,
    ChangeMode,
    Sync,
    Lock,
    ResolvePath,
    ListFolder,
};

/// Asked before each call; a non-zero answer makes that call fail with it as
/// errno, without being made (EINTR included, which the retrying calls then
/// retry). An empty function, the default, injects nothing. For tests only.
using FaultInjector = std::function<int(Call)>;
void SetFaultInjector(FaultInjector injector);

int Open(const char* path, int flags, mode_t mode = 0);
int OpenAt(int folderFd, const char* name, int flags, mode_t mode = 0);
/// close(2), never retried: the descriptor is gone even after EINTR, which counts as success.
int Close(int fd);
ssize_t Read(int fd, void* buffer, std::size_t size);
/// pread(2): reads at `offset`, leaving the descriptor's own offset alone.
ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset);
ssize_t Write(int fd, const void* bytes, std::size_t size);
/// pwrite(2): writes at `offset`, leaving the descriptor's own offset alone.
ssize_t WriteAt(int fd, const void* bytes, std::size_t size, off_t offset);

int Stat(const char* path, struct stat* status);
int LinkStat(const char* path, struct stat* status);
int FileStat(int fd, struct stat* status);
int StatAt(int folderFd, const char* name, struct stat* status, int flags);

off_t Seek(int fd, off_t offset, int whence);
int Truncate(int fd, off_t size);
/// copy_file_range(2) from the current offsets of both descriptors.
ssize_t CopyRange(int source, int destination, std::size_t size);

int Link(const char* from, const char* to);
int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int Rename(const char* from, const char* to);
/// renameat2(2) with RENAME_NOREPLACE: EEXIST when `to` is taken.
int RenameNoReplace(const char* from, const char* to);
/// renameat2(2) between open folders; RENAME_NOREPLACE in `flags` keeps an entry at `to`.
int RenameAt(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags = 0);
int Unlink(const char* path);
int UnlinkAt(int folderFd, const char* name, int flags);
int MakeFolder(const char* path, mode_t mode);
int MakeFolderAt(int folderFd, const char* name, mode_t mode);
int Access(const char* path, int mode);
int ChangeMode(const char* path, mode_t mode);
int ChangeModeFd(int fd, mode_t mode);
/// geteuid(2): whose files this process makes.
uid_t EffectiveUser();
int Sync(int fd);
/// fcntl(2) F_GETFL and F_SETFL: the open file's status flags (O_NONBLOCK and the like).
int GetStatusFlags(int fd);
int SetStatusFlags(int fd, int flags);
int Lock(int fd, int operation);
/// realpath(3); empty with errno set on failure.
std::string ResolvePath(const char* path);
/// getcwd(3): the current folder; empty with errno set on failure.
std::string CurrentFolder();
/// readlink(2) of a whole link; empty with errno set on failure.
std::string ReadLink(const char* path);

/// opendir(3) of a path or fdopendir(3) of an open folder (which the listing
/// then owns), readdir(3) and closedir(3).
DIR* OpenFolder(const char* path);
DIR* OpenFolderFd(int fd);
const dirent* ReadFolder(DIR* folder);
int CloseFolder(DIR* folder);

} // namespace varnolet::base::sys
