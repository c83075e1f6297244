#pragma once

#include <functional>

#include <QDialog>

#include "platform/qt/WorkProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace varnolet::platform {

/// The dialog of a long command: the counts, the item at hand, a bar and a
/// Cancel button. Cancel, Escape and the close box ask the work to stop; the
/// dialog itself stays until Finish, so the window behind it stays blocked
/// until the work has really ended.
class ProgressDialog final : public QDialog {
public:
    ProgressDialog(QWidget* owner, const QString& title, std::function<void()> onCancel);

    void Show(const ProgressState& state);
    /// Closes the dialog for good once the work has returned.
    void Finish();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RequestCancel();

    std::function<void()> m_onCancel;
    QLabel* m_counts = nullptr;
    QLabel* m_current = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_bFinished = false;
};

} // namespace varnolet::platform
