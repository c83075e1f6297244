#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/qt/WorkProgress.h"

class QDialog;
class QWidget;

namespace varnolet::platform {

/// Runs `work` on a thread of its own and returns once it has returned,
/// passing on what it threw. The window keeps painting meanwhile. Until the
/// progress delay has passed the wait cursor shows and user input waits, as it
/// would for work done on the window's thread; then a modal progress dialog
/// titled `title` and owned by `owner` takes over: it shows `progress`, and
/// its Cancel button, Escape and its close box call progress.Cancel(). The
/// dialog stays until the work has returned.
void RunWithProgress(QWidget* owner, const std::string& title, WorkProgress& progress,
                     const std::function<void()>& work);

/// How long work runs before its progress dialog appears; about a second
/// unless a test sets it.
std::chrono::milliseconds ProgressDelay();
void SetProgressDelay(std::chrono::milliseconds delay);

/// Test seams. `shown` is called on the window's thread with each progress
/// dialog right after it appears; `reported` on the work's thread with each
/// state the work reports, before the window can see it.
struct ProgressHooks {
    std::function<void(QDialog& dialog)> shown;
    std::function<void(const ProgressState& state)> reported;
};
void SetProgressHooks(ProgressHooks hooks);

} // namespace varnolet::platform
