/*
 * Tests RunWithProgress, which runs work on another thread while the window's thread keeps
 * handling events, and shows a modal progress dialog only when the work outlasts a delay.
 * test::ProgressDriver sets that delay (an hour keeps the dialog away, while its default leads to
 * one dialog), counts dialogs shown, and can pause at a given report to inspect and cancel the
 * dialog. WorkProgress carries reports from the work to the dialog and the cancel flag back to the
 * work.
 */
#include "platform/qt/BackgroundWork.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/qt/QtTestSupport.h"

namespace varnolet::platform {
namespace {

using namespace std::chrono_literals;

// Work that goes on until it is cancelled, reporting each step; gives up
// after a while so that a test that went wrong still ends.
void UntilCancelled(WorkProgress& progress) {
    // At most 199999 steps of 100 µs, about 20 s; the loop ends at the first check after Cancelled
    // turns true.
    for (std::size_t step = 1; step < 200000 && !progress.Cancelled(); ++step) {
        progress.Report({"step " + std::to_string(step), "/some/file", step, 200000});
        std::this_thread::sleep_for(100us);
    }
}

class BackgroundWorkTest : public ::testing::Test {
protected:
    // Initialized before m_owner, since a QWidget needs an existing QApplication.
    QApplication& m_app = test::EnsureApplication();
    QWidget m_owner;
};

TEST_F(BackgroundWorkTest, WorkThatEndsBeforeTheDelayShowsNoDialog) {
    test::ProgressDriver driver(std::chrono::hours(1));
    WorkProgress progress;
    bool ran = false;
    std::thread::id workThread;
    // Returns only once the work has ended, so ran can be checked right after.
    RunWithProgress(&m_owner, "Title", progress, [&] {
        ran = true;
        workThread = std::this_thread::get_id();
    });
    EXPECT_TRUE(ran);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(driver.DialogsShown(), 0);
    // No busy cursor is left set once the work is done.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Before its dialog shows, the window's thread still runs its events (paints,
// timers): work that needs one of them done ends.
TEST_F(BackgroundWorkTest, TheWindowsThreadKeepsRunningEventsMeanwhile) {
    test::ProgressDriver driver(std::chrono::hours(1));
    WorkProgress progress;
    std::atomic<bool> timerRan{false};
    // This zero-delay timer can only fire if the window's thread handles events while the work
    // runs; the work waits up to 20 s for it.
    QTimer::singleShot(0, [&] { timerRan = true; });
    RunWithProgress(&m_owner, "Title", progress, [&] {
        for (int i = 0; i < 20000 && !timerRan; ++i) {
            std::this_thread::sleep_for(1ms);
        }
    });
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(driver.DialogsShown(), 0);
}

TEST_F(BackgroundWorkTest, TheDialogShowsProgressAndEveryWayOfCancellingStopsTheWork) {
    using Cancel = std::function<void(QDialog&)>;
    const struct {
        const char* name;
        Cancel cancel;
    } ways[] = {
        {"Cancel button", [](QDialog& d) { d.findChild<QPushButton*>("progressCancel")->click(); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        test::ProgressDriver driver;
        WorkProgress progress;
        bool checked = false;
        // Runs at the third report while the dialog is up; cancelling there must set the flag at
        // once.
        driver.PauseAt(3, [&](QDialog& dialog) {
            checked = true;
            EXPECT_EQ(dialog.parentWidget(), &m_owner);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Title"));
            EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            way.cancel(dialog);
            EXPECT_TRUE(progress.Cancelled());
            // The dialog stays until the work has stopped.
            EXPECT_TRUE(dialog.isVisible());
        });
        RunWithProgress(&m_owner, "Title", progress, [&] { UntilCancelled(progress); });
        EXPECT_TRUE(checked);
        EXPECT_EQ(driver.DialogsShown(), 1);
        // Step 3 was the last report: the loop's cancel check stops it before step 4.
        EXPECT_EQ(progress.Read().done, 3u); // it stopped at the next step
        // No modal dialog is left once RunWithProgress returns.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(BackgroundWorkTest, TheDialogShowsTheCountsAndTheItemAtHand) {
    test::ProgressDriver driver;
    WorkProgress progress;
    // The dialog updates asynchronously, so the label is polled for up to 20 s until it shows the
    // first report.
    driver.PauseAt(2, [&](QDialog& dialog) {
        // The last state reported before the pause, once the dialog has caught up.
        const auto* counts = dialog.findChild<QLabel*>("progressCounts");
        EXPECT_TRUE(QTest::qWaitFor([&] { return counts->text() == "1 of 4"; }, 20000));
        EXPECT_EQ(dialog.findChild<QLabel*>("progressCurrent")->text(), "/texts/a.txt");
        EXPECT_EQ(dialog.findChild<QProgressBar*>("progressBar")->maximum(), 4);
        EXPECT_EQ(dialog.findChild<QProgressBar*>("progressBar")->value(), 1);
    });
    RunWithProgress(&m_owner, "Title", progress, [&] {
        progress.Report({"1 of 4", "/texts/a.txt", 1, 4});
        progress.Report({"2 of 4", "/texts/b.txt", 2, 4});
    });
    EXPECT_EQ(driver.DialogsShown(), 1);
}

TEST_F(BackgroundWorkTest, WhatTheWorkThrowsReachesTheCaller) {
    // A zero delay shows the dialog at once, and an hour never does; either way the exception
    // reaches the caller and the cursor and dialog are cleaned up.
    for (const auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(3600000)}) {
        SCOPED_TRACE(delay.count());
        test::ProgressDriver driver(delay);
        WorkProgress progress;
        EXPECT_THROW(RunWithProgress(&m_owner, "Title", progress,
                                     [] { throw std::runtime_error("from the work"); }),
                     std::runtime_error);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
} // namespace varnolet::platform
