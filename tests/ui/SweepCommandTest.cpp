/*
 * Tests the sweep command, which asks for confirmation, checks the output folder and template,
 * sweeps each listed file into the output folder and reports the result. The fixture builds in/
 * and out/ folders, two input files and a template in a temporary folder, plus editable output and
 * template combos and three option boxes. A message-box hook records each message and answers the
 * question Yes or No. So a table of cases can compare the messages, the files written and the
 * texts added to both histories. Other cases check the HTML built with every option on, names that
 * are not UTF-8, and the details that list failed rows.
 */
#include "ui/SweepCommand.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/qt/DisplayText.h"
#include "platform/qt/MessageBox.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/QtTestSupport.h"

namespace varnolet::ui {
namespace {

using platform::MessageKind;
using test::ListFolder;
using test::WriteFile;

struct Message {
    std::string text;
    std::string caption;
    MessageKind kind;
    // The defaulted comparison covers text, caption and kind, so whole message sequences compare
    // with EXPECT_EQ.
    bool operator==(const Message&) const = default;
};

// Lets gtest print a Message in a failure; the kind prints as its number.
std::ostream& operator<<(std::ostream& out, const Message& m) {
    return out << '"' << m.text << "\" / " << m.caption << " / " << static_cast<int>(m.kind);
}

const Message kAsk{"Are you sure you want to sweep the files presented in the list?", "Question",
                   MessageKind::Question};
const Message kBadOutput{"Invalid output!", "Warning", MessageKind::Warning};
const Message kBadTemplate{"Invalid template!", "Warning", MessageKind::Warning};
const Message kSomeFailed{"Job done, some files could not be swept.", "Warning",
                          MessageKind::Warning};
const Message kAllSwept{"Job done, all files were swept successfully.", "Information",
                        MessageKind::Information};

// "@" in a case's texts stands for the fixture folder.
std::string Expand(const std::string& text, const std::string& folder) {
    // Each "@" is replaced by the whole folder path; e.g. "@in/a.txt" with folder "/tmp/x" gives
    // "/tmp/x/in/a.txt".
    std::string result;
    for (char ch : text) {
        result += ch == '@' ? folder : std::string(1, ch);
    }
    return result;
}

// answerYes is the reply to the question. messages, outputs and the two histories are what the
// case expects afterwards; outputs are file names in the out folder.
struct SweepCase {
    const char* name;
    bool answerYes;
    std::vector<std::string> rows;
    std::string output;
    std::string templateText;
    bool pre;
    std::vector<Message> messages;
    std::vector<std::string> outputs;
    std::vector<std::string> outputHistory;
    std::vector<std::string> templateHistory;
};

// The question always comes first, even for an empty list. A failed output check adds no history,
// while a failed template check comes after the output text was added. " -NONE " sweeps to plain
// text and is kept in the history as typed, but an empty template adds nothing. Each output is
// named after its input with ".txt" or ".html" appended. A missing row still lets the other rows
// be swept.
const SweepCase kCases[] = {
    {"No stops everything", false, {"@in/a.txt"}, "@out", "", false, {kAsk}, {}, {}, {}},
    {"empty list asks and stops", true, {}, "@out", "", false, {kAsk}, {}, {}, {}},
    {"empty output", true, {"@in/a.txt"}, "", "", false, {kAsk, kBadOutput}, {}, {}, {}},
    {"output of blanks", true, {"@in/a.txt"}, "   ", "", false, {kAsk, kBadOutput}, {}, {}, {}},
    {"missing output folder",
     true,
     {"@in/a.txt"},
     "@nowhere",
     "",
     false,
     {kAsk, kBadOutput},
     {},
     {},
     {}},
    {"template of blanks",
     true,
     {"@in/a.txt"},
     "@out",
     "  ",
     false,
     {kAsk, kBadTemplate},
     {},
     {"@out"},
     {}},
    {"missing template",
     true,
     {"@in/a.txt"},
     "@out/",
     "@none.html",
     false,
     {kAsk, kBadTemplate},
     {},
     {"@out/"},
     {}},
    {"-none sweeps plain text",
     true,
     {"@in/a.txt"},
     "@out",
     " -NONE ",
     false,
     {kAsk, kAllSwept},
     {"a.txt.txt"},
     {"@out"},
     {" -NONE "}},
    {"template and pre",
     true,
     {"@in/a.txt", "@in/b.txt"},
     "@out",
     "@page.html",
     true,
     {kAsk, kAllSwept},
     {"a.txt.html", "b.txt.html"},
     {"@out"},
     {"@page.html"}},
    {"a vanished row warns",
     true,
     {"@in/a.txt", "@in/gone.txt"},
     "@out",
     "",
     false,
     {kAsk, kSomeFailed},
     {"a.txt.txt"},
     {"@out"},
     {}},
};

class SweepCommandTest : public ::testing::Test {
protected:
    // a.txt holds "&", spaces and a CRLF, b.txt is plain, and page.html holds the $Varnolet$
    // marker that swept text replaces.
    SweepCommandTest() {
        ::mkdir((m_dir / "in").c_str(), 0755);
        ::mkdir((m_dir / "out").c_str(), 0755);
        WriteFile(m_dir / "in/a.txt", "a & b\r\n");
        WriteFile(m_dir / "in/b.txt", "b");
        WriteFile(m_dir / "page.html", "<body>$Varnolet$</body>");
        for (QComboBox* combo : {&m_output, &m_template}) {
            combo->setEditable(true);
        }
    }
    // Resets the hook so its captured state does not outlive the fixture.
    ~SweepCommandTest() override { platform::SetMessageBoxHook({}); }

    // Converts the items back to stored bytes, so histories compare with raw paths.
    std::vector<std::string> Entries(const QComboBox& combo) const {
        std::vector<std::string> entries;
        for (int i = 0; i < combo.count(); ++i) {
            entries.push_back(platform::FromDisplay(combo.itemText(i)));
        }
        return entries;
    }
    std::vector<std::string> Expanded(const std::vector<std::string>& texts) const {
        std::vector<std::string> result;
        for (const std::string& text : texts) {
            result.push_back(Expand(text, m_dir.Path()));
        }
        return result;
    }
    // Aggregate order: owner, output combo, template combo, then the spaces, numeric and pre
    // boxes.
    SweepControls Controls() {
        return {&m_owner, &m_output, &m_template, &m_spaces, &m_numeric, &m_pre};
    }

    // Widgets need the application first; members are built in this order.
    QApplication& m_app = test::EnsureApplication();
    test::TempDir m_dir;
    QWidget m_owner;
    QComboBox m_output{&m_owner};
    QComboBox m_template{&m_owner};
    QCheckBox m_spaces{&m_owner};
    QCheckBox m_numeric{&m_owner};
    QCheckBox m_pre{&m_owner};
};

TEST_F(SweepCommandTest, AsksChecksSweepsAndTells) {
    for (const SweepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The fixture is built once for the whole loop, so out/ and both histories are emptied
        // before each case.
        for (const std::string& name : ListFolder(m_dir / "out")) {
            ::unlink((m_dir / ("out/" + name)).c_str());
        }
        m_output.clear();
        m_template.clear();
        m_output.setEditText(platform::ToDisplay(Expand(c.output, m_dir.Path())));
        m_template.setEditText(platform::ToDisplay(Expand(c.templateText, m_dir.Path())));
        m_pre.setChecked(c.pre);

        std::vector<Message> shown;
        bool cursorShownDuringMessage = false;
        platform::SetMessageBoxHook([&](const platform::ShownMessage& m) {
            shown.push_back({m.text, m.caption, m.kind});
            // A busy cursor must never be set while a message is up, and none may be left set
            // after the command returns.
            cursorShownDuringMessage |= QApplication::overrideCursor() != nullptr;
            // Only the question gets the case's Yes or No; every other box gets OK.
            return m.kind == MessageKind::Question
                       ? (c.answerYes ? platform::IDYES : platform::IDNO)
                       : platform::IDOK;
        });
        OnSweepCommand(Controls(), Expanded(c.rows));

        EXPECT_EQ(shown, c.messages);
        EXPECT_FALSE(cursorShownDuringMessage);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ListFolder(m_dir / "out"), c.outputs);
        EXPECT_EQ(Entries(m_output), Expanded(c.outputHistory));
        EXPECT_EQ(Entries(m_template), Expanded(c.templateHistory));
    }
}

TEST_F(SweepCommandTest, ReadsTheOptionBoxesAndAddsNewTextsOnTop) {
    platform::SetMessageBoxHook([](const platform::ShownMessage& m) {
        return m.kind == MessageKind::Question ? platform::IDYES : platform::IDOK;
    });
    m_output.addItem("/older/");
    // The history already holds this template in upper case.
    m_template.addItem(platform::ToDisplay(m_dir / "PAGE.HTML"));
    m_output.setEditText(platform::ToDisplay(m_dir / "out"));
    m_template.setEditText(platform::ToDisplay(m_dir / "page.html"));
    m_spaces.setChecked(true);
    m_numeric.setChecked(true);
    m_pre.setChecked(true);

    OnSweepCommand(Controls(), {m_dir / "in/a.txt"});

    // With all three boxes on, the text replaces $Varnolet$ inside pre tags with CRLFs, each space
    // becomes &#160; and "&" becomes &#38;.
    EXPECT_EQ(test::ReadFile(m_dir / "out/a.txt.html"),
              "<body><pre>\r\na&#160;&#38;&#160;b\r\n</pre></body>\r\n");
    // The new output text goes on top, ahead of the older entry.
    EXPECT_EQ(Entries(m_output), (std::vector<std::string>{m_dir / "out", "/older/"}));
    // A text already in the history, in another letter case, keeps its place.
    EXPECT_EQ(Entries(m_template), std::vector<std::string>{m_dir / "PAGE.HTML"});
}

TEST_F(SweepCommandTest, FolderAndTemplateNamesThatAreNotUtf8StayExact) {
    platform::SetMessageBoxHook([](const platform::ShownMessage& m) {
        return m.kind == MessageKind::Question ? platform::IDYES : platform::IDOK;
    });
    // Both names hold single bytes above 0x7F, and the folder ends in "/"; ToDisplay and
    // FromDisplay must carry them through the combos unchanged.
    const std::string folder = m_dir / "sortie \xe9t\xe9/";
    const std::string page = m_dir / "mod\xe8le.html";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    test::WriteFile(page, "<p>$Varnolet$</p>");
    m_output.setEditText(platform::ToDisplay(folder));
    m_template.setEditText(platform::ToDisplay(page));

    OnSweepCommand(Controls(), {m_dir / "in/a.txt"});

    // The file lands in that folder, and both histories keep the exact bytes, trailing slash
    // included.
    EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"a.txt.html"});
    EXPECT_EQ(Entries(m_output), std::vector<std::string>{folder});
    EXPECT_EQ(Entries(m_template), std::vector<std::string>{page});
}

// The end message keeps its text, caption and icon; the details name each row
// that was not swept with the reason, and tell about text that looks UTF-8.
TEST_F(SweepCommandTest, EndMessageDetailsTellWhichFilesFailedAndWhy) {
    // Built with a one-hour span; the test expects it to count no dialogs over all four sweeps.
    const test::ProgressDriver shortCommands(std::chrono::hours(1));
    WriteFile(m_dir / "in/utf8.txt", "caf\xc3\xa9\r\n");
    // Bytes that are not UTF-8; the first case expects them swept with no details.
    WriteFile(m_dir / "in/latin1.txt", "caf\xe9\r\n");
    ::mkdir((m_dir / "in/folder.txt").c_str(), 0755);
    struct DetailsCase {
        const char* name;
        std::vector<std::string> rows;
        Message message;
        std::string details;
    };
    const DetailsCase cases[] = {
        {"nothing to tell", {"@in/a.txt", "@in/latin1.txt"}, kAllSwept, ""},
        {"failed rows with their reasons",
         {"@in/a.txt", "@in/gone.txt", "@in/folder.txt"},
         kSomeFailed,
         "Output folder: @out/\n@in/gone.txt: No such file or directory\n"
         "@in/folder.txt: not a regular file"},
        // UTF-8 text is decoded, so it has nothing to tell either.
        {"UTF-8 text", {"@in/utf8.txt", "@in/a.txt"}, kAllSwept, ""},
        {"a failed row beside UTF-8 text",
         {"@in/gone.txt", "@in/utf8.txt"},
         kSomeFailed,
         "Output folder: @out/\n@in/gone.txt: No such file or directory"},
    };
    for (const DetailsCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_output.setEditText(platform::ToDisplay(m_dir / "out"));
        m_template.setEditText("");
        // Answers the question Yes and records every box shown; exactly two are expected, the
        // question and the end message.
        test::MessageBoxAnswers boxes;
        boxes.Queue(platform::IDYES);
        OnSweepCommand(Controls(), Expanded(c.rows));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        const platform::ShownMessage& end = boxes.Shown()[1];
        EXPECT_EQ((Message{end.text, end.caption, end.kind}), c.message);
        // The details start with "Output folder: " and the output path with "/" added. One "path:
        // reason" line follows per failed row, in list order, with no final newline; when nothing
        // failed they are empty.
        EXPECT_EQ(end.details, Expand(c.details, m_dir.Path()));
    }
    EXPECT_EQ(shortCommands.DialogsShown(), 0);
}

} // namespace
} // namespace varnolet::ui
