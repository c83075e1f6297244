#include "cli/CollectRows.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

#include "cli/PathList.h"
#include "cli/RowList.h"
#include "cli/SweepArguments.h"
#include "discovery/CFileFinder.h"
#include "discovery/FoundFiles.h"
#include "discovery/PathUtils.h"
#include "base/FileDescriptor.h"

namespace varnolet::cli {
namespace {

constexpr char kProgram[] = "varnolet-sweep: ";

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != kPathSeparator) {
        folder += kPathSeparator;
    }
    return folder;
}

// As the window's folder add: the texts go to the engine as typed, and only
// the hits that are regular files (links to one included) are kept.
void AddFolder(const std::string& folder, const SweepArguments& arguments, RowList& rows) {
    FoundFiles() = {};
    try {
        CFileFinder finder(CollectFoundFile, WithTrailingSeparator(folder).c_str(),
                           arguments.extensions.c_str(), arguments.keywords.c_str());
        finder.Search(arguments.local ? FM_FILES_LOCAL : FM_FILES_RECURSIVE);
    } catch (...) {
        FoundFiles() = {};
        throw;
    }
    for (std::string& path : TakeFoundRegularFiles()) {
        rows.Add(std::move(path));
    }
}

void AddPath(const std::string& path, const SweepArguments& arguments, RowList& rows) {
    if (!PathIsRegularFile(path) && PathFolderExists(path)) {
        AddFolder(path, arguments, rows);
    } else {
        rows.Add(path);
    }
}

std::string ListFault(const std::string& name, int error) {
    return kProgram + name + ": " + std::strerror(error);
}

// The list's own rows are taken as they are: a folder named there is a row.
std::string AddList(const std::string& name, bool nullSeparated, int inputFd, RowList& rows) {
    base::UniqueFd file;
    int fd = inputFd;
    if (name != "-") {
        file = base::OpenFile(name.c_str(), O_RDONLY);
        if (!file.IsOpen()) {
            return ListFault(name, errno);
        }
        fd = file.Get();
    }
    const bool read =
        ReadPathList(fd, nullSeparated, [&rows](std::string&& path) { rows.Add(std::move(path)); });
    return read ? std::string() : ListFault(name, errno);
}

} // namespace

CollectedRows CollectRows(const SweepArguments& arguments, int inputFd) {
    RowList rows;
    CollectedRows collected;
    for (const std::string& path : arguments.paths) {
        try {
            AddPath(path, arguments, rows);
        } catch (const std::invalid_argument& error) {
            collected.error = kProgram + path + ": " + error.what();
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
    return collected;
}

} // namespace varnolet::cli
