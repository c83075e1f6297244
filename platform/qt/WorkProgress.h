#pragma once

#include <stop_token>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace varnolet::platform {

/// How far a long command has come, as its progress dialog shows it.
struct ProgressState {
    std::string counts;    ///< the counts in words
    std::string current;   ///< the file or folder at hand
    std::size_t done = 0;  ///< steps done
    std::size_t total = 0; ///< steps in all; 0 when not known beforehand
};

/// Shared by a long command's work and the window: the work reports how far it
/// is and reads whether the user cancelled; the window reads the one and sets
/// the other. Safe from both threads.
class WorkProgress final {
public:
    /// Publishes the work's state (on the work's thread).
    void Report(ProgressState state);
    ProgressState Read() const;

    void Cancel() { m_stop.request_stop(); }
    bool Cancelled() const { return m_stop.stop_requested(); }
    /// What the work is handed to learn of a cancel, as every long job of ours is.
    std::stop_token StopToken() const { return m_stop.get_token(); }

private:
    mutable std::mutex m_mutex;
    ProgressState m_state;
    std::stop_source m_stop;
};

/// Test seam (see SetProgressHooks): called on the work's thread with each
/// state reported, before the window can read it.
void SetProgressReportHook(std::function<void(const ProgressState&)> hook);

} // namespace varnolet::platform
