#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varnolet::cli {

struct CollectedRows;

/// Where each row's page goes in a tree: its folder relative to its root
/// (empty, or names each ended by '/'), and the rows that lie outside their
/// root, with the reason, which fail without being read.
struct TreePlacement {
    std::vector<std::string> subfolders;
    std::unordered_map<std::size_t, std::string> faults;
};

TreePlacement PlaceRows(const CollectedRows& collected, const std::string& currentFolder);

/// `path` made absolute against `currentFolder` and cleaned by its text
/// alone: no "." steps, no doubled or trailing '/', each ".." taking its folder
/// off. No file is asked, so the same rows give the same places on any machine.
std::string CleanAbsolute(std::string_view path, std::string_view currentFolder);

} // namespace varnolet::cli
