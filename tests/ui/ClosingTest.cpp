/*
 * Checks that every way of closing the main window saves its fields, and that a window built
 * afterwards shows the same fields again. For each entry of kWays it points XDG_CONFIG_HOME at a
 * new temporary folder, then shows and activates a window, fills its fields and closes it that
 * way. It then destroys that window, builds a second one in the same folder and compares its
 * fields with what was entered. A message-box hook turns any box shown meanwhile into a failure.
 */
#include "ui/CSweepDialog.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/qt/MessageBox.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/QtTestSupport.h"

namespace varnolet::ui {
namespace {

using Entries = std::vector<QString>;

// Copies the item texts in index order, so a comparison checks the order of the history as well as
// its entries.
Entries EntriesOf(const QComboBox* combo) {
    Entries entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries.push_back(combo->itemText(i));
    }
    return entries;
}

// A missing child records a nonfatal failure that carries its name, and null is returned.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Only chkSpaces and chkLocal are checked, so ExpectFieldsRestored can tell a saved unchecked box
// (chkNumeric, chkPre) from a saved checked one.
void SetUpFields(CSweepDialog& dialog) {
    auto* output = Child<QComboBox>(dialog, "cboOutput");
    output->addItem("/web/");
    output->addItem("/out/");
    output->setCurrentIndex(0);
    Child<QComboBox>(dialog, "cboTemplate")->addItem("/t/page.html");
    Child<QComboBox>(dialog, "cboKeywords")->addItem("alpha, beta");
    Child<QComboBox>(dialog, "cboExtensions")->addItem("txt");
    Child<QCheckBox>(dialog, "chkSpaces")->setChecked(true);
    Child<QCheckBox>(dialog, "chkLocal")->setChecked(true);
}

// "/web/" must come back both as the current text and ahead of "/out/", so order and selection are
// both kept across the restart.
void ExpectFieldsRestored(CSweepDialog& dialog) {
    EXPECT_EQ(EntriesOf(Child<QComboBox>(dialog, "cboOutput")), (Entries{"/web/", "/out/"}));
    EXPECT_EQ(Child<QComboBox>(dialog, "cboOutput")->currentText(), "/web/");
    EXPECT_EQ(EntriesOf(Child<QComboBox>(dialog, "cboTemplate")), Entries{"/t/page.html"});
    EXPECT_EQ(EntriesOf(Child<QComboBox>(dialog, "cboKeywords")), Entries{"alpha, beta"});
    EXPECT_EQ(EntriesOf(Child<QComboBox>(dialog, "cboExtensions")), Entries{"txt"});
    EXPECT_TRUE(Child<QCheckBox>(dialog, "chkSpaces")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "chkNumeric")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "chkPre")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "chkLocal")->isChecked());
}

using CloseWay = void (*)(CSweepDialog&);

// Each entry pairs a close action with a name, which SCOPED_TRACE attaches to any failure inside
// that iteration.
const struct {
    const char* name;
    CloseWay close;
} kWays[] = {
    {"File > Exit", [](CSweepDialog& d) { Child<QAction>(d, "actExit")->trigger(); }},
    {"Ctrl+Q", [](CSweepDialog& d) { QTest::keyClick(&d, Qt::Key_Q, Qt::ControlModifier); }},
    {"Escape", [](CSweepDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
    {"Enter in a field",
     [](CSweepDialog& d) {
         // Return is sent to the combo's own line edit, so the key starts from inside an editable
         // field and not from the dialog.
         QTest::keyClick(Child<QComboBox>(d, "cboOutput")->lineEdit(), Qt::Key_Return);
     }},
    {"close box", [](CSweepDialog& d) { d.close(); }},
    {"Exit button",
     [](CSweepDialog& d) { QTest::mouseClick(Child<QPushButton>(d, "btnExit"), Qt::LeftButton); }},
};

TEST(ClosingTest, EveryWayOfClosingSavesAndARestartShowsTheSame) {
    test::EnsureApplication();
    // Installed once for the whole loop; answering IDNO means a question, if one appeared, would
    // be declined as well as reported.
    platform::SetMessageBoxHook([](const platform::ShownMessage& m) {
        ADD_FAILURE() << "unexpected message: " << m.text;
        return platform::IDNO;
    });
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        // Each way gets an empty settings folder, so the second window can only read what the
        // first one saved in this iteration.
        test::TempDir config; // a fresh hive for each way
        ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        {
            // The block ends the first window's life before the second is built, so anything saved
            // on destruction is written by then.
            CSweepDialog first;
            first.show();
            first.activateWindow();
            // Key clicks only reach an active window, so the closing ways that use keys depend on
            // this wait.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
            SetUpFields(first);
            way.close(first);
            EXPECT_FALSE(first.isVisible());
        }
        // The second window is never shown: the test expects its fields restored by construction
        // alone.
        CSweepDialog second;
        ExpectFieldsRestored(second);
    }
    platform::SetMessageBoxHook({});
}

} // namespace
} // namespace varnolet::ui
