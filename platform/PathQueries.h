#pragma once

#include <string>
#include <string_view>

#include "base/PathCuts.h"

namespace varnolet::platform {

/// Appends the separator unless the path already ends in one, turns the other
/// separator into ours, and tells whether the result exists.
bool PathNormalizeFolder(std::string& path);
bool PathFolderExists(std::string_view path);
bool PathIsRegularFile(const std::string& path);

/// The folder of the running executable, without a trailing separator.
std::string GetProgramFolder();

} // namespace varnolet::platform
