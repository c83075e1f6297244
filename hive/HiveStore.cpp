#include "hive/HiveStore.h"

#include "hive/HiveKey.h"
#include "hive/HiveText.h"
#include "base/FileDescriptor.h"
#include "base/SysError.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "base/SystemCalls.h"

#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace varnolet::hive {
namespace {

using base::OpenFile;
using base::ReadSome;
using base::UniqueFd;
using base::WriteAll;

constexpr char kFolderName[] = "varnolet";
constexpr char kHiveName[] = "user.reg";
constexpr char kLockSuffix[] = ".lock";
// The temporary files earlier versions saved through: the target's name, this,
// and random letters. One left by a save that died is removed.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::string_view kTempLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempLetterCount = 8;
constexpr char kBadSuffix[] = ".bad-";
constexpr int kMaxBadNames = 1000;

std::function<int(HiveSaveStep)>& SaveHook() {
    static std::function<int(HiveSaveStep)> hook;
    return hook;
}

int RunHook(HiveSaveStep step) {
    return SaveHook() ? SaveHook()(step) : 0;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

/// Creates every missing folder on the path with owner-only permissions.
int MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (base::sys::MakeFolder(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    return 0;
}

/// The whole file; ENOENT when it is not there.
int ReadWholeFile(const std::string& path, std::string& bytes) {
    // Never blocks: a FIFO or device put at the hive's name reads as an error.
    UniqueFd fd = OpenFile(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (!fd.IsOpen()) {
        return errno;
    }
    struct stat st {};
    if (base::sys::FileStat(fd.Get(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return EISDIR;
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t got = ReadSome(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

int SyncFolder(const std::string& folder) {
    UniqueFd fd = OpenFile(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (!fd.IsOpen()) {
        return errno;
    }
    return base::sys::Sync(fd.Get()) == 0 ? 0 : errno;
}

int LockExclusive(int fd) {
    while (base::sys::Lock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

std::string BadName(const std::string& hive, int attempt) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = hive + kBadSuffix + stamp;
    if (attempt > 0) {
        name += '-' + std::to_string(attempt + 1);
    }
    return name;
}

/// Moves the hive to a name no other file has, never replacing anything.
int MoveAside(const std::string& hive) {
    for (int attempt = 0; attempt < kMaxBadNames; ++attempt) {
        const std::string bad = BadName(hive, attempt);
        if (platform::MoveNoReplace(hive, bad)) {
            return SyncFolder(FolderOf(hive));
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

bool IsTempName(std::string_view name, std::string_view targetName) {
    if (name.size() != targetName.size() + kTempMark.size() + kTempLetterCount ||
        !name.starts_with(targetName) ||
        name.substr(targetName.size(), kTempMark.size()) != kTempMark) {
        return false;
    }
    return name.substr(targetName.size() + kTempMark.size()).find_first_not_of(kTempLetters) ==
           std::string_view::npos;
}

/// Removes the temporary files of saves that died before their rename: the
/// folder is the program's own, and edits hold the lock, so none is in use.
void RemoveStaleTemps(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string targetName = target.substr(folder.size());
    DIR* dir = base::sys::OpenFolder(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = base::sys::ReadFolder(dir)) {
        if (IsTempName(entry->d_name, targetName) || platform::IsHiddenName(entry->d_name)) {
            base::sys::UnlinkAt(::dirfd(dir), entry->d_name, 0);
        }
    }
    base::sys::CloseFolder(dir);
}

// The file a save replaces: the hive itself, or the file its symbolic link
// leads to, so that a hive kept elsewhere (a dotfiles folder) stays linked.
std::string SaveTarget(const std::string& hive) {
    struct stat st {};
    if (base::sys::LinkStat(hive.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return hive;
    }
    std::string target = base::sys::ResolvePath(hive.c_str());
    if (target.empty()) {
        return hive; // a dangling link: replaced by a fresh hive
    }
    return target;
}

// The new hive is written in full beside the old one and takes its name in one
// step, so a crash at any moment leaves the old hive or the new one.
int SaveHive(const std::string& path, const HiveKey& root) {
    const std::string hive = SaveTarget(path);
    platform::AtomicFile file;
    if (const base::SysError error = file.Create(platform::FolderOfPath(hive), 0600)) {
        return error.code;
    }
    if (!WriteAll(file.Fd(), FormatHive(root))) {
        return errno;
    }
    if (const int error = RunHook(HiveSaveStep::TempWritten)) {
        return error;
    }
    if (const base::SysError error = file.Sync()) {
        return error.code;
    }
    if (const int error = RunHook(HiveSaveStep::TempSynced)) {
        return error;
    }
    if (const base::SysError error = file.CommitReplace(platform::NameOfPath(hive))) {
        return error.code;
    }
    if (const int hooked = RunHook(HiveSaveStep::Renamed)) {
        return hooked;
    }
    return SyncFolder(FolderOf(hive));
}

/// Reads the hive under the lock; an unparsable one is moved aside and reads as empty.
int LoadForEdit(const std::string& hive, HiveKey& root) {
    std::string bytes;
    const int error = ReadWholeFile(hive, bytes);
    if (error == ENOENT) {
        return 0;
    }
    if (error != 0) {
        return error;
    }
    if (ParseHive(bytes, root)) {
        return 0;
    }
    root = HiveKey();
    return MoveAside(hive);
}

} // namespace

std::string GetHivePath() {
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) {
            return {};
        }
        base = home + "/.config";
    }
    if (base.back() != '/') {
        base += '/';
    }
    return base + kFolderName + '/' + kHiveName;
}

HiveStatus StatusFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOLCK:
        return ERROR_LOCK_VIOLATION;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EIO:
        return ERROR_IO_DEVICE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

HiveStatus ReadHive(HiveKey& root) {
    const std::string hive = GetHivePath();
    if (hive.empty()) {
        return ERROR_PATH_NOT_FOUND;
    }
    std::string bytes;
    const int error = ReadWholeFile(hive, bytes);
    if (error == ENOENT || error == ENOTDIR) {
        return ERROR_SUCCESS;
    }
    if (error != 0) {
        return StatusFromErrno(error);
    }
    if (!ParseHive(bytes, root)) {
        root = HiveKey();
    }
    return ERROR_SUCCESS;
}

HiveStatus EditHive(const HiveEditor& editor) {
    const std::string hive = GetHivePath();
    if (hive.empty()) {
        return ERROR_PATH_NOT_FOUND;
    }
    if (const int error = MakeFolders(FolderOf(hive))) {
        return StatusFromErrno(error);
    }
    const std::string lockPath = hive + kLockSuffix;
    UniqueFd lock = OpenFile(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (!lock.IsOpen()) {
        return StatusFromErrno(errno);
    }
    if (const int error = LockExclusive(lock.Get())) {
        return StatusFromErrno(error);
    }
    // Whoever wrote a temporary file we find now died before renaming it.
    RemoveStaleTemps(SaveTarget(hive));
    HiveKey root;
    if (const int error = LoadForEdit(hive, root)) {
        return StatusFromErrno(error);
    }
    bool changed = false;
    const HiveStatus status = editor(root, changed);
    if (!changed) {
        return status;
    }
    if (const int error = SaveHive(hive, root)) {
        return StatusFromErrno(error);
    }
    return status;
}

void SetHiveSaveHook(std::function<int(HiveSaveStep)> hook) {
    SaveHook() = std::move(hook);
}

} // namespace varnolet::hive
