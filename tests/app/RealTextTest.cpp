// Texts as people write them, converted the three ways there are: the window's
// sweep, `varnolet FILE` and `varnolet-sweep`, all with the <pre> layout and
// no other option. Each way must write the same page, byte for byte: the page
// the row expects, pure ASCII, and read back by an HTML parser as the text
// the user wrote.
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/qt/DisplayText.h"
#include "tests/hive/HiveTestHome.h"
#include "tests/support/BeepRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/QtTestSupport.h"
#include "ui/CSweepDialog.h"
#include "ui/FileListModel.h"

namespace varnolet::app {
namespace {

/// How the row's file is meant to be read: decoded as UTF-8, or byte by byte.
enum class Reading { Utf8, Bytes };

struct TextCase {
    const char* name;
    std::string text;
    std::string page;
    Reading reading;
    /// The user's hive says "Encoding"="latin1"; varnolet-sweep gets --encoding latin1.
    bool latin1Setting = false;
};

// gtest names the failing row by this instead of its bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const TextCase kCases[] = {
    {"FrenchProse",
     "C'est l'été à Noël : «\u00a0déjà vu\u00a0», n'est-ce pas ?\r\n"
     "Ça coûte 5 € — c'est naïf.\r\n",
     "<pre>\r\nC&#39;est l&#39;&eacute;t&eacute; &agrave; No&euml;l : "
     "&laquo;&#160;d&eacute;j&agrave; vu&#160;&raquo;, n&#39;est-ce pas ?\r\n"
     "&Ccedil;a co&ucirc;te 5 &#8364; &#8212; c&#39;est na&iuml;f.\r\n</pre>",
     Reading::Utf8},
    // Unix line ends, and a last line without one.
    {"GermanProse", "Größe und Übermaß – die Äpfel sind süß.\nStraße",
     "<pre>\r\nGr&ouml;&szlig;e und &Uuml;berma&szlig; &#8211; die &Auml;pfel sind "
     "s&uuml;&szlig;.\r\nStra&szlig;e\r\n</pre>",
     Reading::Utf8},
    {"Cjk", "你好，世界。\n日本語のテキスト\n",
     "<pre>\r\n&#20320;&#22909;&#65292;&#19990;&#30028;&#12290;\r\n"
     "&#26085;&#26412;&#35486;&#12398;&#12486;&#12461;&#12473;&#12488;\r\n</pre>",
     Reading::Utf8},
    // Three-byte characters cut by every 64 KiB block the file is read in.
    {"CjkAcrossReadBlocks", Repeat("你好", 30000) + "\n",
     "<pre>\r\n" + Repeat("&#20320;&#22909;", 30000) + "\r\n</pre>", Reading::Utf8},
    // Above U+FFFF each is one reference, never a pair of surrogate halves; a
    // skin tone and a joined sequence stay their separate code points.
    {"Emoji", "Bravo 🎉 👍🏽\r\n👩‍💻 ships it 😀",
     "<pre>\r\nBravo &#127881; &#128077;&#127997;\r\n"
     "&#128105;&#8205;&#128187; ships it &#128512;\r\n</pre>",
     Reading::Utf8},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "café au lait\r\n",
     "<pre>\r\ncaf&eacute; au lait\r\n</pre>", Reading::Utf8},
    // The mark alone makes the file UTF-8, and is still dropped.
    {"ByteOrderMarkBeforeAscii",
     "\xEF\xBB\xBF"
     "plain <ascii>\n",
     "<pre>\r\nplain &lt;ascii&gt;\r\n</pre>", Reading::Utf8},
    {"Latin1Accents",
     "Caf\xE9 cr\xE8me, na\xEFve, gar\xE7on, \xC0 bient\xF4t.\r\nGr\xF6\xDF"
     "e: s\xFC\xDF\r\n",
     "<pre>\r\nCaf&eacute; cr&egrave;me, na&iuml;ve, gar&ccedil;on, &Agrave; bient&ocirc;t.\r\n"
     "Gr&ouml;&szlig;e: s&uuml;&szlig;\r\n</pre>",
     Reading::Bytes},
    // A Latin-1 byte after well-formed UTF-8: the whole file is read byte by
    // byte, its UTF-8 included.
    {"BadByteAtTheEnd",
     "Crème brûlée\n"
     "\xE9",
     "<pre>\r\nCr&Atilde;&uml;me br&Atilde;&raquo;l&Atilde;&copy;e\r\n&eacute;\r\n</pre>",
     Reading::Bytes},
    // The same, with the bad byte past the first 64 KiB block.
    {"BadByteAfterTheFirstBlock", Repeat("Crème brûlée. ", 6000) + "\xE9",
     "<pre>\r\n" + Repeat("Cr&Atilde;&uml;me br&Atilde;&raquo;l&Atilde;&copy;e. ", 6000) +
         "&eacute;\r\n</pre>",
     Reading::Bytes},
    {"AsciiMarkup", "if (a < b && c > d) say(\"it's\");\r\nTom &amp; Jerry\t<b>\r\n",
     "<pre>\r\nif (a &lt; b &amp;&amp; c &gt; d) say(&quot;it&#39;s&quot;);\r\n"
     "Tom &amp;amp; Jerry\t&lt;b&gt;\r\n</pre>",
     Reading::Bytes},
    {"Empty", "", "<pre>\r\n</pre>", Reading::Bytes},
    {"EncodingSettingLatin1", "café\n", "<pre>\r\ncaf&Atilde;&copy;\r\n</pre>", Reading::Bytes,
     true},
};

// Control characters and every byte from 0x7F up as escapes, so that a
// difference shows as the bytes it is.
std::string Escaped(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Equal bytes, or where the two first differ, with some bytes on either side:
// a long page printed whole would hide the difference.
::testing::AssertionResult SameBytes(const char* actualName, const char* expectedName,
                                     const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::AssertionFailure()
           << actualName << " (" << actual.size() << " bytes) and " << expectedName << " ("
           << expected.size() << " bytes) differ from byte " << at << ":\n  " << actualName
           << ": ..." << Escaped(std::string_view(actual).substr(from, 100)) << "\n  "
           << expectedName << ": ..." << Escaped(std::string_view(expected).substr(from, 100));
}

::testing::AssertionResult PureAscii(const std::string& page) {
    for (std::size_t at = 0; at < page.size(); ++at) {
        if (static_cast<unsigned char>(page[at]) >= 0x80) {
            return ::testing::AssertionFailure()
                   << "byte " << at << " is " << Escaped(page.substr(at, 1)) << " in ..."
                   << Escaped(page.substr(at < 20 ? 0 : at - 20, 40));
        }
    }
    return ::testing::AssertionSuccess();
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string WithLfEnds(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' || at + 1 == text.size() || text[at + 1] != '\n') {
            out += text[at];
        }
    }
    return out;
}

/// The text a reader of the page should see, as UTF-8 with LF line ends: the
/// file decoded as the row reads it, without its byte-order mark, the last
/// line ended.
std::string TextToSee(const TextCase& c) {
    std::string text = c.reading == Reading::Bytes ? Latin1ToUtf8(c.text) : c.text;
    if (c.reading == Reading::Utf8 && text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    text = WithLfEnds(text);
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end with `input` on its standard input.
Finished RunProgram(const QString& program, const std::vector<std::string>& args,
                    const std::string& input = {}) {
    QStringList arguments;
    for (const std::string& arg : args) {
        arguments << QFile::decodeName(arg.c_str());
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        return {-1, {}, "cannot start: " + process.errorString().toStdString()};
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

template <class T> T* Find(const QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

/// The page the window's sweep writes into `folder` for `input`, driven as a
/// user would: add the file, fill in the output folder, tick Preserve Layout
/// alone, press Sweep and say yes.
std::string SweepInWindow(const std::string& input, const std::string& folder) {
    test::MessageBoxAnswers boxes;
    test::FileDialogAnswers dialogs;
    ui::CSweepDialog dialog;
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));

    dialogs.Choose(input);
    Find<QPushButton>(dialog, "btnAddFile")->click();
    EXPECT_EQ(dialog.Model().Paths(), std::vector<std::string>{input});
    Find<QComboBox>(dialog, "cboOutput")->setEditText(platform::ToDisplay(folder));
    Find<QComboBox>(dialog, "cboTemplate")->setEditText(QString());
    Find<QCheckBox>(dialog, "chkSpaces")->setChecked(false);
    Find<QCheckBox>(dialog, "chkNumeric")->setChecked(false);
    Find<QCheckBox>(dialog, "chkPre")->setChecked(true);
    boxes.Queue(platform::IDYES);
    Find<QPushButton>(dialog, "btnSweep")->click();

    EXPECT_EQ(boxes.Shown().size(), 2u);
    if (boxes.Shown().size() == 2u) {
        EXPECT_EQ(boxes.Shown()[1].text, "Job done, all files were swept successfully.")
            << boxes.Shown()[1].details;
    }
    EXPECT_EQ(test::ListFolder(folder), std::vector<std::string>{"note.txt.txt"});
    return test::ReadFile(folder + "/note.txt.txt");
}

/// The page `varnolet FILE` writes beside `input`.
std::string ConvertWithVarnolet(const std::string& input) {
    const Finished run = RunProgram(QStringLiteral(VARNOLET_BINARY), {input});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return test::ReadFile(input + ".txt");
}

/// The page `varnolet-sweep -p -o folder input` writes.
std::string SweepWithCli(const std::string& input, const std::string& folder, bool latin1) {
    std::vector<std::string> args = {"-p", "-o", folder, input};
    if (latin1) {
        args.insert(args.begin(), {"--encoding", "latin1"});
    }
    const Finished run = RunProgram(QStringLiteral(VARNOLET_SWEEP_BINARY), args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ListFolder(folder), std::vector<std::string>{"note.txt.txt"});
    return test::ReadFile(folder + "/note.txt.txt");
}

/// What an HTML parser reads in the page, with the line ends a browser makes
/// of it: CR LF as LF, and no line end right after <pre>.
std::string ParsedText(const std::string& page) {
    const Finished run = RunProgram(QStringLiteral("python3"), {VARNOLET_PAGE_TEXT_SCRIPT}, page);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string text = WithLfEnds(run.out);
    if (page.starts_with("<pre>") && text.starts_with("\n")) {
        text.erase(0, 1);
    }
    return text;
}

class RealTextTest : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { test::EnsureApplication(); }

    test::BeepRecorder m_beeps;
};

TEST_P(RealTextTest, EveryWayWritesTheSamePageThatReadsBackAsTheText) {
    const TextCase& c = GetParam();
    // Each row has a hive of its own, read by the window and by `varnolet FILE`.
    test::HiveTestHome home;
    if (c.latin1Setting) {
        ASSERT_EQ(::mkdir(home.Folder().c_str(), 0700), 0);
        test::WriteFile(home.Hive(), "Windows Registry Editor Version 5.00\n\n"
                                     "[HKEY_CURRENT_USER\\Software\\Orvanta\\Varnolet]\n"
                                     "\"Encoding\"=\"latin1\"\n");
    }
    test::TempDir dir;
    for (const char* folder : {"in", "window", "cli"}) {
        ASSERT_EQ(::mkdir((dir / folder).c_str(), 0755), 0);
    }
    const std::string input = dir / "in/note.txt";
    test::WriteFile(input, c.text);

    const std::string window = SweepInWindow(input, dir / "window");
    const std::string file = ConvertWithVarnolet(input);
    const std::string cli = SweepWithCli(input, dir / "cli", c.latin1Setting);

    EXPECT_PRED_FORMAT2(SameBytes, file, window);
    EXPECT_PRED_FORMAT2(SameBytes, cli, window);
    EXPECT_PRED_FORMAT2(SameBytes, window, c.page);
    const std::string shown = TextToSee(c);
    for (const std::string* page : {&window, &file, &cli}) {
        EXPECT_TRUE(PureAscii(*page));
        EXPECT_PRED_FORMAT2(SameBytes, ParsedText(*page), shown);
    }
    EXPECT_EQ(test::ReadFile(input), c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, RealTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace varnolet::app
