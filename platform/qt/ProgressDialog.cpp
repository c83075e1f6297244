/*
 * Builds and drives the modal progress window of a long command. The constructor lays out the
 * counts, the current item, the bar and Cancel, and Show copies one ProgressState into them. The
 * Cancel button, reject (Escape) and the close box all go through RequestCancel, which disables
 * the button and calls the owner's callback but never hides the dialog. Only Finish sets
 * m_bFinished and hides it, and only after that is a close event passed on to QDialog.
 */
#include "platform/qt/ProgressDialog.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/DisplayText.h"

namespace varnolet::platform {
namespace {

// Wide enough for a path of some length; longer ones are cut in the middle.
constexpr int kTextWidthInChars = 60;

// QProgressBar takes int, so larger counts are clamped: done and total both above INT_MAX show a
// full bar.
int BarValue(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

} // namespace

ProgressDialog::ProgressDialog(QWidget* owner, const QString& title, std::function<void()> onCancel)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_onCancel(std::move(onCancel)) {
    setObjectName(QStringLiteral("progressDialog"));
    setWindowTitle(title);
    // Application-modal, so no window of the program takes input while the work runs.
    setWindowModality(Qt::ApplicationModal);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("progressCounts"));
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("progressCurrent"));
    // Plain text, so a file name that looks like markup is shown as it is.
    m_current->setTextFormat(Qt::PlainText);
    // Show elides against this fixed width; a width that followed the text would never cut it.
    m_current->setFixedWidth(fontMetrics().averageCharWidth() * kTextWidthInChars);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("progressCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ProgressDialog::RequestCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_counts);
    layout->addWidget(m_current);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressDialog::Show(const ProgressState& state) {
    m_counts->setText(ToDisplay(state.counts));
    m_current->setText(m_current->fontMetrics().elidedText(ToDisplay(state.current),
                                                           Qt::ElideMiddle, m_current->width()));
    // An unknown total shows a bar that only tells that work goes on.
    m_bar->setRange(0, BarValue(state.total));
    m_bar->setValue(BarValue(state.done));
}

void ProgressDialog::Finish() {
    m_bFinished = true;
    hide();
}

void ProgressDialog::reject() {
    RequestCancel();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (m_bFinished) {
        QDialog::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window up until Finish.
    event->ignore();
    RequestCancel();
}

void ProgressDialog::RequestCancel() {
    // The button is disabled, but reject and the close box still call m_onCancel again each time.
    m_cancel->setEnabled(false);
    if (m_onCancel) {
        m_onCancel();
    }
}

} // namespace varnolet::platform
