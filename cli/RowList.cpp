/*
 * Keeps rows in the order they are added, with FoldedPathIndex refusing any path equal to a listed
 * one once A to Z are folded; the index names rows by position and reads their text through
 * pathAt, so m_rows must hold every row it indexes.
 */
#include "cli/RowList.h"

#include <utility>

namespace varnolet::cli {

bool RowList::Add(std::string path, std::uint32_t root) {
    const discovery::FoldedPathIndex::PathAt pathAt = [this](std::size_t row) -> std::string_view {
        return m_rows[row];
    };
    // The new row's position is m_rows.size(), which becomes valid with the push_back just after.
    if (!m_index.TryInsert(path, m_rows.size(), pathAt)) {
        return false;
    }
    m_rows.push_back(std::move(path));
    if (m_keepRoots) {
        m_roots.push_back(root);
    }
    return true;
}

// The index is cleared with the rows, since its positions would otherwise point into the emptied
// list.
std::vector<std::string> RowList::Take() {
    m_index.Clear();
    return std::exchange(m_rows, {});
}

} // namespace varnolet::cli
