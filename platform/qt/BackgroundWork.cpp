#include "platform/qt/BackgroundWork.h"

#include <atomic>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include <QEventLoop>
#include <QTimer>

#include "platform/qt/DisplayText.h"
#include "platform/qt/ProgressDialog.h"
#include "platform/qt/WaitCursor.h"

namespace varnolet::platform {
namespace {

constexpr std::chrono::milliseconds kDefaultDelay{1000};
constexpr std::chrono::milliseconds kRefresh{100};

std::chrono::milliseconds& Delay() {
    static std::chrono::milliseconds delay = kDefaultDelay;
    return delay;
}

std::function<void(QDialog&)>& ShownHook() {
    static std::function<void(QDialog&)> hook;
    return hook;
}

// The work's thread and what it leaves behind. The loop is told when the work
// has returned; the destructor waits for the thread, so nothing the work
// borrows is gone before it has finished.
class WorkThread final {
public:
    WorkThread(QEventLoop& loop, const std::function<void()>& work)
        : m_thread([this, &loop, &work] {
              try {
                  work();
              } catch (...) {
                  m_failure = std::current_exception();
              }
              m_bFinished.store(true);
              QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
          }) {}
    ~WorkThread() { Join(); }
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    bool Finished() const { return m_bFinished.load(); }
    /// Waits for the thread and passes on what the work threw.
    void Rethrow() {
        Join();
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
    }

private:
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    std::exception_ptr m_failure;
    std::atomic<bool> m_bFinished{false};
    std::thread m_thread; // last: it starts once the rest is built
};

// Until the delay has passed the command looks as it did on the window's
// thread: wait cursor, input held back (not lost), but the window repaints.
void WaitOutTheDelay(QEventLoop& loop, const WorkThread& thread) {
    if (Delay().count() <= 0) {
        return;
    }
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(Delay());
    while (!thread.Finished() && delay.isActive()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void ShowProgressUntilDone(QEventLoop& loop, const WorkThread& thread, QWidget* owner,
                           const std::string& title, WorkProgress& progress) {
    ProgressDialog dialog(owner, ToDisplay(title), [&progress] { progress.Cancel(); });
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &dialog,
                     [&dialog, &progress] { dialog.Show(progress.Read()); });
    refresh.start(kRefresh);
    dialog.Show(progress.Read());
    dialog.show();
    if (ShownHook()) {
        ShownHook()(dialog);
    }
    // The thread sets its flag before it posts the quit, so a quit that some
    // other loop swallowed is never waited for.
    while (!thread.Finished()) {
        loop.exec();
    }
    dialog.Finish();
}

} // namespace

void RunWithProgress(QWidget* owner, const std::string& title, WorkProgress& progress,
                     const std::function<void()>& work) {
    QEventLoop loop;
    WorkThread thread(loop, work);
    {
        const WaitCursor wait;
        WaitOutTheDelay(loop, thread);
    }
    if (!thread.Finished()) {
        ShowProgressUntilDone(loop, thread, owner, title, progress);
    }
    thread.Rethrow();
}

std::chrono::milliseconds ProgressDelay() {
    return Delay();
}

void SetProgressDelay(std::chrono::milliseconds delay) {
    Delay() = delay;
}

void SetProgressHooks(ProgressHooks hooks) {
    ShownHook() = std::move(hooks.shown);
    SetProgressReportHook(std::move(hooks.reported));
}

} // namespace varnolet::platform
