#pragma once

#include <string>
#include <vector>

#include "discovery/FoldedPathIndex.h"

namespace varnolet::cli {

/// The rows of a run in the order they were named, each path once: a path
/// equal to a listed one once A to Z are folded is dropped, as the window's
/// list drops it.
class RowList {
public:
    /// False when the path is already listed.
    bool Add(std::string path);

    const std::vector<std::string>& Rows() const { return m_rows; }
    std::vector<std::string> Take();

private:
    std::vector<std::string> m_rows;
    FoldedPathIndex m_index;
};

} // namespace varnolet::cli
