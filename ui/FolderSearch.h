#pragma once

#include <optional>
#include <string>
#include <vector>

#include "discovery/CFileFinder.h"

class QWidget;

namespace varnolet::ui {

/// The Add Folder search: walks `folder` under the two filter texts and
/// returns the regular files found, links to one included, in walk order.
/// The walk runs off the window's thread; once it takes a while a progress
/// dialog owned by `owner` counts the folders and files and can stop it before
/// the next folder, and then nothing is returned. Throws what CFileFinder
/// throws for a bad folder or filter.
std::optional<std::vector<std::string>> SearchFolderFiles(QWidget* owner, const std::string& folder,
                                                          const std::string& extensions,
                                                          const std::string& keywords,
                                                          discovery::FinderMode mode);

} // namespace varnolet::ui
