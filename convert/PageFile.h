#pragma once

#include <string>
#include <string_view>

#include "base/FileDescriptor.h"

namespace varnolet {

/// An output file (a sweep's page, a conversion's result), written without a
/// name in its folder and named only once it is complete: whatever ends the process, no entry
/// carries a page's name before the page is whole. Where the file system has no unnamed files, a
/// hidden name of our own stands in until the page is named.
class PageFile {
public:
    PageFile() = default;
    ~PageFile() { Discard(); }
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    /// Starts an empty file in `folder` (ending with '/'; empty for the current
    /// folder). False, errno set, when no file can be made there.
    bool Create(const std::string& folder);

    int Fd() const { return m_fd.Get(); }

    /// Names the complete page `base` followed by `extension`, the extension
    /// repeated while the name is taken by any entry at all, and closes it.
    /// Nothing already there is ever replaced. False, errno set, when the page
    /// could not be closed or named; nothing of it remains then.
    bool Publish(std::string base, std::string_view extension);

    /// Names the complete file exactly `path`, never replacing an entry
    /// there, and closes it. False, errno set, as Publish.
    bool PublishAt(const std::string& path);

    /// Names the complete file `path`, replacing in one step whatever entry
    /// is there (a link is replaced, never followed), and closes it. False,
    /// errno set, when it could not be closed or named; nothing of it remains then.
    bool ReplaceAt(const std::string& path);

    /// The page's name once published.
    const std::string& Path() const { return m_path; }

private:
    bool Name(const std::string& path);
    bool NameHidden(const std::string& folder);
    void KeepModeOf(const std::string& path);
    bool Finish(std::string path);
    bool Fail();
    void Discard();

    base::UniqueFd m_fd;
    std::string m_hiddenPath; ///< empty for an unnamed file
    std::string m_path;
};

} // namespace varnolet
