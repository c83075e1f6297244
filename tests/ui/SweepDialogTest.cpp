// The main window as the user meets it: its controls, keys, focus and closing.
#include "ui/CSweepDialog.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

#include "tests/support/BeepRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/QtTestSupport.h"
#include "ui/ComboHistory.h"
#include "ui/FileListModel.h"

namespace varnolet::ui {
namespace {

// Each test starts with one shown, active dialog; a test may call Open again to get a fresh
// window, which is how the closing tests check what a new window restores.
class SweepDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        // Runs before Open because Qt widgets need an application object before any of them is
        // built.
        test::EnsureApplication();
        Open();
    }

    /// A new window with fresh recorders.
    void Open() {
        // The old window is destroyed before the new one is made, so two dialogs never exist at
        // once. The three optional recorders are then re-created with emplace so each window's
        // record starts empty; m_beeps is not renewed.
        m_dialog.reset();
        m_boxes.emplace();
        m_dialogs.emplace();
        m_shell.emplace();
        m_dialog = std::make_unique<CSweepDialog>();
        m_dialog->show();
        m_dialog->activateWindow();
        // A fatal assertion inside this void helper returns only from Open, not from the calling
        // test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    // findChild also filters by type, so a wrong T gives nullptr just as a missing name does; the
    // failure is reported with the name and is non-fatal, and the caller still receives the
    // nullptr.
    template <class T = QWidget> T* Find(const char* name) const {
        T* widget = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    /// The named control that holds the focus (a combo box's line edit counts
    /// as its combo box).
    std::string FocusName() const {
        // Walks from the focus widget up through its parents to the first with a non-empty name,
        // skipping the spin box editor's internal name; focus in a combo box's unnamed line edit
        // thus reports the combo. It returns an empty string when nothing on the chain is named.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() &&
                w->objectName() != QLatin1String("qt_spinbox_lineedit")) {
                return w->objectName().toStdString();
            }
        }
        return {};
    }

    /// Puts the focus on a control and presses a key there.
    void PressIn(const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = Find(name);
        target->setFocus(Qt::OtherFocusReason);
        // The key goes to whatever ends up with the focus, not to the target itself, because an
        // editable combo box hands its focus to its line edit.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Optional so that Open can rebuild them for every new window.
    std::optional<test::MessageBoxAnswers> m_boxes;
    std::optional<test::FileDialogAnswers> m_dialogs;
    std::optional<test::ShellRecorder> m_shell;
    test::BeepRecorder m_beeps;
    std::unique_ptr<CSweepDialog> m_dialog;
};

TEST_F(SweepDialogTest, CaptionFontAndFixedSizeFromDialogUnits) {
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Varnolet v1.0.65"));
    EXPECT_EQ(QFontInfo(m_dialog->font()).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize());
    EXPECT_FALSE(m_dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(m_dialog->windowIcon().isNull());

    const QFontMetrics metrics(m_dialog->font());
    // Converts dialog units with rounding to the nearest pixel: with an average character width of
    // 8, unitsX(399) is (3192 + 2) / 4 = 798; with a height of 16, unitsY(309) is (4944 + 4) / 8 =
    // 618.
    const auto unitsX = [&](int units) { return (units * metrics.averageCharWidth() + 2) / 4; };
    const auto unitsY = [&](int units) { return (units * metrics.height() + 4) / 8; };
    // The top row (40 units) may grow to hold the option boxes whole; both of
    // its frames grow alike and everything below moves down by as much.
    const int grown = Find("grpOptions")->height() - unitsY(40);
    EXPECT_GE(grown, 0);
    EXPECT_EQ(Find("grpSweepOptions")->height(), Find("grpOptions")->height());
    // The template's 309 units cover only the area below the menu bar, so the bar's height is
    // taken off first.
    const int menu = Find<QMenuBar>("menuBar")->height();
    EXPECT_EQ(m_dialog->width(), unitsX(399));
    EXPECT_EQ(m_dialog->height() - menu, unitsY(309) + grown);
    // The list: 8, 48, 339 x 202 units below the menu bar.
    const QRect list = Find("lstFiles")->geometry();
    EXPECT_EQ(list.x(), unitsX(8));
    EXPECT_EQ(list.y(), unitsY(48) + grown);
    // QRect::right() is x + width - 1, so adding one gives the right edge; 347 is 8 + 339, and 250
    // is 48 + 202.
    EXPECT_EQ(list.right() + 1, unitsX(347));
    EXPECT_EQ(list.bottom() + 1, unitsY(250) + grown);
}

// Each check box gets at least the room its contents ask for, and every point
// of its contents belongs to it alone.
TEST_F(SweepDialogTest, CheckBoxesShowWhole) {
    const QFontMetrics metrics(m_dialog->font());
    for (const char* name : {"chkSpaces", "chkNumeric", "chkPre", "chkLocal"}) {
        SCOPED_TRACE(name);
        auto* box = Find<QCheckBox>(name);
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_GE(box->height(), box->sizeHint().height());

        // Its contents: the indicator and one line of text.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QWidget* parent = box->parentWidget();
        for (const QRect& part :
             {indicator, QRect(indicator.right() + 1, (box->height() - metrics.height()) / 2,
                               box->width() - indicator.right() - 1, metrics.height())}) {
            // Every row of each part is sampled at its left, centre and right columns; childAt
            // must return the box itself, so no sibling covers any of those points. The ASSERT
            // ends the whole test at the first covered point.
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (const int x : {part.left(), part.center().x(), part.right()}) {
                    ASSERT_EQ(parent->childAt(box->mapToParent(QPoint(x, y))), box)
                        << x << "," << y;
                }
            }
        }
    }

    // The three option boxes, each at that height, share no pixel: they keep
    // their order and the template's left edge inside their frame.
    const auto unitsX = [&](int units) { return (units * metrics.averageCharWidth() + 2) / 4; };
    const auto unitsY = [&](int units) { return (units * metrics.height() + 4) / 8; };
    // Formats a rectangle as "x,y wxh" for the failure messages.
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    };
    const auto* frame = Find<QGroupBox>("grpOptions");
    const QRect inside = frame->contentsRect().translated(frame->pos());
    const char* column[] = {"chkSpaces", "chkNumeric", "chkPre"};
    // Each box must start at x = unitsX(276), lie inside the frame's contents, and have every
    // earlier box's bottom above its own top, so the order is kept and none overlap.
    for (std::size_t i = 0; i < std::size(column); ++i) {
        SCOPED_TRACE(column[i]);
        const QRect place = Find(column[i])->geometry();
        EXPECT_EQ(place.left(), unitsX(276));
        EXPECT_TRUE(inside.contains(place)) << text(place) << " outside " << text(inside);
        for (std::size_t j = 0; j < i; ++j) {
            const QRect above = Find(column[j])->geometry();
            EXPECT_LT(above.bottom(), place.top())
                << column[j] << " at " << text(above) << ", this at " << text(place);
        }
    }

    // The Local box keeps its row, moved down by what the top row grew.
    const int grown = frame->height() - unitsY(40);
    const QRect local = Find("chkLocal")->geometry();
    // Both sides are doubled to stay in integers. With a height of 16 and nothing grown,
    // unitsY(292) = 584 and unitsY(302) = 604, giving 1188; a box from 586 to 601 gives 586 + 601
    // + 1 = 1188. The tolerance of 4 allows 2 pixels either way.
    const int rowCentre2 = unitsY(292) + unitsY(302) + 2 * grown; // twice the centre
    EXPECT_LE(std::abs(local.top() + local.bottom() + 1 - rowCentre2), 4);
}

TEST_F(SweepDialogTest, CaptionsOfTheControls) {
    struct Caption {
        const char* name;
        const char* text;
    };
    // Texts are compared raw: a single "&" marks the mnemonic and "&&" shows one literal
    // ampersand, so "&&nbsp;" is displayed as "&nbsp;".
    const Caption buttons[] = {
        {"btnBrowseOutput", "&Browse (F5)"},
        {"btnBrowseTemplate", "B&rowse (F6)"},
        {"btnClearOutput", "X"},
        {"btnClearTemplate", "X"},
        {"btnClearKeywords", "X"},
        {"btnClearExtensions", "X"},
    };
    for (const Caption& c : buttons) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find<QPushButton>(c.name)->text(), QString::fromLatin1(c.text));
    }
    const Caption boxes[] = {
        {"chkSpaces", "Preserve &Spaces (&&nbsp;)"},
        {"chkNumeric", "Use &Numeric Values (&&#?;)"},
        {"chkPre", "Preserve Layout with <&PRE>"},
        {"chkLocal", "&Local sweep. Sweep only the files found in the selected folder and "
                     "ignore all/any subfolders"},
    };
    for (const Caption& c : boxes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find<QCheckBox>(c.name)->text(), QString::fromLatin1(c.text));
    }
    const Caption labels[] = {{"lblOutput", "Output --->"},
                              {"lblTemplate", "Template ->"},
                              {"lblKeywords", "Keywords --->"},
                              {"lblExtensions", "Extensions ->"}};
    for (const Caption& c : labels) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find<QLabel>(c.name)->text(), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(Find<QGroupBox>("grpSweepOptions")->title(), QStringLiteral("Sweep Options"));
    EXPECT_EQ(Find<QGroupBox>("grpFolderOptions")->title(), QStringLiteral("Folder Options"));
    // The six icon buttons are checked for an icon at 32 by 32 rather than for a caption.
    for (const char* name :
         {"btnAddFile", "btnAddFolder", "btnRemoveItem", "btnRemoveAll", "btnSweep", "btnExit"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Find<QPushButton>(name)->icon().isNull());
        EXPECT_EQ(Find<QPushButton>(name)->iconSize(), QSize(32, 32));
    }
}

TEST_F(SweepDialogTest, MenuItems) {
    // Collects the top-level menus and their items in order, writing each separator as "-". The
    // text after the tab only shows the key; the keys themselves come from the window's
    // accelerators.
    QStringList texts;
    for (QAction* menu : Find<QMenuBar>("menuBar")->actions()) {
        texts << menu->text();
        for (QAction* item : menu->menu()->actions()) {
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
    }
    EXPECT_EQ(texts, (QStringList{"&File", "E&xit\tCtrl+Q", "&Task", "&Sweep\tF8", "&Help",
                                  "&Manual\tF1", "-", "&About..."}));
}

TEST_F(SweepDialogTest, ListColumnsAndStyle) {
    auto* list = Find<QTableView>("lstFiles");
    const char* headers[] = {"Type", "ID <=> Name", "Full Path"};
    const int widths[] = {65, 135, 372};
    // A fatal check here stops the loop below before it could index headers and widths past their
    // three entries.
    ASSERT_EQ(list->model()->columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromLatin1(headers[column]));
        EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());
}

// The twelve buttons must carry exactly these tips, and the listed combos, check boxes and list
// must carry none.
TEST_F(SweepDialogTest, ToolTipsOnTheTwelveButtonsOnly) {
    struct Tip {
        const char* name;
        const char* tip;
    };
    const Tip tips[] = {
        {"btnBrowseOutput", "Output Folder (F5)"},
        {"btnBrowseTemplate", "Template (F6)"},
        {"btnAddFile", "Add File (F3)"},
        {"btnAddFolder", "Add Folder (F4)"},
        {"btnRemoveItem", "Remove Item (F11)"},
        {"btnRemoveAll", "Remove All (F12)"},
        {"btnSweep", "Sweep (F8)"},
        {"btnExit", "Exit (Ctrl+Q or Escape)"},
        {"btnClearOutput", "Clear Output"},
        {"btnClearTemplate", "Clear Template"},
        {"btnClearKeywords", "Clear Keywords"},
        {"btnClearExtensions", "Clear Extensions"},
    };
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(Find(t.name)->toolTip(), QString::fromLatin1(t.tip));
    }
    for (const char* name : {"cboOutput", "cboTemplate", "cboKeywords", "cboExtensions",
                             "chkSpaces", "chkNumeric", "chkPre", "chkLocal", "lstFiles"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Find(name)->toolTip().isEmpty());
    }
}

TEST_F(SweepDialogTest, FirstFocusAndTabOrderFollowTheTemplate) {
    // showEvent puts the first focus on the output combo.
    EXPECT_EQ(FocusName(), "cboOutput");
    const std::vector<std::string> expected = {
        "btnBrowseOutput",    "btnClearOutput", "cboTemplate",      "btnBrowseTemplate",
        "btnClearTemplate",   "chkSpaces",      "chkNumeric",       "chkPre",
        "lstFiles",           "cboKeywords",    "btnClearKeywords", "cboExtensions",
        "btnClearExtensions", "chkLocal",       "btnAddFile",       "btnAddFolder",
        "btnRemoveItem",      "btnRemoveAll",   "btnSweep",         "btnExit",
        "cboOutput"};
    std::vector<std::string> walked;
    // Twenty-one Tab presses visit the twenty other controls and then come back to cboOutput,
    // which proves that the chain closes on itself.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(FocusName());
    }
    EXPECT_EQ(walked, expected);
}

// Each accelerator, pressed with the focus in each kind of control, must reach
// its command: combo boxes and line edits would otherwise take F4 and others.
TEST_F(SweepDialogTest, AcceleratorsWorkWhicheverControlHasTheFocus) {
    // The one file serves F3, F6 and F11. The folder serves F4, and its "sub" subfolder, created
    // before the loop, serves F5.
    test::TempDir dir;
    test::WriteFile(dir / "one.txt", "x");
    // arrange prepares the answers or the state on the fresh window before the key is pressed;
    // happened checks the effect afterwards.
    struct Accelerator {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(SweepDialogTest&)> arrange;
        std::function<bool(SweepDialogTest&)> happened;
    };
    const std::string file = dir / "one.txt";
    const Accelerator accelerators[] = {
        {"F3 adds a file",
         Qt::Key_F3,
         {},
         [&](SweepDialogTest& t) { t.m_dialogs->Choose(file); },
         [](SweepDialogTest& t) { return t.m_dialog->Model().Count() == 1; }},
        {"F4 adds a folder",
         Qt::Key_F4,
         {},
         [&](SweepDialogTest& t) { t.m_dialogs->Choose(dir.Path()); },
         [](SweepDialogTest& t) { return t.m_dialog->Model().Count() == 1; }},
        {"F5 browses for the output",
         Qt::Key_F5,
         {},
         [&](SweepDialogTest& t) { t.m_dialogs->Choose(dir.Path() + "sub"); },
         [&](SweepDialogTest& t) {
             // The folder is chosen without a trailing separator, but the combo is expected to
             // show it with one.
             return ComboText(t.Find<QComboBox>("cboOutput")) == dir.Path() + "sub/";
         }},
        {"F6 browses for the template",
         Qt::Key_F6,
         {},
         [&](SweepDialogTest& t) { t.m_dialogs->Choose(file); },
         [&](SweepDialogTest& t) { return ComboText(t.Find<QComboBox>("cboTemplate")) == file; }},
        {"F11 removes the selected row",
         Qt::Key_F11,
         {},
         [&](SweepDialogTest& t) {
             // A row must exist and be selected for F11 to remove it, bringing the count from 1
             // back to 0.
             t.m_dialog->AddListItem(file);
             t.Find<QTableView>("lstFiles")->selectRow(0);
         },
         [](SweepDialogTest& t) { return t.m_dialog->Model().Count() == 0; }},
        {"F12 asks to remove all",
         Qt::Key_F12,
         {},
         [](SweepDialogTest&) {},
         [](SweepDialogTest& t) {
             // F12 only asks: exactly one box with this text must have been shown.
             return t.m_boxes->Shown().size() == 1 &&
                    t.m_boxes->Shown()[0].text == "Remove all items?";
         }},
        {"F8 starts the sweep",
         Qt::Key_F8,
         {},
         [](SweepDialogTest&) {},
         [](SweepDialogTest& t) {
             // The fields are left empty; the check needs exactly one box whose text contains
             // "sweep".
             return t.m_boxes->Shown().size() == 1 &&
                    t.m_boxes->Shown()[0].text.find("sweep") != std::string::npos;
         }},
        {"F1 opens the manual",
         Qt::Key_F1,
         {},
         [](SweepDialogTest&) {},
         [](SweepDialogTest& t) {
             return t.m_shell->Requests().size() == 1 &&
                    t.m_shell->Requests()[0].first == platform::ShellVerb::Open;
         }},
        {"Ctrl+Q exits", Qt::Key_Q, Qt::ControlModifier, [](SweepDialogTest&) {},
         [](SweepDialogTest& t) {
             // Ctrl+Q reaches OnCancel, which rejects, so the window is hidden with Rejected.
             return !t.m_dialog->isVisible() && t.m_dialog->result() == QDialog::Rejected;
         }},
    };
    ::mkdir((dir / "sub").c_str(), 0755);
    // Five focus places times nine keys gives 45 rounds. Each round calls Open first, so counts
    // such as Count() == 1 and Shown().size() == 1 start from zero, and arrange runs against the
    // new recorders.
    for (const char* focus : {"cboOutput", "cboKeywords", "lstFiles", "chkLocal", "btnAddFile"}) {
        for (const Accelerator& a : accelerators) {
            SCOPED_TRACE(std::string(a.name) + " with the focus in " + focus);
            Open();
            a.arrange(*this);
            PressIn(focus, a.key, a.modifiers);
            EXPECT_TRUE(a.happened(*this));
        }
    }
}

TEST_F(SweepDialogTest, EnterAndEscapeReachOkAndCancel) {
    // Enter in a combo box reaches the dialog's keyPressEvent, which calls OnOK and so accept.
    PressIn("cboOutput", Qt::Key_Return);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);

    Open();
    // QDialog's own key handling turns Escape into reject, even with a check box focused.
    PressIn("chkPre", Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
}

TEST_F(SweepDialogTest, EnterOnAPushButtonPressesIt) {
    auto* output = Find<QComboBox>("cboOutput");
    output->setEditText(QStringLiteral("/somewhere/"));
    // An auto-default push button with the focus takes Enter itself, so the window stays open and
    // only the clear command runs.
    PressIn("btnClearOutput", Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(output->currentText().isEmpty());
}

// Every way of closing saves the histories and boxes: a new window shows them.
TEST_F(SweepDialogTest, EveryWayOfClosingKeepsTheSettings) {
    struct Closing {
        const char* name;
        std::function<void(SweepDialogTest&)> close;
    };
    const Closing closings[] = {
        {"Escape", [](SweepDialogTest& t) { t.PressIn("cboOutput", Qt::Key_Escape); }},
        {"Enter", [](SweepDialogTest& t) { t.PressIn("cboOutput", Qt::Key_Enter); }},
        {"Ctrl+Q",
         [](SweepDialogTest& t) { t.PressIn("lstFiles", Qt::Key_Q, Qt::ControlModifier); }},
        {"Exit button", [](SweepDialogTest& t) { t.Find<QPushButton>("btnExit")->click(); }},
        {"close box", [](SweepDialogTest& t) { t.m_dialog->close(); }},
    };
    int round = 0;
    for (const Closing& c : closings) {
        SCOPED_TRACE(c.name);
        // Each round uses its own entry, "/out/0/", "/out/1/" and so on, and alternates the tick,
        // so a value left from the round before cannot pass.
        const std::string entry = "/out/" + std::to_string(round) + "/";
        const bool ticked = round % 2 == 0;
        ++round;
        AddComboHistory(Find<QComboBox>("cboOutput"), entry, 0);
        Find<QCheckBox>("chkNumeric")->setChecked(ticked);
        // The keypad Enter case relies on keyPressEvent masking out the keypad modifier. done
        // saves the settings once per closing, and showEvent resets that guard when the window is
        // shown again.
        c.close(*this);
        ASSERT_FALSE(m_dialog->isVisible());
        Open();
        auto* output = Find<QComboBox>("cboOutput");
        ASSERT_GT(output->count(), 0);
        // The entry just added is expected at index 0 of the restored history.
        EXPECT_EQ(output->itemText(0).toStdString(), entry);
        EXPECT_EQ(Find<QCheckBox>("chkNumeric")->isChecked(), ticked);
    }
}

} // namespace
} // namespace varnolet::ui
