#pragma once

#include <dirent.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace varnolet::platform {

// The attribute bits a listing gives each entry, valued as the search engine's
// folder test expects them.
inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeHidden = 0x02;
inline constexpr std::uint32_t kAttributeFolder = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;

/// How much of the attribute word a listing works out. The read-only bit costs
/// one lstat per entry; a caller that only tells folders from files can spare it.
enum class AttributeDetail {
    Complete,
    WithoutReadOnly,
};

/// Which file a folder entry is: its device and inode, as the folder listed it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct DirectoryEntry {
    /// The bare name, byte for byte; valid until the next call of Next.
    std::string_view name;
    std::uint32_t attributes = 0;
    /// True when the listing already knows the entry is a regular file in its
    /// own right, not a link: a stat of it would say "regular file" too. False
    /// says nothing either way (a link, an unknown type, anything else).
    bool isRegularFile = false;
    /// Set, when the listing keeps them, for a folder in its own right (not a
    /// link): the folder a walk may enter next, and the one it must find there
    /// when it does.
    FileIdentity folderIdentity;
};

/// One pass over a folder's entries in the order the system gives them, "." and
/// ".." included when the system lists them. Each entry gets an attribute word:
/// folder 0x10 for a directory, archive 0x20 for anything else, hidden 0x02 for a
/// name that begins with ".", read-only 0x01 when the owner cannot write, and the
/// reparse bit 0x400 on a symbolic link (with 0x10 when it leads to a folder and
/// 0x20 otherwise), so that a linked folder is never taken for a plain folder.
/// The entry's type comes from readdir; lstat is called only when the system
/// does not say or the read-only bit is wanted.
class DirectoryListing {
public:
    explicit DirectoryListing(const std::string& folder,
                              AttributeDetail detail = AttributeDetail::Complete);

    /// Lists the folder at `folder` only when it is, by then, still the folder
    /// that `expected` names, reached without following a link in its last
    /// step: a folder swapped for a link, or for another folder, anywhere on
    /// its path, is not listed. Walks use it to never leave the tree they began in.
    DirectoryListing(const std::string& folder, const FileIdentity& expected,
                     AttributeDetail detail);

    /// Lists the subfolder `name` of an open listing, opened relative to it and
    /// never through a link: whatever happens to the paths above, the folder
    /// listed is the parent's own.
    DirectoryListing(const DirectoryListing& parent, const std::string& name,
                     AttributeDetail detail);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    /// False when the folder could not be opened; such a listing has no entries.
    bool IsOpen() const { return m_dir != nullptr; }

    /// Fills the next entry; false at the end of the listing or on an error,
    /// which also ends it.
    bool Next(DirectoryEntry& entry);

    /// Makes Next give each folder's identity too, at one stat a folder.
    void KeepFolderIdentities() { m_identities = true; }

private:
    DIR* m_dir = nullptr;
    AttributeDetail m_detail;
    bool m_identities = false;
};

} // namespace varnolet::platform
