/*
 * Stores a long command's latest progress state under a mutex, with an optional test hook that
 * sees each report.
 */
#include "platform/qt/WorkProgress.h"

#include <utility>

namespace varnolet::platform {
namespace {

std::function<void(const ProgressState&)>& ReportHook() {
    static std::function<void(const ProgressState&)> hook;
    return hook;
}

} // namespace

void SetProgressReportHook(std::function<void(const ProgressState&)> hook) {
    ReportHook() = std::move(hook);
}

void WorkProgress::Report(ProgressState state) {
    // The hook runs outside the lock and before the store, so the window cannot yet read that
    // state.
    if (ReportHook()) {
        ReportHook()(state);
    }
    const std::lock_guard lock(m_mutex);
    m_state = std::move(state);
}

ProgressState WorkProgress::Read() const {
    const std::lock_guard lock(m_mutex);
    return m_state;
}

} // namespace varnolet::platform
