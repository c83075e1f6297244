#include "ui/TestSweepHook.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>

#include "platform/qt/FileDialogs.h"
#include "platform/qt/MessageBox.h"
#include "ui/CSweepDialog.h"

namespace varnolet::ui {
namespace {

constexpr char kVariable[] = "VARNOLET_TEST_SWEEP";

void Report(const std::string& line) {
    std::fprintf(stderr, "varnolet: test sweep: %s\n", line.c_str());
}

platform::MessageAnswer AnswerBox(const platform::ShownMessage& message) {
    Report(message.caption + ": " + message.text);
    if (!message.details.empty()) {
        std::fprintf(stderr, "%s\n", message.details.c_str());
    }
    return message.kind == platform::MessageKind::Question ? platform::IDYES : platform::IDOK;
}

void Sweep(CSweepDialog& dialog) {
    Report("window shown on " + QGuiApplication::platformName().toStdString());
    dialog.OnAddFile();
    dialog.OnSweep();
    dialog.OnOK();
}

// Starts the sweep once the window is exposed: on Wayland only after the
// compositor has configured it, so a finished sweep shows that the window
// reached the screen.
class ExposeWatch final : public QObject {
public:
    explicit ExposeWatch(CSweepDialog& dialog) : QObject(&dialog), m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            window->removeEventFilter(this);
            // Not inside the window system's event: the sweep runs event loops
            // of its own.
            QMetaObject::invokeMethod(
                &m_dialog, [dialog = &m_dialog] { Sweep(*dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    CSweepDialog& m_dialog;
};

} // namespace

void StartTestSweepIfAsked(CSweepDialog& dialog) {
    const char* file = std::getenv(kVariable);
    if (!file || !*file) {
        return;
    }
    platform::SetFileDialogHook([path = std::string(file)](platform::FileDialogKind) {
        return platform::DialogAnswer{true, path};
    });
    platform::SetMessageBoxHook(AnswerBox);
    // Makes the window system's window now, so that its expose events can be
    // watched from the start.
    dialog.winId();
    dialog.windowHandle()->installEventFilter(new ExposeWatch(dialog));
}

} // namespace varnolet::ui
