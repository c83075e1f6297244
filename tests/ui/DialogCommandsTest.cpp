// The main window's commands: adding files and folders, drops, the list
// commands and the fields, driven through the real widgets.
#include "ui/CSweepDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/BeepRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/QtTestSupport.h"
#include "ui/ComboHistory.h"
#include "ui/FileListModel.h"

namespace varnolet::ui {
namespace {

// The warning text that FailedSearchWarnsAddsNothingAndKeepsHistories expects for every case, the
// missing folder included.
constexpr char kInvalidFilters[] = "The Keywords/Extensions fields contain invalid characters.";

std::string PercentEncoded(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : path) {
        // Works on the unsigned byte so that bytes above 127 shift and mask as values from 128 to
        // 255 and not as negatives.
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '.' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble is written first and the low nibble second, as the encoding
            // requires.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Each test gets a shown, active main window and a fresh file tree. The four recorders install
// their hooks on construction and remove them on destruction.
class DialogCommandsTest : public ::testing::Test {
protected:
    // The window must be active before any test sends keys or focus changes to it.
    void SetUp() override {
        test::EnsureApplication();
        m_dialog = std::make_unique<CSweepDialog>();
        m_dialog->show();
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        // A small tree: four files on top, one in a subfolder.
        for (const char* name : {"a.txt", "b.HTM", "c.doc", "noext", "sub/d.txt"}) {
            // The subfolder is made just before its one file, since WriteFile is given the full
            // path.
            if (std::string(name) == "sub/d.txt") {
                ::mkdir((m_tree / "sub").c_str(), 0755);
            }
            test::WriteFile(m_tree / name, "text");
        }
    }

    // Like Child in ClosingTest: a missing widget records a failure naming it and yields null.
    template <class T = QWidget> T* Find(const char* name) const {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    /// The rows' paths relative to the tree, sorted (the search order is the
    /// file system's own).
    std::vector<std::string> RelativeRows() const {
        std::vector<std::string> rows;
        // rfind(prefix, 0) == 0 is a starts-with test, so paths under the tree lose the prefix and
        // other paths are kept whole. Sorting makes the result independent of the file system's
        // order.
        for (const std::string& path : m_dialog->Model().Paths()) {
            rows.push_back(path.rfind(m_tree.Path(), 0) == 0 ? path.substr(m_tree.Path().size())
                                                             : path);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    /// Only the drop itself: what the window does with it comes after.
    void SendDrop(const std::vector<std::string>& paths) {
        std::string list;
        for (const std::string& path : paths) {
            list += "file://" + PercentEncoded(path) + "\r\n";
        }
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(list));
        // The drag-enter is sent synchronously and must be accepted before the drop is sent; both
        // events use the same QMimeData.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_dialog.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_dialog.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    /// A drop and what the window does with it.
    void Drop(const std::vector<std::string>& paths) {
        SendDrop(paths);
        // Flushing posted events runs whatever handling the window deferred from the drop, so the
        // list and any box are final once Drop returns.
        QCoreApplication::sendPostedEvents();
    }

    // Gives the field focus before setting its text, so that moving focus away later runs the
    // field's clean-up on leaving.
    void Type(const char* field, const std::string& text) {
        auto* combo = Find<QComboBox>(field);
        combo->setFocus(Qt::OtherFocusReason);
        combo->setEditText(QString::fromStdString(text));
    }

    // Empties the keyword and extension histories between cases that check how many history
    // entries a folder add leaves.
    void ClearHistories() {
        for (const char* name : {"cboKeywords", "cboExtensions"}) {
            Find<QComboBox>(name)->clear();
        }
    }

    // Returns the centre of the row's first cell in viewport coordinates, which is why callers
    // send mouse events to list->viewport().
    QPoint RowCentre(int row) const {
        auto* list = Find<QTableView>("lstFiles");
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    // m_tree.Path() ends in a separator, which lets RelativeRows strip it and leave names like
    // "a.txt".
    test::TempDir m_tree;
    test::MessageBoxAnswers m_boxes;
    test::FileDialogAnswers m_dialogs;
    test::ShellRecorder m_shell;
    test::BeepRecorder m_beeps;
    // Members are destroyed in reverse order, so the window goes before the recorders remove their
    // hooks, and anything it shows while closing is still caught.
    std::unique_ptr<CSweepDialog> m_dialog;
};

// Five clicks meet five queued answers: an existing file, a missing file, a folder, a duplicate
// and a cancel. Only the first adds a row, and the rejected picks raise neither a box nor a beep.
TEST_F(DialogCommandsTest, AddFileTakesOnlyExistingRegularFiles) {
    m_dialogs.Choose(m_tree / "a.txt");
    m_dialogs.Choose(m_tree / "missing.txt");
    m_dialogs.Choose(m_tree / "sub");
    m_dialogs.Choose(m_tree / "a.txt"); // already listed
    m_dialogs.Cancel();
    for (int i = 0; i < 5; ++i) {
        Find<QPushButton>("btnAddFile")->click();
    }
    EXPECT_EQ(RelativeRows(), (std::vector<std::string>{"a.txt"}));
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_TRUE(m_beeps.Beeps().empty());
    EXPECT_EQ(m_dialogs.Asked().size(), 5U);
}

TEST_F(DialogCommandsTest, AddFolderUsesFiltersAndLocalSweep) {
    struct FolderCase {
        const char* name;
        std::string extensions;
        std::string keywords;
        bool local;
        std::vector<std::string> rows;
    };
    // "-?" selects only the file without an extension, and "txt, htm" matches "b.HTM" whatever the
    // letter case.
    const FolderCase cases[] = {
        {"no filter, whole tree", "", "", false, {"a.txt", "b.HTM", "c.doc", "noext", "sub/d.txt"}},
        {"local sweep leaves the subfolder out",
         "",
         "",
         true,
         {"a.txt", "b.HTM", "c.doc", "noext"}},
        {"two extensions in any letter case",
         "txt, htm",
         "",
         false,
         {"a.txt", "b.HTM", "sub/d.txt"}},
        {"files without an extension", "-?", "", false, {"noext"}},
        {"a keyword", "", "d", false, {"sub/d.txt"}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->Model().RemoveAllRows();
        Find<QComboBox>("cboExtensions")->setEditText(QString::fromStdString(c.extensions));
        Find<QComboBox>("cboKeywords")->setEditText(QString::fromStdString(c.keywords));
        Find<QCheckBox>("chkLocal")->setChecked(c.local);
        // Drops the trailing separator, so the folder is chosen in the form without a slash. The
        // history test below uses the form with one.
        m_dialogs.Choose(m_tree.Path().substr(0, m_tree.Path().size() - 1));
        Find<QPushButton>("btnAddFolder")->click();
        EXPECT_EQ(RelativeRows(), c.rows);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
    // One information beep per folder add, and there are five cases, so five beeps.
    EXPECT_EQ(m_beeps.Beeps(),
              std::vector<platform::BeepType>(std::size(cases), platform::MB_ICONINFORMATION));
}

// Every hit still meets the regular-file rule, whether the listing vouched for
// it or it had to be tested: a link counts by what it leads to.
TEST_F(DialogCommandsTest, AddFolderTakesRegularFilesAndLinksToThemOnly) {
    // Checks what a folder add counts as a file. "to-file" counts because it leads to a regular
    // file. "to-folder" is not descended, so inner.txt appears only once, under sub. The dangling
    // link and the FIFO are left out.
    const std::string kinds = m_tree / "kinds";
    ASSERT_EQ(::mkdir(kinds.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((kinds + "/sub").c_str(), 0755), 0);
    test::WriteFile(kinds + "/plain.txt", "x");
    test::WriteFile(kinds + "/sub/inner.txt", "x");
    ASSERT_EQ(::symlink("plain.txt", (kinds + "/to-file").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (kinds + "/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (kinds + "/dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((kinds + "/pipe").c_str(), 0644), 0);
    m_dialogs.Choose(kinds);
    Find<QPushButton>("btnAddFolder")->click();
    EXPECT_EQ(RelativeRows(), (std::vector<std::string>{"kinds/plain.txt", "kinds/sub/inner.txt",
                                                        "kinds/to-file"}));
}

// Each filter goes into its own history once the add succeeds.
TEST_F(DialogCommandsTest, SuccessfulFolderAddEntersTheFiltersIntoTheirHistories) {
    Type("cboExtensions", "txt");
    Type("cboKeywords", "a");
    m_dialogs.Choose(m_tree.Path());
    Find<QPushButton>("btnAddFolder")->click();
    EXPECT_EQ(Find<QComboBox>("cboKeywords")->itemText(0), QStringLiteral("a"));
    EXPECT_EQ(Find<QComboBox>("cboExtensions")->itemText(0), QStringLiteral("txt"));
    // The same folder again adds nothing more and only beeps.
    m_dialogs.Choose(m_tree.Path());
    // The second add of the same folder adds no rows and beeps again, so two beeps in all. The
    // keyword history still holds one entry, so the repeated "a" is not entered twice.
    Find<QPushButton>("btnAddFolder")->click();
    EXPECT_EQ(RelativeRows(), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(m_beeps.Beeps().size(), 2U);
    EXPECT_EQ(Find<QComboBox>("cboKeywords")->count(), 1);
}

// A cancelled picker leaves the list, the beeps and the boxes untouched.
TEST_F(DialogCommandsTest, CancelledFolderPickerDoesNothing) {
    m_dialogs.Cancel();
    Find<QPushButton>("btnAddFolder")->click();
    EXPECT_EQ(m_dialog->Model().Count(), 0);
    EXPECT_TRUE(m_beeps.Beeps().empty());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Three bad searches, each expected to give the same warning and one information beep. Each is
// also expected to add no rows, leave both histories empty and leave no override cursor set.
TEST_F(DialogCommandsTest, FailedSearchWarnsAddsNothingAndKeepsHistories) {
    struct Failure {
        const char* name;
        std::string keywords;
        std::string extensions;
        std::string dropped;
    };
    const Failure failures[] = {
        {"asterisk in keywords, focus still there", "*", "", m_tree / "sub"},
        {"bad extension token", "", "*.txt", m_tree / "sub"},
        {"a folder that is not there", "", "", m_tree / "vanished"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        // Recorders local to the loop body start empty for each case. While they live they stand
        // in for the fixture's own hooks.
        test::MessageBoxAnswers boxes;
        test::BeepRecorder beeps;
        // Set without visiting the field, so its own clean-up has not run.
        Find<QComboBox>("cboExtensions")->setEditText(QString::fromStdString(f.extensions));
        Type("cboKeywords", f.keywords); // the focus stays in the keywords field
        // The drop alone is sent here, so the next line can check that no box has shown yet.
        SendDrop({f.dropped});
        // The program the item came from is released before the box shows.
        EXPECT_TRUE(boxes.Shown().empty());
        // Running the posted events carries out the deferred search, and that is when the warning
        // appears.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(boxes.Shown().size(), 1U);
        EXPECT_EQ(boxes.Shown()[0].text, kInvalidFilters);
        EXPECT_EQ(boxes.Shown()[0].caption, "Warning");
        EXPECT_EQ(boxes.Shown()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(beeps.Beeps(), std::vector<platform::BeepType>{platform::MB_ICONINFORMATION});
        EXPECT_EQ(m_dialog->Model().Count(), 0);
        EXPECT_EQ(Find<QComboBox>("cboKeywords")->count(), 0);
        EXPECT_EQ(Find<QComboBox>("cboExtensions")->count(), 0);
        // No override cursor may be left set after a failed search.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Only the first dropped item is used. A file is added without a beep. A folder, swept locally
// because chkLocal is set, adds the four top-level files and beeps once.
TEST_F(DialogCommandsTest, DropUsesOnlyTheFirstItem) {
    Drop({m_tree / "c.doc", m_tree / "a.txt", m_tree / "sub"});
    EXPECT_EQ(RelativeRows(), (std::vector<std::string>{"c.doc"}));
    EXPECT_TRUE(m_beeps.Beeps().empty()); // a file is added quietly

    m_dialog->Model().RemoveAllRows();
    Find<QCheckBox>("chkLocal")->setChecked(true);
    Drop({m_tree.Path(), m_tree / "a.txt"});
    EXPECT_EQ(RelativeRows(), (std::vector<std::string>{"a.txt", "b.HTM", "c.doc", "noext"}));
    EXPECT_EQ(m_beeps.Beeps().size(), 1U);
}

// The names are written as raw bytes, one holding a newline, which PercentEncoded sends as %0A.
// The model's paths are compared exactly and in drop order, not through the sorted RelativeRows.
TEST_F(DialogCommandsTest, NamesThatAreNotTextReachTheListByteForByte) {
    const std::string latin1 = m_tree / "caf\xe9.txt";
    const std::string newline = m_tree / "two\nlines.txt";
    test::WriteFile(latin1, "x");
    test::WriteFile(newline, "x");
    Drop({latin1});
    Drop({newline});
    EXPECT_EQ(m_dialog->Model().Paths(), (std::vector<std::string>{latin1, newline}));
}

// A long sweep shows its progress dialog and may be cancelled: the row at hand
// is finished, the rows after it are left undone and named in the details.
// Meanwhile nothing else starts, the window stays open and the list intact.
TEST_F(DialogCommandsTest, LongSweepShowsProgressAndCancelLeavesTheRestUndone) {
    // Output files are named after the input with ".txt" appended, and sub/d.txt gives "d.txt.txt"
    // directly in the output folder.
    const std::vector<std::string> names = {"a.txt", "b.HTM", "c.doc", "noext", "sub/d.txt"};
    struct SweepCase {
        const char* name;
        bool cancel;
        std::vector<std::string> outputs;
        std::string message;
        std::string details;
    };
    // The trailing slash lets out + name form a path, both in the details text and when clearing
    // the folder.
    const std::string out = m_tree / "out/";
    const std::string cancelled = ": not swept, the sweep was cancelled";
    // In the cancelled case the work pauses before it reports two rows done. The third row, c.doc,
    // is then finished, and only noext and sub/d.txt are named as undone.
    const SweepCase cases[] = {
        {"left to run",
         false,
         {"a.txt.txt", "b.HTM.txt", "c.doc.txt", "d.txt.txt", "noext.txt"},
         "Job done, all files were swept successfully.",
         ""},
        {"cancelled before the fourth row",
         true,
         {"a.txt.txt", "b.HTM.txt", "c.doc.txt"},
         "Job done, some files could not be swept.",
         "Output folder: " + out + "\n" + m_tree / "noext" + cancelled + "\n" +
             m_tree / "sub/d.txt" + cancelled},
    };
    ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
    for (const std::string& name : names) {
        m_dialog->AddListItem(m_tree / name);
    }
    // Captured once, so each case can check that a sweep leaves the list exactly as it was.
    const std::vector<std::string> rows = m_dialog->Model().Paths();
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The output folder is emptied so that each case's listing shows only its own sweep.
        for (const std::string& name : test::ListFolder(out)) {
            ::unlink((out + name).c_str());
        }
        test::MessageBoxAnswers boxes;
        // With the default zero delay the progress dialog appears from the start of the sweep.
        test::ProgressDriver driver;
        // Runs while the work waits. A second sweep command, a close and a drag-enter must each do
        // nothing: the enter is refused, the window stays visible and no second question is shown.
        driver.PauseAt(2, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sweep"));
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            m_dialog->OnSweep();
            m_dialog->close();
            QMimeData data;
            data.setData(QStringLiteral("text/uri-list"), "file:///tmp\r\n");
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(m_dialog.get(), &enter);
            EXPECT_FALSE(enter.isAccepted());
            EXPECT_TRUE(m_dialog->isVisible());
            EXPECT_EQ(boxes.Shown().size(), 1u); // no second question
            if (c.cancel) {
                // Escape on the progress dialog cancels the sweep.
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        });
        Find<QComboBox>("cboOutput")->setEditText(QString::fromStdString(out));
        // Answers the question asked before the sweep starts, so Shown()[0] is that question and
        // Shown()[1] is the final report.
        boxes.Queue(platform::IDYES);
        Find<QPushButton>("btnSweep")->click();

        // Exactly one progress dialog is expected, even with the extra sweep command made while
        // paused.
        EXPECT_EQ(driver.DialogsShown(), 1);
        EXPECT_EQ(test::ListFolder(out), c.outputs);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text, c.message);
        EXPECT_EQ(boxes.Shown()[1].details, c.details);
        EXPECT_EQ(m_dialog->Model().Paths(), rows);
        EXPECT_TRUE(m_dialog->isVisible());
    }
}

// Whatever a sweep throws ends at the command: the user is told, the row at
// hand leaves no page, and the window goes on.
TEST_F(DialogCommandsTest, AnExceptionInASweepIsToldAndLeavesNothingHalfDone) {
    const std::string out = m_tree / "out/";
    ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
    m_dialog->AddListItem(m_tree / "a.txt");
    m_dialog->AddListItem(m_tree / "b.HTM");
    m_dialog->AddListItem(m_tree / "c.doc");
    // The hook throws when the first finished row is reported, so a.txt has its page and the
    // exception stops the sweep while b.HTM is at hand.
    platform::SetProgressReportHook([](const platform::ProgressState& state) {
        if (state.done == 1) {
            throw std::runtime_error("out of memory");
        }
    });
    test::MessageBoxAnswers boxes;
    Find<QComboBox>("cboOutput")->setEditText(QString::fromStdString(out));
    boxes.Queue(platform::IDYES);
    Find<QPushButton>("btnSweep")->click();
    // Reset straight after the click so the throwing hook does not stay installed past this test.
    platform::SetProgressReportHook({});

    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, "Job done, some files could not be swept.");
    EXPECT_EQ(boxes.Shown()[1].caption, "Warning");
    EXPECT_EQ(boxes.Shown()[1].details, "The sweep stopped: out of memory");
    // Only the row finished before the throw has an output file, so the row at hand left no
    // partial page.
    EXPECT_EQ(test::ListFolder(out), std::vector<std::string>{"a.txt.txt"});
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->Model().Paths().size(), 3u);
}

// A long folder add shows its progress dialog; cancelled, it adds nothing and
// leaves the histories as they were.
TEST_F(DialogCommandsTest, LongFolderAddShowsProgressAndCancelAddsNothing) {
    // historyEntries is the count expected in each filter history: one after a finished add, none
    // after a cancelled one.
    struct AddCase {
        const char* name;
        bool cancel;
        std::vector<std::string> rows;
        int historyEntries;
    };
    const AddCase cases[] = {
        {"left to run", false, {"a.txt", "sub/d.txt"}, 1},
        {"cancelled before the subfolder", true, {}, 0},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->Model().RemoveAllRows();
        ClearHistories();
        Find<QComboBox>("cboExtensions")->setEditText(QStringLiteral("txt"));
        Find<QComboBox>("cboKeywords")->setEditText(QStringLiteral("-all"));
        test::ProgressDriver driver;
        // Runs on the first progress dialog while the work waits to report two done.
        driver.PauseAt(2, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Folder"));
            // The start folder has been reported, its listing not yet.
            const auto* counts = dialog.findChild<QLabel*>("progressCounts");
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return counts->text() == "1 folder searched, 0 files found"; }, 20000));
            if (c.cancel) {
                // Pressing the dialog's own Cancel button is expected to discard everything found
                // so far.
                dialog.findChild<QPushButton*>("progressCancel")->click();
            }
        });
        m_dialogs.Choose(m_tree.Path());
        Find<QPushButton>("btnAddFolder")->click();

        EXPECT_EQ(driver.DialogsShown(), 1);
        EXPECT_EQ(RelativeRows(), c.rows);
        EXPECT_EQ(Find<QComboBox>("cboKeywords")->count(), c.historyEntries);
        EXPECT_EQ(Find<QComboBox>("cboExtensions")->count(), c.historyEntries);
        EXPECT_TRUE(m_boxes.Shown().empty());
    }
}

// F11 removes the selected rows, and a left double-click removes the row clicked on. Neither asks
// first.
TEST_F(DialogCommandsTest, RemoveItemByKeyAndDoubleClick) {
    for (const char* name : {"a.txt", "b.HTM", "c.doc"}) {
        m_dialog->AddListItem(m_tree / name);
    }
    auto* list = Find<QTableView>("lstFiles");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F11); // nothing selected: nothing happens
    EXPECT_EQ(m_dialog->Model().Count(), 3);

    // Row 1 is b.HTM, the second row added. After it is removed, no row is left selected.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(RelativeRows(), (std::vector<std::string>{"a.txt", "c.doc"}));
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(m_boxes.Shown().empty());

    list->selectRow(0);
    QTest::keyClick(list, Qt::Key_F11);
    EXPECT_EQ(RelativeRows(), (std::vector<std::string>{"c.doc"}));
}

// Remove All asks even with an empty list. The recorder's default answer to a question is No. The
// explicit IDNO keeps both rows, and IDYES clears them.
TEST_F(DialogCommandsTest, RemoveAllAsksEvenWhenEmpty) {
    Find<QPushButton>("btnRemoveAll")->click();
    ASSERT_EQ(m_boxes.Shown().size(), 1U);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Remove all items?");
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Question");
    EXPECT_EQ(m_boxes.Shown()[0].kind, platform::MessageKind::Question);

    m_dialog->AddListItem(m_tree / "a.txt");
    m_dialog->AddListItem(m_tree / "b.HTM");
    m_boxes.Queue(platform::IDNO);
    Find<QPushButton>("btnRemoveAll")->click();
    EXPECT_EQ(m_dialog->Model().Count(), 2);
    m_boxes.Queue(platform::IDYES);
    Find<QPushButton>("btnRemoveAll")->click();
    EXPECT_EQ(m_dialog->Model().Count(), 0);
}

// A right double-click asks the shell to explore the row's folder, given with a trailing slash,
// and removes nothing.
TEST_F(DialogCommandsTest, RightDoubleClickExploresTheRowsFolder) {
    m_dialog->AddListItem(m_tree / "a.txt");
    m_dialog->AddListItem(m_tree / "sub/d.txt");
    auto* list = Find<QTableView>("lstFiles");
    QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, RowCentre(1));
    ASSERT_EQ(m_shell.Requests().size(), 1U);
    EXPECT_EQ(m_shell.Requests()[0].first, platform::ShellVerb::Explore);
    EXPECT_EQ(m_shell.Requests()[0].second, m_tree / "sub/");
    EXPECT_EQ(m_dialog->Model().Count(), 2); // nothing removed

    // After the subfolder is deleted, the same double-click must send no shell request at all.
    test::WriteFile(m_tree / "sub/d.txt", "");
    ::remove((m_tree / "sub/d.txt").c_str());
    ::rmdir((m_tree / "sub").c_str());
    QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, RowCentre(1));
    EXPECT_EQ(m_shell.Requests().size(), 1U); // the folder is gone: no request
}

// Keyword clean-up drops empty tokens and repeats but keeps "Alpha" and "alpha" apart. The
// expected result places upper case first.
TEST_F(DialogCommandsTest, LeavingTheFilterFieldsCleansThemUp) {
    Type("cboKeywords", "beta, Alpha,,alpha , beta");
    Find("cboOutput")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Find<QComboBox>("cboKeywords")->currentText(), QStringLiteral("Alpha, alpha, beta"));

    Type("cboExtensions", "TXT, .htm, -?, *.doc, txt");
    Find("cboOutput")->setFocus(Qt::TabFocusReason);
    // Extension clean-up merges "TXT" with "txt" and drops "*.doc". "-?" is expected first, then
    // ".htm", then "txt".
    EXPECT_EQ(Find<QComboBox>("cboExtensions")->currentText(), QStringLiteral("-?, .htm, txt"));

    // 10,000 characters in a field are cleaned up like any other text.
    Type("cboKeywords", std::string(10000, 'k') + ":" + std::string(10, 'x'));
    // 10000 'k' + ':' + 10 'x' is 10011 characters, and the expected length is the same, so the
    // long text is kept whole.
    Find("cboOutput")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Find<QComboBox>("cboKeywords")->currentText().size(), 10011);
}

TEST_F(DialogCommandsTest, ClearButtonsEmptyHistoryAndText) {
    const char* pairs[][2] = {{"cboOutput", "btnClearOutput"},
                              {"cboTemplate", "btnClearTemplate"},
                              {"cboKeywords", "btnClearKeywords"},
                              {"cboExtensions", "btnClearExtensions"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        auto* combo = Find<QComboBox>(pair[0]);
        // Fills two history entries, so the clear button is shown to empty a history and not only
        // the text.
        AddComboHistory(combo, "one", 0);
        AddComboHistory(combo, "two", 0);
        combo->setEditText(QStringLiteral("typed"));
        Find<QPushButton>(pair[1])->click();
        EXPECT_EQ(combo->count(), 0);
        EXPECT_TRUE(combo->currentText().isEmpty());
        EXPECT_TRUE(m_boxes.Shown().empty());
    }
}

// Browsing sets only the field's text and never adds a history entry. A cancel keeps the last
// text.
TEST_F(DialogCommandsTest, BrowseFillsTheTextButNotTheHistory) {
    m_dialogs.Choose(m_tree / "sub");
    m_dialogs.Choose("/");
    m_dialogs.Cancel();
    auto* output = Find<QComboBox>("cboOutput");
    Find<QPushButton>("btnBrowseOutput")->click();
    // A chosen folder gains a trailing slash ("sub" becomes "sub/"), while "/" stays as it is.
    EXPECT_EQ(output->currentText().toStdString(), m_tree / "sub/");
    Find<QPushButton>("btnBrowseOutput")->click();
    EXPECT_EQ(output->currentText(), QStringLiteral("/"));
    Find<QPushButton>("btnBrowseOutput")->click(); // cancelled: unchanged
    EXPECT_EQ(output->currentText(), QStringLiteral("/"));
    EXPECT_EQ(output->count(), 0);

    // The template browse takes a file path and keeps it exactly as chosen, with no slash added.
    m_dialogs.Choose(m_tree / "a.txt");
    Find<QPushButton>("btnBrowseTemplate")->click();
    EXPECT_EQ(Find<QComboBox>("cboTemplate")->currentText().toStdString(), m_tree / "a.txt");
    EXPECT_EQ(Find<QComboBox>("cboTemplate")->count(), 0);
}

} // namespace
} // namespace varnolet::ui
