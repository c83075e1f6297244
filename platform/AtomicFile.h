#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

#include "base/FileDescriptor.h"
#include "base/SysError.h"

namespace varnolet::platform {

/// A file written in full before it takes its name: created without a name in
/// its target folder (or, where the file system has no unnamed files, under a
/// hidden name of our own), written, then committed under its final name in
/// one step, either beside whatever is there or in its place. Whatever ends the
/// process, no entry carries the final name before the file is whole, and a
/// failure leaves an earlier file at that name as it was. Every program file
/// that replaces or adds a user's file goes through here.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile() { Discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Begins an empty file in the folder open as `folderFd`, which the
    /// caller keeps open until the file is committed or discarded.
    base::SysError Create(int folderFd, mode_t mode = 0666);
    /// Begins an empty file in the folder `folder` (empty: the current folder).
    base::SysError Create(const std::string& folder, mode_t mode = 0666);

    int Fd() const { return m_fd.Get(); }

    /// Puts the written bytes on the disk.
    base::SysError Sync();

    /// Names the complete file `name` in its folder and closes it, never
    /// replacing an entry there. When the name is taken the answer is EEXIST
    /// and the file stays ready for another name; on any other failure nothing
    /// of it remains.
    base::SysError CommitNew(const std::string& name);

    /// Names the complete file `name` in its folder, replacing in one step
    /// whatever entry is there (a link is replaced, never followed), and closes
    /// it. Synced and closed before it replaces anything, so a late write error
    /// fails here while the earlier file is still in place. An earlier regular
    /// file of this user's hands on its permission bits, so a private file stays private.
    base::SysError CommitReplace(const std::string& name);

    /// Zeroes nothing and removes what was begun; the folder is left as it was.
    void Discard();

private:
    base::SysError NameHidden();
    base::SysError Close(const std::string& name);
    void KeepModeOf(const std::string& name);
    base::SysError Fail(base::SysError error);

    base::UniqueFd m_ownFolder; ///< when Create opened the folder itself
    int m_folder = -1;
    base::UniqueFd m_fd;
    std::string m_hidden; ///< empty while the file has no name
    bool m_synced = false;
};

/// True for the hidden names AtomicFile gives a file before it is committed:
/// one left in a folder only a process killed between two calls can leave, and
/// the owner of a folder of its own (the settings folder) may remove it.
bool IsHiddenName(std::string_view name);

/// The folder part of `path` as Create takes it: up to and with the last '/'.
std::string FolderOfPath(const std::string& path);
/// The name part of `path`: after the last '/'.
std::string NameOfPath(const std::string& path);

} // namespace varnolet::platform
