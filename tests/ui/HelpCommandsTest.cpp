/*
 * Tests the Help commands: opening the manual through the shell and showing the About box. A
 * fixture hook records each message box and answers OK, and some cases replace the system shell
 * with a hook, so they can check which path was opened and what was reported. The About test
 * inspects the modal box from a zero-delay timer, then closes it by Enter, Escape or its OK
 * button, with a watchdog timer against a hang. Other cases check the error box's width against
 * its caption and that the About picture is drawn.
 */
#include "ui/HelpCommands.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "discovery/PathUtils.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Shell.h"
#include "ui/CAboutDialog.h"
#include "tests/support/qt/QtTestSupport.h"

namespace varnolet::ui {
namespace {

using platform::MessageKind;

class HelpCommandsTest : public ::testing::Test {
protected:
    // Every message box is recorded and answered with IDOK, so no test blocks on a real box.
    HelpCommandsTest() {
        platform::SetMessageBoxHook([this](const platform::ShownMessage& m) {
            m_shown.push_back(m);
            return platform::IDOK;
        });
    }
    // Both hooks are reset, so a hook that captures this fixture never outlives it, and the next
    // test starts with the real box and shell.
    ~HelpCommandsTest() override {
        platform::SetMessageBoxHook({});
        platform::SetShellHook({});
    }

    // Declared before m_owner, so the application exists before any widget is built.
    QApplication& m_app = test::EnsureApplication();
    QWidget m_owner;
    std::vector<platform::ShownMessage> m_shown;
};

TEST_F(HelpCommandsTest, OpensTheManualBesideTheProgramOrSaysThereIsNone) {
    const struct {
        const char* name;
        bool shellAccepts;
        std::size_t messages;
    } cases[] = {{"viewer starts", true, 0}, {"shell refuses", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_shown.clear();
        std::vector<std::string> opened;
        // The hook checks that the verb is Open and returns the case's verdict.
        platform::SetShellHook([&](platform::ShellVerb verb, const std::string& path) {
            EXPECT_EQ(verb, platform::ShellVerb::Open);
            opened.push_back(path);
            return c.shellAccepts;
        });
        OpenManual(&m_owner);

        // Exactly one open is tried, for Manual.html in the program folder.
        EXPECT_EQ(opened, std::vector<std::string>{platform::GetProgramFolder() + "/Manual.html"});
        ASSERT_EQ(m_shown.size(), c.messages);
        // A refused open gives one error box with this text and caption; an accepted one gives
        // none.
        if (c.messages) {
            EXPECT_EQ(m_shown[0].text, "No help is available!");
            EXPECT_EQ(m_shown[0].caption, "Help Is Not Installed");
            EXPECT_EQ(m_shown[0].kind, MessageKind::Error);
        }
    }
}

TEST_F(HelpCommandsTest, MissingManualIsReportedOncePerRequest) {
    // No Manual.html stands beside the test program, and the real shell
    // refuses to open a file that does not exist.
    OpenManual(&m_owner);
    // No shell hook is set here, so the real shell is used; two requests give two messages, one
    // each.
    OpenManual(&m_owner);
    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(m_shown[1].text, "No help is available!");
}

TEST_F(HelpCommandsTest, AboutBoxShowsThePictureAndClosesEveryWay) {
    using Close = void (*)(QDialog*);
    const struct {
        const char* name;
        Close close;
    } ways[] = {
        {"Enter", [](QDialog* box) { QTest::keyClick(box->focusWidget(), Qt::Key_Return); }},
        {"Escape", [](QDialog* box) { QTest::keyClick(box->focusWidget(), Qt::Key_Escape); }},
        {"OK button",
         [](QDialog* box) {
             QTest::mouseClick(box->findChild<QPushButton*>("aboutOk"), Qt::LeftButton);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        bool seen = false;
        bool forced = false;
        // The zero-delay timer fires inside the modal loop that ShowAbout enters, so the lambda
        // sees the open box and closes it; if no box opened, seen stays false.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), "About Varnolet");
            const auto* picture = box->findChild<QLabel*>("aboutPicture");
            ASSERT_NE(picture, nullptr);
            // The pixmap must be 300 by 250, and its label at least as large as its size hint, so
            // neither is clipped.
            EXPECT_EQ(picture->pixmap().size(), QSize(300, 250));
            // The whole picture and its frame fit, and so does the box.
            EXPECT_GE(picture->width(), picture->sizeHint().width());
            EXPECT_GE(picture->height(), picture->sizeHint().height());
            EXPECT_TRUE(box->rect().contains(picture->geometry()));
            const auto* separator = box->findChild<QFrame*>("aboutSeparator");
            ASSERT_NE(separator, nullptr);
            const auto* ok = box->findChild<QPushButton*>("aboutOk");
            // From top to bottom come the picture, the separator and the OK button, each ending
            // above where the next begins.
            EXPECT_LT(picture->geometry().bottom(), separator->geometry().top());
            EXPECT_LT(separator->geometry().bottom(), ok->geometry().top());
            EXPECT_TRUE(box->rect().contains(ok->geometry()));
            way.close(box);
        });
        // A box that ignores its keys would hang the test: close it by force and fail.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If a box is still open after 5000 ms, it is rejected and forced is set, so the case
        // fails instead of hanging.
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                forced = true;
                box->done(QDialog::Rejected);
            }
        });
        watchdog.start(5000);
        ShowAbout(&m_owner);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(forced);
    }
}

// The box is wide enough for the window manager to write its caption whole
// beside the title bar's buttons, in a bold title font.
TEST_F(HelpCommandsTest, TheHelpBoxIsWideEnoughForItsCaption) {
    // Clearing the message hook shows a real box whose actual width can be measured; the shell
    // hook refuses, so the error box appears.
    platform::SetMessageBoxHook({});
    platform::SetShellHook([](platform::ShellVerb, const std::string&) { return false; });
    int width = 0;
    QString title;
    // Reads the width and title from the live modal box, then closes it so OpenManual returns.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            width = box->width();
            title = box->windowTitle();
            box->close();
        }
    });
    OpenManual(&m_owner);
    ASSERT_EQ(title, QStringLiteral("Help Is Not Installed"));
    QFont font = QApplication::font("QWorkspaceTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The title's advance plus four line heights of the bold font; e.g. a 200-pixel title in a
    // font 15 pixels high needs a box at least 260 pixels wide.
    EXPECT_GE(width, metrics.horizontalAdvance(title) + 4 * metrics.height());
}

TEST(AboutPictureTest, IsDrawnNotBlank) {
    test::EnsureApplication();
    const QImage image = CAboutDialog::Picture().toImage();
    ASSERT_EQ(image.size(), QSize(300, 250));
    // Two pixels in the same column at different heights must differ, which a blank, uniform image
    // would fail.
    EXPECT_NE(image.pixel(150, 10), image.pixel(150, 110)); // the resource was found and drawn
}

} // namespace
} // namespace varnolet::ui
