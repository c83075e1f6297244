#include "ui/WindowMode.h"

#include <QApplication>

#include "ui/CSweepDialog.h"
#include "ui/SweepResources.h"
#include "ui/TestSweepHook.h"

namespace varnolet::ui {

int RunWindowMode(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ties the window to the installed menu entry, so that desktops show its
    // name and icon for it (Wayland matches windows by this id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.varnolet.Varnolet"));
    InitSweepResources();
    QApplication::setWindowIcon(QIcon(SweepIconPath(IconId::App)));
    CSweepDialog dialog;
    StartTestSweepIfAsked(dialog);
    dialog.exec();
    // How the window ended makes no difference to the outcome.
    return 0;
}

} // namespace varnolet::ui
