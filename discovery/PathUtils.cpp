#include "discovery/PathUtils.h"

#include <algorithm>
#include <array>

#include "base/StringUtils.h"

namespace varnolet::discovery {
namespace {

// Folder bit with any mix of read-only (0x01), hidden (0x02), system (0x04),
// archive (0x20) and normal (0x80), less the mixes the walk has always refused.
// Any other bit, such as the reparse bit of a link, makes the entry a file.
constexpr std::array<std::uint32_t, 26> kFolderWords = {
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, // folder
    0x30, 0x31, 0x32, 0x33, 0x34, 0x36, 0x37,       // folder, archive
    0x90, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97,       // folder, normal
    0xB0, 0xB1, 0xB3, 0xB7,                         // folder, archive, normal
};

} // namespace

bool IsFolderAttributes(std::uint32_t attr) {
    return std::find(kFolderWords.begin(), kFolderWords.end(), attr) != kFolderWords.end();
}

std::string GetWindowsFolder() {
    return "/etc/";
}

std::string GetSystemFolder() {
    return "/usr/lib/";
}

// Linux has one tree, so the root that holds the configuration folder is "/".
std::string GetRootFolder() {
    return "/";
}

} // namespace varnolet::discovery
