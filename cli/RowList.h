#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "discovery/FoldedPathIndex.h"

namespace varnolet::cli {

/// The rows of a run in the order they were named, each path once: a path
/// equal to a listed one once A to Z are folded is dropped, as the window's
/// list drops it.
class RowList {
public:
    /// False when the path is already listed. `root` is the folder the row
    /// counts from in a tree of pages, when the list keeps roots.
    bool Add(std::string path, std::uint32_t root = 0);

    /// Makes Add keep each row's root.
    void KeepRoots() { m_keepRoots = true; }

    const std::vector<std::string>& Rows() const { return m_rows; }
    std::vector<std::string> Take();
    /// Each row's root, when kept.
    std::vector<std::uint32_t> TakeRoots() { return std::exchange(m_roots, {}); }

private:
    std::vector<std::string> m_rows;
    std::vector<std::uint32_t> m_roots;
    bool m_keepRoots = false;
    discovery::FoldedPathIndex m_index;
};

} // namespace varnolet::cli
