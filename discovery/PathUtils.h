#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/PathCuts.h"
#include "platform/PathQueries.h"

namespace varnolet::discovery {

/// The folder test the search engine applies to a directory entry's
/// attribute word: true for exactly 26 words.
bool IsFolderAttributes(std::uint32_t attr);

std::string GetWindowsFolder();
std::string GetSystemFolder();
std::string GetRootFolder();

} // namespace varnolet::discovery
