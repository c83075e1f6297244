/*
 * Implements AtomicFile. Create opens a nameless O_TMPFILE in the folder, or an exclusively
 * created hidden file when the file system refuses unnamed files. The caller writes through Fd().
 * CommitNew then links or renames the file to its name without replacing anything. CommitReplace
 * copies the old mode, syncs, gives an unnamed file a hidden name, closes it and renames it over
 * the target. m_hidden records the name that Discard must unlink, and each failure after Create
 * goes through Fail.
 */
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "base/SystemCalls.h"
#include "platform/RandomName.h"

namespace varnolet::platform {
namespace {

using base::LastError;
using base::SysError;
using base::sys::Call;

constexpr int kMaxHiddenAttempts = 100;
constexpr std::size_t kHiddenLetters = 12;
constexpr std::string_view kHiddenPrefix = ".varnolet-";
constexpr std::string_view kHiddenSuffix = ".part";

std::string HiddenName() {
    return std::string(kHiddenPrefix) + RandomLetters(kHiddenLetters) + std::string(kHiddenSuffix);
}

// Only these errno values from O_TMPFILE lead to the hidden-name fallback; any other open error
// fails Create.
bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

SysError AtomicFile::Create(const std::string& folder, mode_t mode) {
    // The O_PATH descriptor is kept in m_ownFolder so it outlives this call, as every later *At
    // call needs it.
    m_ownFolder = base::UniqueFd(
        base::sys::Open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY));
    if (!m_ownFolder.IsOpen()) {
        return LastError(Call::Open);
    }
    return Create(m_ownFolder.Get(), mode);
}

SysError AtomicFile::Create(int folderFd, mode_t mode) {
    m_folder = folderFd;
    m_synced = false;
    m_fd = base::UniqueFd(base::sys::OpenAt(folderFd, ".", O_TMPFILE | O_WRONLY, mode));
    if (m_fd.IsOpen()) {
        return {};
    }
    if (!NoUnnamedFiles(errno)) {
        return LastError(Call::Open);
    }
    // O_EXCL ensures the name is new. Only EEXIST, a collision, tries another name, up to
    // kMaxHiddenAttempts times.
    for (int attempt = 0; attempt < kMaxHiddenAttempts; ++attempt) {
        std::string hidden = HiddenName();
        m_fd = base::UniqueFd(base::sys::OpenAt(folderFd, hidden.c_str(),
                                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode));
        if (m_fd.IsOpen()) {
            m_hidden = std::move(hidden);
            return {};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return LastError(Call::Open);
}

SysError AtomicFile::Sync() {
    if (!m_synced && base::sys::Sync(m_fd.Get()) != 0) {
        return LastError(Call::Sync);
    }
    m_synced = true;
    return {};
}

SysError AtomicFile::CommitNew(const std::string& name) {
    const bool named = m_hidden.empty() ? base::LinkUnnamedFile(m_fd.Get(), m_folder, name.c_str())
                                        : base::sys::RenameAt(m_folder, m_hidden.c_str(), m_folder,
                                                              name.c_str(), RENAME_NOREPLACE) == 0;
    if (!named) {
        const SysError error = LastError(m_hidden.empty() ? Call::Link : Call::Rename);
        if (error.code == EINVAL && !m_hidden.empty()) {
            // A file system that cannot rename without replacing: a second
            // link does the same, as it too fails on a taken name.
            if (base::sys::LinkAt(m_folder, m_hidden.c_str(), m_folder, name.c_str(), 0) != 0) {
                const SysError linkError = LastError(Call::Link);
                // EEXIST returns without Fail, so the file stays ready for another name.
                if (linkError.code == EEXIST) {
                    return linkError;
                }
                // A file system without hard links (vfat) can rename without
                // replacing: its EINVAL was about the name itself.
                const bool noLinks = linkError.code == EPERM || linkError.code == EOPNOTSUPP ||
                                     linkError.code == EMLINK;
                return Fail(noLinks ? error : linkError);
            }
            base::sys::UnlinkAt(m_folder, m_hidden.c_str(), 0);
        } else {
            return error.code == EEXIST ? error : Fail(error);
        }
    }
    // Cleared before Close, so Discard, including the one in the destructor, never unlinks the
    // file now committed.
    m_hidden.clear();
    return Close(name);
}

SysError AtomicFile::CommitReplace(const std::string& name) {
    // Done while the target still exists, before anything replaces it.
    KeepModeOf(name);
    // rename is the one step that replaces a name, so an unnamed file gets a
    // hidden name first.
    if (const SysError error = Sync()) {
        return Fail(error);
    }
    if (m_hidden.empty()) {
        if (const SysError error = NameHidden()) {
            return Fail(error);
        }
    }
    // Closed before the rename, so a write error reported by close fails while the old file still
    // stands.
    if (!m_fd.Close()) {
        return Fail(LastError(Call::Close));
    }
    if (base::sys::RenameAt(m_folder, m_hidden.c_str(), m_folder, name.c_str()) != 0) {
        return Fail(LastError(Call::Rename));
    }
    m_hidden.clear();
    return {};
}

void AtomicFile::KeepModeOf(const std::string& name) {
    // Copies the permission bits only from a regular file owned by the effective user, looked up
    // without following a link. For example, an old 0600 file makes the new one 0600. Otherwise
    // the creation mode stays.
    struct stat st {};
    if (base::sys::StatAt(m_folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == base::sys::EffectiveUser()) {
        base::sys::ChangeModeFd(m_fd.Get(), st.st_mode & 07777);
    }
}

SysError AtomicFile::NameHidden() {
    for (int attempt = 0; attempt < kMaxHiddenAttempts; ++attempt) {
        std::string hidden = HiddenName();
        if (base::LinkUnnamedFile(m_fd.Get(), m_folder, hidden.c_str())) {
            m_hidden = std::move(hidden);
            return {};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return LastError(Call::Link);
}

// A late write error shows at close; the file just named is ours to take back.
SysError AtomicFile::Close(const std::string& name) {
    if (!m_fd.Close()) {
        const SysError error = LastError(Call::Close);
        base::sys::UnlinkAt(m_folder, name.c_str(), 0);
        return error;
    }
    return {};
}

SysError AtomicFile::Fail(SysError error) {
    Discard();
    return error;
}

// m_hidden is cleared, so a second call, as from the destructor after Fail, unlinks nothing.
void AtomicFile::Discard() {
    m_fd.Close();
    if (!m_hidden.empty()) {
        base::sys::UnlinkAt(m_folder, m_hidden.c_str(), 0);
        m_hidden.clear();
    }
}

bool IsHiddenName(std::string_view name) {
    // A hidden name is the prefix, exactly kHiddenLetters lowercase letters, and the suffix. For
    // example, ".varnolet-abcdefghijkl.part" matches.
    if (name.size() != kHiddenPrefix.size() + kHiddenLetters + kHiddenSuffix.size() ||
        !name.starts_with(kHiddenPrefix) || !name.ends_with(kHiddenSuffix)) {
        return false;
    }
    const std::string_view letters = name.substr(kHiddenPrefix.size(), kHiddenLetters);
    return std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string FolderOfPath(const std::string& path) {
    // With no '/', rfind gives npos and npos + 1 is 0, so the result is empty, which Create reads
    // as the current folder. For example, "/a/b" gives "/a/".
    return path.substr(0, path.rfind('/') + 1);
}

std::string NameOfPath(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

} // namespace varnolet::platform
