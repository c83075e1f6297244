/*
 * Implements DirectoryListing over one DIR stream. The constructors open it by path, by path
 * checked against an expected device and inode, or relative to a parent's stream with O_NOFOLLOW.
 * Next reads one readdir entry, and Describe builds its attributes. Describe calls lstat only when
 * readdir gives no type or full detail is asked for. It stats folders once more for their identity
 * when KeepFolderIdentities was called.
 */
#include "platform/DirectoryListing.h"
#include "base/SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace varnolet::platform {
namespace {

std::uint32_t KindFromMode(mode_t mode) {
    // A link gets only the reparse bit here; Describe adds the folder or archive bit from its
    // target.
    if (S_ISLNK(mode)) {
        return kAttributeReparsePoint;
    }
    return S_ISDIR(mode) ? kAttributeFolder : kAttributeArchive;
}

std::uint32_t KindFromType(unsigned char type) {
    if (type == DT_LNK) {
        return kAttributeReparsePoint;
    }
    return type == DT_DIR ? kAttributeFolder : kAttributeArchive;
}

// A link is marked as a folder or a file after the object it leads to; a
// dangling link is a file.
std::uint32_t LinkTargetKind(int folderFd, const char* name) {
    struct stat st {};
    // Flags 0 follow the link to its target.
    if (base::sys::StatAt(folderFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) {
        return kAttributeFolder;
    }
    return kAttributeArchive;
}

FileIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A folder's identity as its parent lists it; a stat of the name itself, since
// the inode readdir gives is not the mounted one at a mount point.
FileIdentity FolderIdentity(int folderFd, const char* name) {
    struct stat st {};
    // A failed stat, or an entry that is no longer a folder, gives the zero identity.
    if (base::sys::StatAt(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
        return {};
    }
    return IdentityOf(st);
}

DIR* OpenSubfolder(DIR* parent, const std::string& name) {
    // A child of a listing that failed to open is itself not open.
    if (!parent) {
        return nullptr;
    }
    const int fd = base::sys::OpenAt(::dirfd(parent), name.c_str(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    DIR* dir = base::sys::OpenFolderFd(fd);
    // On success the DIR owns fd; otherwise it is closed here.
    if (!dir) {
        base::sys::Close(fd);
    }
    return dir;
}

DIR* OpenExpectedFolder(const std::string& folder, const FileIdentity& expected) {
    const int fd = base::sys::Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    DIR* dir = nullptr;
    // The identity is checked on the opened descriptor, not on the path, so a folder swapped after
    // the check cannot be listed.
    if (base::sys::FileStat(fd, &st) == 0 && IdentityOf(st) == expected) {
        dir = base::sys::OpenFolderFd(fd);
    }
    if (!dir) {
        base::sys::Close(fd);
    }
    return dir;
}

void Describe(int folderFd, const dirent& raw, AttributeDetail detail, bool identities,
              DirectoryEntry& entry) {
    // Complete detail calls lstat on every entry that is not a link, for the read-only bit, which
    // links never get. DT_UNKNOWN always needs the lstat.
    const bool needStat =
        raw.d_type == DT_UNKNOWN || (detail == AttributeDetail::Complete && raw.d_type != DT_LNK);
    std::uint32_t attributes = KindFromType(raw.d_type);
    entry.isRegularFile = raw.d_type == DT_REG;
    if (needStat) {
        struct stat st {};
        if (base::sys::StatAt(folderFd, raw.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            attributes = KindFromMode(st.st_mode);
            entry.isRegularFile = S_ISREG(st.st_mode);
            if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
                attributes |= kAttributeReadOnly;
            }
        }
        // An entry that vanished since readdir keeps what readdir told; an
        // unknown type then counts as a file, which is never entered.
    }
    // The word equals the bare reparse bit only for a link, since read-only and hidden are not yet
    // added.
    if (attributes == kAttributeReparsePoint) {
        attributes |= LinkTargetKind(folderFd, raw.d_name);
    }
    if (raw.d_name[0] == '.') {
        attributes |= kAttributeHidden;
    }
    entry.attributes = attributes;
    // A linked folder carries the reparse bit, so it gets no identity and is never offered for
    // entry.
    const bool folder = attributes & kAttributeFolder && !(attributes & kAttributeReparsePoint);
    entry.folderIdentity =
        identities && folder ? FolderIdentity(folderFd, raw.d_name) : FileIdentity{};
}

} // namespace

DirectoryListing::DirectoryListing(const std::string& folder, AttributeDetail detail)
    : m_dir(base::sys::OpenFolder(folder.c_str())), m_detail(detail) {}

DirectoryListing::DirectoryListing(const std::string& folder, const FileIdentity& expected,
                                   AttributeDetail detail)
    : m_dir(OpenExpectedFolder(folder, expected)), m_detail(detail) {}

DirectoryListing::DirectoryListing(const DirectoryListing& parent, const std::string& name,
                                   AttributeDetail detail)
    : m_dir(OpenSubfolder(parent.m_dir, name)), m_detail(detail) {}

DirectoryListing::~DirectoryListing() {
    if (m_dir) {
        base::sys::CloseFolder(m_dir);
    }
}

bool DirectoryListing::Next(DirectoryEntry& entry) {
    if (!m_dir) {
        return false;
    }
    const dirent* raw = base::sys::ReadFolder(m_dir);
    if (!raw) {
        return false;
    }
    // The view points into readdir's buffer, which the next read may reuse.
    entry.name = raw->d_name;
    Describe(::dirfd(m_dir), *raw, m_detail, m_identities, entry);
    return true;
}

} // namespace varnolet::platform
