#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace varnolet::cli {

/// One line on a terminal, redrawn in place: the rows done of all, the time
/// taken and the file at hand. Redrawn a few times a second at most, so that a
/// fast sweep does not wait for the terminal.
class Progress {
public:
    Progress(std::ostream& err, bool enabled, std::size_t total);

    void Show(std::size_t done, std::string_view current);
    /// Wipes the line, so that other text can take its place.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& m_err;
    bool m_enabled;
    bool m_shown = false;
    std::size_t m_total;
    Clock::time_point m_start;
    Clock::time_point m_nextShow;
};

} // namespace varnolet::cli
