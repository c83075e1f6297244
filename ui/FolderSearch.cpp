/*
 * Runs the Add Folder walk on a background thread behind a progress dialog and hands back the
 * regular files it found. While a FoundFilesScope is held, the finder feeds each hit to
 * CollectFoundFile. The folder hook counts folders and reports progress, and the stop token lets
 * the dialog halt the walk. A cancelled run returns nothing.
 */
#include "ui/FolderSearch.h"

#include <cstddef>

#include "platform/qt/BackgroundWork.h"
#include "discovery/FoundFiles.h"

namespace varnolet::ui {
namespace {

// With 1 folder and 2 files this gives "1 folder searched, 2 files found".
std::string FolderCounts(std::size_t folders, std::size_t files) {
    return std::to_string(folders) + (folders == 1 ? " folder" : " folders") + " searched, " +
           std::to_string(files) + (files == 1 ? " file" : " files") + " found";
}

} // namespace

std::optional<std::vector<std::string>> SearchFolderFiles(QWidget* owner, const std::string& folder,
                                                          const std::string& extensions,
                                                          const std::string& keywords,
                                                          discovery::FinderMode mode) {
    const discovery::FoundFilesScope scope;
    discovery::CFileFinder finder(discovery::CollectFoundFile, folder.c_str(), extensions.c_str(),
                                  keywords.c_str());
    platform::WorkProgress progress;
    std::size_t folders = 0;
    // Runs on the walk's thread, where FoundFiles is being filled.
    finder.SetStopToken(progress.StopToken());
    finder.SetFolderHook([&](const std::string& path) {
        ++folders;
        progress.Report(
            {FolderCounts(folders, discovery::FoundFiles().paths.size()), path, folders, 0});
    });
    std::vector<std::string> files;
    platform::RunWithProgress(owner, "Add Folder", progress, [&] {
        finder.Search(mode);
        // What the listing could not vouch for costs a stat: off the window's
        // thread too.
        files = discovery::TakeFoundRegularFiles();
    });
    // Checked after the run has ended, so any files taken before a stop are discarded.
    if (progress.Cancelled()) {
        return std::nullopt;
    }
    return files;
}

} // namespace varnolet::ui
