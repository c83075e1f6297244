#include "convert/PageFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

#include "base/SystemCalls.h"
#include "platform/FileSystem.h"

namespace varnolet {
namespace {

constexpr mode_t kPageMode = 0666; // as any new file: the umask decides
constexpr int kMaxHiddenAttempts = 100;

std::string HiddenName() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return ".varnolet-" + std::to_string(generator()) + ".part";
}

} // namespace

bool PageFile::Create(const std::string& folder) {
    m_fd = base::OpenUnnamedFile(folder.empty() ? "." : folder.c_str(), kPageMode);
    if (m_fd.IsOpen() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        return m_fd.IsOpen();
    }
    for (int attempt = 0; attempt < kMaxHiddenAttempts; ++attempt) {
        m_hiddenPath = folder + HiddenName();
        m_fd = base::OpenFile(m_hiddenPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                              kPageMode);
        if (m_fd.IsOpen() || errno != EEXIST) {
            break;
        }
    }
    if (!m_fd.IsOpen()) {
        m_hiddenPath.clear();
    }
    return m_fd.IsOpen();
}

bool PageFile::Name(const std::string& path) {
    if (m_hiddenPath.empty()) {
        return base::LinkUnnamedFile(m_fd.Get(), path.c_str());
    }
    if (!platform::MoveNoReplace(m_hiddenPath, path)) {
        return false;
    }
    m_hiddenPath.clear();
    return true;
}

bool PageFile::Publish(std::string base, std::string_view extension) {
    // Each taken name makes the next one longer, so a full folder ends in
    // ENAMETOOLONG rather than a loop without end.
    do {
        base.append(extension);
        if (Name(base)) {
            return Finish(std::move(base));
        }
    } while (errno == EEXIST);
    return Fail();
}

bool PageFile::PublishAt(const std::string& path) {
    return Name(path) ? Finish(path) : Fail();
}

bool PageFile::ReplaceAt(const std::string& path) {
    KeepModeOf(path);
    // On the disk and closed before it replaces anything: a late write error
    // fails here, while the earlier file is still in place. rename is the one
    // step that replaces a name, so an unnamed file gets a hidden name first.
    if (base::sys::Sync(m_fd.Get()) != 0 ||
        (m_hiddenPath.empty() && !NameHidden(path.substr(0, path.rfind('/') + 1))) ||
        !m_fd.Close() || !platform::RenameFile(m_hiddenPath, path)) {
        return Fail();
    }
    m_hiddenPath.clear();
    m_path = path;
    return true;
}

// An earlier file of our own hands its permissions on, so that a private
// output stays private; one of somebody else's hands on nothing.
void PageFile::KeepModeOf(const std::string& path) {
    struct stat st {};
    if (base::sys::LinkStat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == base::sys::EffectiveUser()) {
        base::sys::ChangeModeFd(m_fd.Get(), st.st_mode & 07777);
    }
}

bool PageFile::NameHidden(const std::string& folder) {
    for (int attempt = 0; attempt < kMaxHiddenAttempts; ++attempt) {
        std::string hidden = folder + HiddenName();
        if (base::LinkUnnamedFile(m_fd.Get(), hidden.c_str())) {
            m_hiddenPath = std::move(hidden);
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return false;
}

bool PageFile::Finish(std::string path) {
    m_path = std::move(path);
    // A late write error shows at close; the file just named is ours to take back.
    if (!m_fd.Close()) {
        const int error = errno;
        platform::RemoveFile(m_path);
        m_path.clear();
        errno = error;
        return false;
    }
    return true;
}

bool PageFile::Fail() {
    const int error = errno;
    Discard();
    errno = error;
    return false;
}

void PageFile::Discard() {
    m_fd.Close();
    if (!m_hiddenPath.empty()) {
        platform::RemoveFile(m_hiddenPath);
        m_hiddenPath.clear();
    }
}

} // namespace varnolet
