#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/PathCuts.h"

namespace varnolet {

/// Appends the separator unless the path already ends in one, turns the other
/// separator into ours, and tells whether the result exists.
bool PathNormalizeFolder(std::string& path);
bool PathFolderExists(std::string_view path);
bool PathIsRegularFile(const std::string& path);

/// The folder test the search engine applies to a directory entry's
/// attribute word: true for exactly 26 words.
bool IsFolderAttributes(std::uint32_t attr);

std::string GetWindowsFolder();
std::string GetSystemFolder();
std::string GetRootFolder();
std::string GetProgramFolder();

} // namespace varnolet
