#pragma once

#include <string>

#include "base/FileDescriptor.h"
#include "base/SysError.h"

namespace varnolet::convert {

/// The output folder of a sweep, opened once, and the folders below it that a
/// tree of pages needs. Each subfolder is opened relative to its parent and
/// never through a link, and made (0777 less the umask) where it is missing,
/// so a link or file planted where a folder should be is never followed or
/// written through, whatever happens to the paths above. The last subfolder
/// stays open, as the rows of one folder tend to come together.
class OutputFolders {
public:
    explicit OutputFolders(const std::string& folder);

    /// The folder `relative` (empty, or names ending in '/') below the output
    /// folder, open; -1, with the reason in words in `fault`, when it cannot be had.
    int Open(const std::string& relative, std::string& fault);

private:
    int OpenRoot(std::string& fault);

    std::string m_folder;
    base::UniqueFd m_root;
    std::string m_lastRelative;
    base::UniqueFd m_last;
};

} // namespace varnolet::convert
