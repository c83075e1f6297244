/*
 * Turns the command line's PATHs, and then an optional --files-from list, into the rows of a run.
 * Each PATH goes through AddPath. A folder that is not a regular file is searched with
 * CFileFinder, and its regular-file hits are added under that folder's root index. Anything else
 * is added under the --base root. The list is then read with ReadPathList, and its rows are added
 * through RowList's one-argument Add. Roots records folders only when --tree is set; otherwise Add
 * returns 0 and Take gives an empty list.
 */
#include "cli/CollectRows.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

#include "cli/ExitStatus.h"
#include "cli/PathList.h"
#include "cli/RowList.h"
#include "cli/SweepArguments.h"
#include "discovery/CFileFinder.h"
#include "discovery/FoundFiles.h"
#include "discovery/PathUtils.h"
#include "base/FileDescriptor.h"

namespace varnolet::cli {
namespace {

// The roots of a tree of pages: --base first, then each folder PATH.
class Roots {
public:
    explicit Roots(const SweepArguments& arguments) : m_keep(arguments.tree) {
        m_folders.push_back(arguments.base);
    }
    // Index 0 is always --base, because the constructor pushes it before any folder.
    std::uint32_t Base() const { return 0; }
    std::uint32_t Add(const std::string& folder) {
        // Without --tree, every row counts from 0 and no folder is recorded.
        if (!m_keep) {
            return 0;
        }
        m_folders.push_back(folder);
        return static_cast<std::uint32_t>(m_folders.size() - 1);
    }
    std::vector<std::string> Take() {
        return m_keep ? std::move(m_folders) : std::vector<std::string>{};
    }

private:
    bool m_keep;
    std::vector<std::string> m_folders;
};

std::string Prefix() {
    return std::string(kProgram) + ": ";
}

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != base::kPathSeparator) {
        folder += base::kPathSeparator;
    }
    return folder;
}

// As the window's folder add: the texts go to the engine as typed, and only
// the hits that are regular files (links to one included) are kept.
void AddFolder(const std::string& folder, const SweepArguments& arguments, RowList& rows,
               std::uint32_t root) {
    // The scope is held across both the search and the taking of its results.
    const discovery::FoundFilesScope scope;
    discovery::CFileFinder finder(discovery::CollectFoundFile,
                                  WithTrailingSeparator(folder).c_str(),
                                  arguments.extensions.c_str(), arguments.keywords.c_str());
    finder.Search(arguments.local ? discovery::FM_FILES_LOCAL : discovery::FM_FILES_RECURSIVE);
    for (std::string& path : discovery::TakeFoundRegularFiles()) {
        rows.Add(std::move(path), root);
    }
}

void AddPath(const std::string& path, const SweepArguments& arguments, RowList& rows,
             Roots& roots) {
    // A regular file, and anything that is neither a regular file nor a folder (a missing path,
    // say), becomes one row under the base root.
    if (!platform::PathIsRegularFile(path) && platform::PathFolderExists(path)) {
        AddFolder(path, arguments, rows, roots.Add(path));
    } else {
        rows.Add(path, roots.Base());
    }
}

std::string ListFault(const std::string& name, int error) {
    return Prefix() + name + ": " + std::strerror(error);
}

// The list's own rows are taken as they are: a folder named there is a row.
std::string AddList(const std::string& name, bool nullSeparated, int inputFd, RowList& rows) {
    base::UniqueFd file;
    int fd = inputFd;
    // For "-" the caller's descriptor is read and left open; a named list is closed by UniqueFd
    // when `file` goes out of scope.
    if (name != "-") {
        file = base::OpenFile(name.c_str(), O_RDONLY);
        if (!file.IsOpen()) {
            return ListFault(name, errno);
        }
        fd = file.Get();
    }
    const bool read =
        ReadPathList(fd, nullSeparated, [&rows](std::string&& path) { rows.Add(std::move(path)); });
    // On a failed read, the rows read so far stay in `rows`, but the caller receives the error.
    return read ? std::string() : ListFault(name, errno);
}

} // namespace

CollectedRows CollectRows(const SweepArguments& arguments, int inputFd) {
    RowList rows;
    Roots roots(arguments);
    if (arguments.tree) {
        // Root tracking must be switched on before any row is added, so every row gets a root
        // index.
        rows.KeepRoots();
    }
    CollectedRows collected;
    for (const std::string& path : arguments.paths) {
        try {
            AddPath(path, arguments, rows, roots);
        } catch (const std::invalid_argument& error) {
            collected.error = Prefix() + path + ": " + error.what();
            return collected;
        }
    }
    if (arguments.filesFrom) {
        collected.error = AddList(*arguments.filesFrom, arguments.nullSeparated, inputFd, rows);
        if (!collected.error.empty()) {
            return collected;
        }
    }
    collected.rows = rows.Take();
    collected.rootOf = rows.TakeRoots();
    collected.roots = roots.Take();
    return collected;
}

} // namespace varnolet::cli
