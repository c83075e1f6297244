#include "platform/qt/MessageBox.h"

#include "platform/qt/DisplayText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace varnolet::platform {
namespace {

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon IconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Question:
        return QMessageBox::Question;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Room a title bar takes besides the caption (its icon, its buttons and their
// gaps), in lines of the title font.
constexpr int kTitleBarExtraLines = 6;

// The window manager writes the caption beside its buttons: a box only as wide
// as a short text would cut its caption down to a few letters.
void MakeRoomForCaption(QMessageBox& box) {
    QFont font = QApplication::font("QWorkspaceTitleBar");
    font.setBold(true); // title bars mostly use a bold face: the wider guess
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(box.windowTitle()) + kTitleBarExtraLines * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The layout owns the spacer.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

MessageAnswer MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                         MessageKind kind, const std::string& details) {
    if (Hook()) {
        return Hook()(ShownMessage{text, caption, kind, details});
    }
    const bool question = kind == MessageKind::Question;
    QMessageBox box(IconFor(kind), ToDisplay(caption), ToDisplay(text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    if (!details.empty()) {
        box.setDetailedText(ToDisplay(details));
    }
    MakeRoomForCaption(box);
    const int pressed = box.exec();
    if (question) {
        return pressed == QMessageBox::Yes ? IDYES : IDNO;
    }
    return IDOK;
}

} // namespace varnolet::platform
