/*
 * Draws a one-line progress report on the error stream and redraws it in place at most every 200
 * ms. Show wipes the line, then writes done/total, the elapsed time and the end of the current
 * path. Clear wipes the line and resets the throttle, so the next Show draws at once.
 */
#include "cli/Progress.h"

#include <ostream>
#include <string>

namespace varnolet::cli {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(200);
constexpr std::size_t kLongestName = 48;
constexpr char kWipeLine[] = "\r\033[K";

std::string Elapsed(std::chrono::steady_clock::duration taken) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(taken).count();
    // After 65 seconds this gives "1:05".
    const std::string tens = seconds % 60 < 10 ? "0" : "";
    return std::to_string(seconds / 60) + ":" + tens + std::to_string(seconds % 60);
}

// The end of a long path says most about it.
std::string_view Shortened(std::string_view path) {
    // Keeps the last 48 characters; Show puts "..." in front of them.
    return path.size() <= kLongestName ? path : path.substr(path.size() - kLongestName);
}

} // namespace

Progress::Progress(std::ostream& err, bool enabled, std::size_t total)
    : m_err(err), m_enabled(enabled), m_total(total), m_start(Clock::now()), m_nextShow(m_start) {}

void Progress::Show(std::size_t done, std::string_view current) {
    if (!m_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // Calls made before m_nextShow are dropped, not queued.
    if (now < m_nextShow) {
        return;
    }
    m_nextShow = now + kInterval;
    m_err << kWipeLine << done << '/' << m_total << " rows, " << Elapsed(now - m_start) << ", "
          << (current.size() > kLongestName ? "..." : "") << Shortened(current) << std::flush;
    m_shown = true;
}

void Progress::Clear() {
    if (m_shown) {
        m_err << kWipeLine << std::flush;
        m_shown = false;
        m_nextShow = Clock::now();
    }
}

} // namespace varnolet::cli
