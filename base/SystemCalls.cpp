/*
 * Every file and folder system call passes through here so that tests can make it fail. Injected
 * asks the one shared FaultInjector; on a non-zero answer it sets errno and the real call is
 * skipped. Retried repeats a call while it returns its failure value with errno EINTR, injected
 * EINTR included. Once makes a single attempt for the calls that are not retried. The path helpers
 * grow their buffers until the result fits.
 */
#include "base/SystemCalls.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace varnolet::base::sys {
namespace {

// The one piece of state the seam needs: set by tests before they act.
FaultInjector& Injector() {
    // A function-local static, built on first use; SetFaultInjector replaces it, and every call
    // reads it afresh.
    static FaultInjector injector;
    return injector;
}

bool Injected(Call call) {
    const FaultInjector& injector = Injector();
    // An empty std::function tests false, so with no injector every call is made.
    if (!injector) {
        return false;
    }
    const int error = injector(call);
    if (error != 0) {
        // errno is set only for an injected fault; otherwise the real call's errno stands.
        errno = error;
    }
    return error != 0;
}

// Makes the call unless a fault is injected, and again while it is interrupted.
template <typename Result, typename Make> Result Retried(Call call, Result failed, Make make) {
    for (;;) {
        const Result result = Injected(call) ? failed : make();
        // A success, or a failure with any errno other than EINTR, ends the loop.
        if (result != failed || errno != EINTR) {
            return result;
        }
    }
}

template <typename Make> int Once(Call call, Make make) {
    // Here an injected or real EINTR comes back as -1 rather than being retried.
    return Injected(call) ? -1 : make();
}

} // namespace

void SetFaultInjector(FaultInjector injector) {
    Injector() = std::move(injector);
}

int Open(const char* path, int flags, mode_t mode) {
    // O_CLOEXEC is added to every open, so descriptors are not inherited across exec.
    return Retried(Call::Open, -1, [&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

int OpenAt(int folderFd, const char* name, int flags, mode_t mode) {
    return Retried(Call::Open, -1,
                   [&] { return ::openat(folderFd, name, flags | O_CLOEXEC, mode); });
}

int Close(int fd) {
    if (Injected(Call::Close)) {
        ::close(fd); // the descriptor goes whatever the test pretends
        return -1;
    }
    // EINTR is mapped to 0 instead of being retried, because a retry could close a descriptor
    // number that another open has reused in the meantime.
    return ::close(fd) == 0 || errno == EINTR ? 0 : -1;
}

ssize_t Read(int fd, void* buffer, std::size_t size) {
    return Retried(Call::Read, ssize_t{-1}, [&] { return ::read(fd, buffer, size); });
}

ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
    return Retried(Call::Read, ssize_t{-1}, [&] { return ::pread(fd, buffer, size, offset); });
}

ssize_t Write(int fd, const void* bytes, std::size_t size) {
    return Retried(Call::Write, ssize_t{-1}, [&] { return ::write(fd, bytes, size); });
}

ssize_t WriteAt(int fd, const void* bytes, std::size_t size, off_t offset) {
    return Retried(Call::Write, ssize_t{-1}, [&] { return ::pwrite(fd, bytes, size, offset); });
}

int Stat(const char* path, struct stat* status) {
    // The stat calls go through Once, so an EINTR from them is returned to the caller.
    return Once(Call::Stat, [&] { return ::stat(path, status); });
}

int LinkStat(const char* path, struct stat* status) {
    return Once(Call::Stat, [&] { return ::lstat(path, status); });
}

int FileStat(int fd, struct stat* status) {
    return Once(Call::Stat, [&] { return ::fstat(fd, status); });
}

int StatAt(int folderFd, const char* name, struct stat* status, int flags) {
    return Once(Call::Stat, [&] { return ::fstatat(folderFd, name, status, flags); });
}

off_t Seek(int fd, off_t offset, int whence) {
    return Injected(Call::Seek) ? off_t{-1} : ::lseek(fd, offset, whence);
}

int Truncate(int fd, off_t size) {
    return Retried(Call::Truncate, -1, [&] { return ::ftruncate(fd, size); });
}

ssize_t CopyRange(int source, int destination, std::size_t size) {
    return Retried(Call::CopyRange, ssize_t{-1}, [&] {
        // Null offset pointers make the kernel use, and advance, both descriptors' own offsets.
        return ::copy_file_range(source, nullptr, destination, nullptr, size, 0);
    });
}

int Link(const char* from, const char* to) {
    return Once(Call::Link, [&] { return ::link(from, to); });
}

int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return Retried(Call::Link, -1, [&] { return ::linkat(fromFolder, from, toFolder, to, flags); });
}

int Rename(const char* from, const char* to) {
    return Once(Call::Rename, [&] { return ::rename(from, to); });
}

int RenameNoReplace(const char* from, const char* to) {
    // AT_FDCWD makes relative paths resolve from the current folder, as rename does.
    return Once(Call::Rename,
                [&] { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); });
}

int RenameAt(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    return Once(Call::Rename, [&] { return ::renameat2(fromFolder, from, toFolder, to, flags); });
}

int Unlink(const char* path) {
    return Once(Call::Unlink, [&] { return ::unlink(path); });
}

int UnlinkAt(int folderFd, const char* name, int flags) {
    return Once(Call::Unlink, [&] { return ::unlinkat(folderFd, name, flags); });
}

int MakeFolder(const char* path, mode_t mode) {
    return Once(Call::MakeFolder, [&] { return ::mkdir(path, mode); });
}

int MakeFolderAt(int folderFd, const char* name, mode_t mode) {
    return Once(Call::MakeFolder, [&] { return ::mkdirat(folderFd, name, mode); });
}

int Access(const char* path, int mode) {
    return Once(Call::Access, [&] { return ::access(path, mode); });
}

int ChangeMode(const char* path, mode_t mode) {
    return Once(Call::ChangeMode, [&] { return ::chmod(path, mode); });
}

int ChangeModeFd(int fd, mode_t mode) {
    return Retried(Call::ChangeMode, -1, [&] { return ::fchmod(fd, mode); });
}

uid_t EffectiveUser() {
    return ::geteuid();
}

int Sync(int fd) {
    return Retried(Call::Sync, -1, [&] { return ::fsync(fd); });
}

int GetStatusFlags(int fd) {
    return Once(Call::Open, [&] { return ::fcntl(fd, F_GETFL); });
}

int SetStatusFlags(int fd, int flags) {
    return Once(Call::Open, [&] { return ::fcntl(fd, F_SETFL, flags); });
}

int Lock(int fd, int operation) {
    return Retried(Call::Lock, -1, [&] { return ::flock(fd, operation); });
}

std::string ResolvePath(const char* path) {
    if (Injected(Call::ResolvePath)) {
        return {};
    }
    // realpath with a null buffer returns a malloc'd result; unique_ptr with free releases it on
    // every path out.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

std::string CurrentFolder() {
    std::string folder(256, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        // ERANGE means the buffer was too small; the buffer doubles from 256 bytes up to 1 MiB,
        // and past that the empty string is returned.
        if (errno != ERANGE || folder.size() >= (std::size_t{1} << 20)) {
            return {};
        }
        folder.resize(folder.size() * 2);
    }
    // getcwd writes a terminating NUL; cutting at it drops the unused tail of the buffer.
    folder.resize(folder.find('\0'));
    return folder;
}

std::string ReadLink(const char* path) {
    if (Injected(Call::ResolvePath)) {
        return {};
    }
    std::string target(PATH_MAX, '\0');
    for (;;) {
        const ssize_t size = ::readlink(path, target.data(), target.size());
        if (size < 0) {
            return {};
        }
        // readlink neither adds a NUL nor returns more than the buffer size, so a result that
        // fills the buffer may be cut short; the buffer then doubles and the read repeats.
        if (static_cast<std::size_t>(size) < target.size()) {
            target.resize(static_cast<std::size_t>(size));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

DIR* OpenFolder(const char* path) {
    // The folder calls are not retried; an injected fault just returns null.
    return Injected(Call::ListFolder) ? nullptr : ::opendir(path);
}

DIR* OpenFolderFd(int fd) {
    return Injected(Call::ListFolder) ? nullptr : ::fdopendir(fd);
}

const dirent* ReadFolder(DIR* folder) {
    // Null from readdir means the end or an error; an injected fault also returns null, with errno
    // set.
    return Injected(Call::ListFolder) ? nullptr : ::readdir(folder);
}

int CloseFolder(DIR* folder) {
    // closedir is not subject to fault injection.
    return ::closedir(folder);
}

} // namespace varnolet::base::sys
