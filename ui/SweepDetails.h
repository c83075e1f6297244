#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace varnolet::convert {
struct RowReport;
}

namespace varnolet::ui {

/// What the end message of a sweep tells under its details: which rows were
/// not swept and why, and the output folder. Fed row by row as the sweep goes.
class SweepDetails final {
public:
    void AddRow(const std::string& path, const convert::RowReport& report);
    /// A row the sweep never began because it was cancelled.
    void AddUndone(const std::string& path);

    /// One line each; empty when there is nothing to tell, so the message then
    /// stays as it is.
    std::string Text(const std::string& folder) const;

private:
    std::vector<std::string> m_failed; // "path: reason"
};

} // namespace varnolet::ui
