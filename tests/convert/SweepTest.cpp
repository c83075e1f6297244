/*
 * Tests SweepFiles, which turns each input row into a page in the output folder. The text is
 * escaped, wrapped in <pre> or given line breaks, and placed at each $Varnolet$ in the template,
 * or written alone under an empty or "-none" field. The page gets the first free name made by
 * repeating the extension. The fixture makes in/ and out/ folders, writes inputs and templates,
 * and checks in TearDown that the system temporary folder is as it was. Progress events without a
 * report come just before a row begins, so tests can change the template, the folder or injected
 * faults there. Later tests cover the field checks and ReplaceAll.
 */
#include "convert/Sweep.h"

#include <csignal>
#include <fcntl.h>
#include <chrono>
#include <functional>
#include <future>
#include <sys/wait.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "base/SystemCalls.h"
#include "convert/ConvertFile.h"
#include "convert/RowSweeper.h"
#include "convert/TextFile.h"
#include "base/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace varnolet::convert {
namespace {

using test::Exists;
using test::ListFolder;
using test::ReadFile;
using test::WriteFile;

class SweepTest : public ::testing::Test {
protected:
    // Records the temporary folder's listing after the folders are made, so TearDown can tell
    // whether a sweep left a scratch copy there.
    void SetUp() override {
        ::mkdir(In().c_str(), 0755);
        ::mkdir(Out().c_str(), 0755);
        m_tempBefore = ListFolder(platform::GetTempFolderPath());
    }

    void TearDown() override {
        // Every conversion wipes its scratch copy, whatever happened to the row.
        EXPECT_EQ(ListFolder(platform::GetTempFolderPath()), m_tempBefore);
    }

    // In("") and Out("") end with "/", so they serve as folder paths. Out() is what SweepFiles
    // receives.
    std::string In(std::string_view name = "") const { return m_dir / ("in/" + std::string(name)); }
    std::string Out(std::string_view name = "") const {
        return m_dir / ("out/" + std::string(name));
    }
    std::string Input(std::string_view name, std::string_view bytes) const {
        WriteFile(In(name), bytes);
        return In(name);
    }
    std::string Template(std::string_view bytes) const {
        WriteFile(m_dir / "page.tpl", bytes);
        return m_dir / "page.tpl";
    }
    // beforeRow gets the index of each row about to start. Report events are ignored here.
    SweepResult Sweep(const std::vector<std::string>& rows, const std::string& templateText,
                      SweepOptions options = {},
                      std::function<void(std::size_t)> beforeRow = {}) const {
        const RowProgress progress = [&](const RowEvent& event) {
            if (!event.report && beforeRow) {
                beforeRow(event.row);
            }
        };
        return SweepFiles(rows, Out(), templateText, options, progress);
    }

    test::TempDir m_dir;
    std::vector<std::string> m_tempBefore;
};

// The text has no final line end, and every page adds one.
constexpr const char* kNotes = "Hello & bye\r\nline2";
constexpr const char* kNoFile = nullptr;

struct FormCase {
    const char* name;
    const char* templateBytes; // kNoFile: the field holds `field` instead of a template path
    const char* field;
    SweepOptions options;
    const char* input;
    const char* outputName;
    const char* outputBytes;
};

// Without a template the page is named with ".txt" added, and with one with ".html". The
// template's text keeps its own line ends, so its CR LF after the body gives a doubled line end. A
// placeholder inside the input is inserted once and not replaced again.
const FormCase kForms[] = {
    {"no template, line breaks",
     kNoFile,
     "",
     {},
     kNotes,
     "notes.txt.txt",
     "Hello &amp; bye<br />\r\nline2\r\n"},
    {"no template, pre",
     kNoFile,
     "-none",
     {.pre = true},
     kNotes,
     "notes.txt.txt",
     "<pre>\r\nHello &amp; bye\r\nline2\r\n</pre>"},
    {"-none in other case with blanks",
     kNoFile,
     " \t-NoNe  ",
     {.spaces = true, .numeric = true},
     "a b&c",
     "notes.txt.txt",
     "a&#160;b&#38;c\r\n"},
    {"template, line breaks",
     "<html>\r\n$Varnolet$\r\n</html>",
     "",
     {},
     kNotes,
     "notes.txt.html",
     "<html>\r\nHello &amp; bye<br />\r\nline2\r\n\r\n</html>\r\n"},
    {"template, pre",
     "<html>\n$Varnolet$\n</html>\n",
     "",
     {.pre = true},
     kNotes,
     "notes.txt.html",
     "<html>\r\n<pre>\r\nHello &amp; bye\r\nline2\r\n</pre>\r\n</html>\r\n"},
    {"template without placeholder",
     "<p>fixed</p>",
     "",
     {},
     kNotes,
     "notes.txt.html",
     "<p>fixed</p>\r\n"},
    {"two placeholders, LF template",
     "A$Varnolet$B\n$Varnolet$",
     "",
     {.pre = true},
     "x",
     "notes.txt.html",
     "A<pre>\r\nx\r\n</pre>B\r\n<pre>\r\nx\r\n</pre>\r\n"},
    {"placeholder inside the input stays",
     "[$Varnolet$]",
     "",
     {},
     "$Varnolet$",
     "notes.txt.html",
     "[$Varnolet$\r\n]\r\n"},
    {"placeholder in other case stays",
     "$varnolet$ $VARNOLET$",
     "",
     {},
     "x",
     "notes.txt.html",
     "$varnolet$ $VARNOLET$\r\n"},
    {"empty input, pre, template",
     "<b>$Varnolet$</b>",
     "",
     {.pre = true},
     "",
     "notes.txt.html",
     "<b><pre>\r\n</pre></b>\r\n"},
};

TEST_F(SweepTest, WritesEachOutputForm) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.name);
        // A fresh output folder per case, so the page always gets the first name.
        test::TempDir out;
        const std::string input = Input("notes.txt", c.input);
        const std::string field = c.templateBytes ? Template(c.templateBytes) : c.field;

        const SweepResult result = SweepFiles({input}, out.Path(), field, c.options);

        EXPECT_EQ(result.failures, 0);
        EXPECT_EQ(result.swept, 1);
        EXPECT_EQ(ListFolder(out.Path()), std::vector<std::string>{c.outputName});
        EXPECT_EQ(ReadFile(out / c.outputName), c.outputBytes);
        // The input must stay as it was.
        EXPECT_EQ(ReadFile(input), c.input);
    }
}

// The page as the plain road makes it: convert into a file, read that back in
// text mode, wrap and fill the template, write it again.
std::string PageTheLongWay(const std::string& input, const std::string& templatePath,
                           const SweepOptions& options) {
    // Breaks are the opposite of pre. The converted file is read back in text mode, so its CR LFs
    // become LFs before the template is filled. WriteText then turns every LF back into CR LF.
    test::TempDir scratch;
    EXPECT_TRUE(ConvertFile(input, scratch / "converted", options.spaces, !options.pre,
                            options.numeric, true));
    std::string body;
    EXPECT_TRUE(ReadTextLines(scratch / "converted", body));
    if (options.pre) {
        body = "<pre>\n" + body + "</pre>";
    }
    std::string page = body;
    if (!templatePath.empty()) {
        EXPECT_TRUE(ReadTextLines(templatePath, page));
        ReplaceAll(page, kPlaceholder, body);
    }
    {
        base::UniqueFd out = base::OpenFile((scratch / "page").c_str(), O_WRONLY | O_CREAT, 0600);
        EXPECT_TRUE(WriteText(out.Get(), page));
    }
    return ReadFile(scratch / "page");
}

// Six inputs, three template fields and three option sets: 54 sweeps, each compared byte for byte
// with PageTheLongWay.
TEST_F(SweepTest, WritesThePageInOnePassAsTheLongWayWould) {
    // Line ends of every kind, split across the reader's 1 MiB blocks too.
    const std::string block(1 << 20, 'a');
    const struct {
        const char* name;
        std::string bytes;
    } inputs[] = {
        {"empty", ""},
        {"lone and doubled CRs", "a\rb\r\r\nc\n\rd\r"},
        {"no last line end", "x & y\r\nz"},
        {"ends in CR LF", "<tag>\r\n"},
        {"form feed and Latin-1", "caf\xe9\f\xa0 \"q\""},
        {"CR LF across a block", block.substr(1) + "\r\n" + block + "\r"},
    };
    // The second template holds two placeholders and a lone CR. The third has no placeholder.
    const std::string templates[] = {"", Template("<a>$Varnolet$|$Varnolet$\r</a>"),
                                     Template("no place here")};
    const SweepOptions optionSets[] = {{}, {.pre = true}, {.spaces = true, .numeric = true}};
    for (const auto& input : inputs) {
        // "in.txt" is rewritten for each input and read by every combination below.
        const std::string path = Input("in.txt", input.bytes);
        for (const std::string& templ : templates) {
            for (const SweepOptions& options : optionSets) {
                SCOPED_TRACE(std::string(input.name) + " / " + templ + " / pre " +
                             std::to_string(options.pre) + " spaces " +
                             std::to_string(options.spaces));
                test::TempDir out;
                ASSERT_EQ(SweepFiles({path}, out.Path(), templ, options).failures, 0);
                const std::vector<std::string> names = ListFolder(out.Path());
                ASSERT_EQ(names.size(), 1u);
                EXPECT_EQ(ReadFile(out / names[0]), PageTheLongWay(path, templ, options));
            }
        }
    }
}

TEST_F(SweepTest, ReadsEachRowInTheEncodingAskedFor) {
    using enum Encoding;
    const struct {
        const char* name;
        std::string bytes;
        Encoding encoding;
        const char* body;
        bool decoded;
    } cases[] = {
        {"UTF-8 read byte by byte", "caf\xC3\xA9", Latin1, "caf&Atilde;&copy;", false},
        {"UTF-8 decoded", "caf\xC3\xA9\r\n\xE2\x82\xAC", Utf8, "caf&eacute;\r\n&#8364;", true},
        {"stray byte kept under UTF-8", "\xC3\xA9\xE9", Utf8, "&eacute;&eacute;", true},
        {"auto, UTF-8", "caf\xC3\xA9", Auto, "caf&eacute;", true},
        {"auto, ASCII", "a<b", Auto, "a&lt;b", false},
        {"auto, marked ASCII",
         "\xEF\xBB\xBF"
         "a<b",
         Auto, "a&lt;b", true},
        {"auto, Latin-1", "caf\xE9", Auto, "caf&eacute;", false},
        {"auto, one stray byte", "\xC3\xA9\xE9", Auto, "&Atilde;&copy;&eacute;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir out;
        // RowSweeper is driven directly with pre set, so the body shows with no line breaks added.
        const SweepPlan plan{out.Path(), "", {.pre = true, .encoding = c.encoding}};
        RowSweeper sweeper(plan);

        // Latin1 reads each byte as its own character, so two UTF-8 bytes become two entities.
        // Utf8 decodes, writes code points beyond the table in numeric form, and keeps a stray
        // byte as its own entity. Auto decodes only when the whole text is valid UTF-8, drops a
        // leading mark, and reports the choice in decodedUtf8.
        const RowReport report = sweeper.Run(0, Input("in.txt", c.bytes));

        EXPECT_TRUE(report.Swept());
        EXPECT_EQ(report.decodedUtf8, c.decoded);
        EXPECT_EQ(ReadFile(report.output), "<pre>\r\n" + std::string(c.body) + "\r\n</pre>");
    }
}

TEST_F(SweepTest, DecodesUtf8AcrossReadBlocksAndAtEveryPlaceholder) {
    // The reader takes 1 MiB at a time: a sequence and a CR LF pair each
    // straddle a block's end; the mark is dropped at every placeholder.
    const std::size_t block = 1 << 20;
    // Mark (3 bytes) plus block - 4 'a's puts the two-byte sequence at offsets block - 1 and
    // block. With block - 2 'b's after it, CR and LF sit at offsets 2 * block - 1 and 2 * block.
    const std::string text = "\xEF\xBB\xBF" + std::string(block - 4, 'a') + "\xC3\xA9" +
                             std::string(block - 2, 'b') + "\r\n\xE2\x82\xAC";
    // The mark is absent from the body, which both placeholders get whole.
    const std::string body =
        std::string(block - 4, 'a') + "&eacute;" + std::string(block - 2, 'b') + "\r\n&#8364;\r\n";
    const std::string input = Input("big.txt", text);

    ASSERT_EQ(
        Sweep({input}, Template("$Varnolet$|$Varnolet$"), {.pre = true, .encoding = Encoding::Utf8})
            .failures,
        0);

    EXPECT_EQ(ReadFile(Out("big.txt.html")),
              "<pre>\r\n" + body + "</pre>|<pre>\r\n" + body + "</pre>\r\n");
}

// Read as it comes, a text that is UTF-8 for megabytes and then is not has
// had part of its page written decoded: that part is taken back and the whole
// text read byte by byte, in the window's sweep and in varnolet FILE alike.
TEST_F(SweepTest, TextThatStopsBeingUtf8AfterMegabytesIsReadByteByByteWhole) {
    const std::size_t block = 1 << 20;
    // Three MiB of ASCII, then a valid sequence, then a stray byte near the end.
    const std::string text = std::string(3 * block, 'a') + "\xC3\xA9-\xE9";
    const std::string input = Input("late.txt", text);
    const std::string bytes = std::string(3 * block, 'a') + "&Atilde;&copy;-&eacute;";

    ASSERT_EQ(Sweep({input}, Template("[$Varnolet$]"), {.pre = true}).failures, 0);
    EXPECT_EQ(ReadFile(Out("late.txt.html")), "[<pre>\r\n" + bytes + "\r\n</pre>]\r\n");

    // For the same text, ConvertFileToPre with Auto returns false yet writes a page. Its bytes
    // show the same byte-by-byte body without any template.
    ASSERT_FALSE(ConvertFileToPre(input, Out("late.out"), Encoding::Auto));
    EXPECT_EQ(ReadFile(Out("late.out")), "<pre>\r\n" + bytes + "\r\n</pre>");
}

TEST_F(SweepTest, EachPageHoldsOnlyItsOwnRowsText) {
    // The rows share one scratch copy: a shorter text must not inherit the
    // tail of a longer one before it.
    const std::vector<std::string> rows = {Input("long.txt", "a long first text\r\nwith more"),
                                           Input("short.txt", "hi"), Input("empty.txt", ""),
                                           Input("last.txt", "z")};

    // "-none" means no template, so each page is named with ".txt" added.
    EXPECT_EQ(Sweep(rows, "-none", {.pre = true}).failures, 0);

    EXPECT_EQ(ReadFile(Out("long.txt.txt")), "<pre>\r\na long first text\r\nwith more\r\n</pre>");
    EXPECT_EQ(ReadFile(Out("short.txt.txt")), "<pre>\r\nhi\r\n</pre>");
    EXPECT_EQ(ReadFile(Out("empty.txt.txt")), "<pre>\r\n</pre>");
    EXPECT_EQ(ReadFile(Out("last.txt.txt")), "<pre>\r\nz\r\n</pre>");
}

TEST_F(SweepTest, NeverWritesThroughALinkAtTheName) {
    const std::string input = Input("x.txt", "x");
    // A link sits at the first name the page would take, and it points at a file that does not
    // exist.
    ASSERT_EQ(::symlink((m_dir / "target").c_str(), Out("x.txt.txt").c_str()), 0);

    EXPECT_EQ(Sweep({input}, "").failures, 0);

    // The link is not followed: its target never appears, and the page takes the next name
    // instead.
    EXPECT_FALSE(Exists(m_dir / "target"));
    EXPECT_EQ(ReadFile(Out("x.txt.txt.txt")), "x\r\n");
}

TEST_F(SweepTest, RepeatsTheExtensionUntilTheNameIsFree) {
    ::mkdir((m_dir / "in/sub").c_str(), 0755);
    const std::string first = Input("notes.txt", "one");
    const std::string second = Input("sub/notes.txt", "two");
    const std::string page = Template("$Varnolet$");
    // Something else already holds the next name: a folder is never written into.
    ::mkdir(Out("notes.txt.html.html").c_str(), 0755);

    // The first row gets "notes.txt.html". The second row's next name is held by a folder, so it
    // goes on to "notes.txt.html.html.html". Sweeping the first row again takes four ".html"s, and
    // the empty field gives "notes.txt.txt".
    EXPECT_EQ(Sweep({first, second}, page).failures, 0);
    EXPECT_EQ(Sweep({first}, page).failures, 0);
    EXPECT_EQ(Sweep({first}, "").failures, 0);

    EXPECT_EQ(ListFolder(Out()),
              (std::vector<std::string>{"notes.txt.html", "notes.txt.html.html",
                                        "notes.txt.html.html.html", "notes.txt.html.html.html.html",
                                        "notes.txt.txt"}));
    // The template's own line end follows the body's.
    EXPECT_EQ(ReadFile(Out("notes.txt.html")), "one\r\n\r\n");
    EXPECT_EQ(ReadFile(Out("notes.txt.html.html.html")), "two\r\n\r\n");
    EXPECT_EQ(ReadFile(Out("notes.txt.html.html.html.html")), "one\r\n\r\n");
    EXPECT_EQ(ReadFile(Out("notes.txt.txt")), "one\r\n");
}

TEST_F(SweepTest, CountsMissingRowsAndGoesOn) {
    const std::string good = Input("a.txt", "a");
    const std::string other = Input("b.txt", "b");
    // A missing file and the in/ folder itself each fail, and the rows after them are still swept.
    const SweepResult result = Sweep({In("gone.txt"), good, In(""), other}, "-none");

    EXPECT_EQ(result.failures, 2);
    EXPECT_EQ(result.swept, 2);
    EXPECT_EQ(ListFolder(Out()), (std::vector<std::string>{"a.txt.txt", "b.txt.txt"}));
}

// The template is read again whenever it changed between two rows: at once,
// in the same size, and even when its modification time is set back.
TEST_F(SweepTest, EveryRowSeesTheTemplateAsItIsThen) {
    const std::vector<std::string> rows = {Input("a.txt", "a"), Input("b.txt", "b"),
                                           Input("c.txt", "c"), Input("d.txt", "d")};
    const std::string page = Template("1$Varnolet$");
    // Settled: changed long ago, so the sweep may keep what it read.
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    // Sets both the access and modification times of the template far in the past.
    ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), longAgo, 0), 0);
    const SweepResult result = Sweep(rows, page, {}, [&](std::size_t row) {
        if (row == 1) {
            // Row 1's template has the same size, and its modification time is now.
            WriteFile(page, "2$Varnolet$"); // same size, just now
        } else if (row == 2) {
            WriteFile(page, "3$Varnolet$");
            // Row 2's template has the same size and, again, the old time. The sweep must still
            // see "3".
            ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), longAgo, 0), 0);
        }
    });
    EXPECT_EQ(result.failures, 0);
    EXPECT_EQ(ReadFile(Out("a.txt.html")), "1a\r\n\r\n");
    EXPECT_EQ(ReadFile(Out("b.txt.html")), "2b\r\n\r\n");
    EXPECT_EQ(ReadFile(Out("c.txt.html")), "3c\r\n\r\n");
    // Row 3 sees the template as row 2 left it.
    EXPECT_EQ(ReadFile(Out("d.txt.html")), "3d\r\n\r\n");
}

// Some file systems tell a lost write only when the file is closed, after the
// page got its name: the page is then taken back, and the row fails.
TEST_F(SweepTest, AWriteErrorToldAtCloseTakesThePageBack) {
    const std::vector<std::string> rows = {Input("a.txt", "a"), Input("b.txt", "b")};
    bool named = false;
    // Each time a page is named (Link), the next Close fails with EIO once, so every row meets its
    // own failure.
    base::sys::SetFaultInjector([&](base::sys::Call call) {
        if (call == base::sys::Call::Link) {
            named = true;
        } else if (named && call == base::sys::Call::Close) {
            named = false;
            return EIO;
        }
        return 0;
    });
    std::vector<RowReport> reports;
    const SweepResult result = SweepFiles(rows, Out(), "", {}, [&](const RowEvent& event) {
        if (event.report) {
            reports.push_back(*event.report);
        }
    });
    base::sys::SetFaultInjector({});

    EXPECT_EQ(result.failures, 2);
    // Both pages were taken back, so their names are gone.
    EXPECT_EQ(ListFolder(Out()), std::vector<std::string>{});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].reason, "cannot name the page: Input/output error");
    EXPECT_EQ(reports[0].output, "");
}

TEST_F(SweepTest, TemplateVanishingMidSweepKeepsTheBodyButCountsTheRow) {
    const std::string a = Input("a.txt", "a");
    const std::string b = Input("b.txt", "b");
    const std::string page = Template("<p>$Varnolet$</p>");

    // The template is removed just before row 1 begins.
    const SweepResult result = Sweep({a, b}, page, {}, [&](std::size_t row) {
        if (row == 1) {
            platform::RemoveFile(page);
        }
    });

    EXPECT_EQ(result.failures, 1);
    EXPECT_EQ(result.swept, 1);
    EXPECT_EQ(ReadFile(Out("a.txt.html")), "<p>a\r\n</p>\r\n");
    // Row 1 still gets a page holding only its body, under the ".html" name, and it is counted as
    // a failure.
    EXPECT_EQ(ReadFile(Out("b.txt.html")), "b\r\n");
}

TEST_F(SweepTest, TemplateTurnedFifoMidSweepFailsTheRowWithoutBlocking) {
    const std::string a = Input("a.txt", "a");
    const std::string b = Input("b.txt", "b");
    const std::string page = Template("<p>$Varnolet$</p>");
    // Runs on another thread, so a sweep blocked opening the FIFO can be caught by the timeout.
    auto sweep = std::async(std::launch::async, [&] {
        return Sweep({a, b}, page, {}, [&](std::size_t row) {
            if (row == 1) {
                platform::RemoveFile(page);
                ::mkfifo(page.c_str(), 0600);
            }
        });
    });
    if (sweep.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Free the blocked reader, so that the failure is told rather than hung.
        ::close(::open(page.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << "the sweep blocked on the FIFO";
    }
    const SweepResult result = sweep.get();
    EXPECT_EQ(result.failures, 1);
    EXPECT_EQ(ReadFile(Out("b.txt.html")), "b\r\n");
}

// A sweep killed in the middle of a row leaves nothing under the page's name:
// the page is named only once complete.
TEST_F(SweepTest, KilledMidRowLeavesNoPageUnderItsName) {
    // Each '<' becomes "&lt;", so 64 MiB of input writes long enough to be caught in progress.
    const std::string big = Input("big.txt", std::string(64 << 20, '<'));
    const pid_t child = ::fork();
    if (child == 0) {
        // The child exits with _exit, so the test framework's exit handlers and teardown do not
        // run in it.
        SweepFiles({big}, Out(), "", {});
        ::_exit(0);
    }
    // The unnamed page shows among the child's open files as "<folder>/#N (deleted)".
    const std::string fds = "/proc/" + std::to_string(child) + "/fd/";
    bool writing = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        for (const auto& fd : ListFolder(fds)) {
            char target[4096];
            // readlink writes no terminating NUL, so the path is built from the returned length,
            // and a failed call gives an empty path.
            const ssize_t size = ::readlink((fds + fd).c_str(), target, sizeof target);
            const std::string path(target, size > 0 ? static_cast<std::size_t>(size) : 0);
            writing = writing || (path.starts_with(Out()) && path.ends_with(" (deleted)"));
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(writing) << "the page was never seen being written";
    // If the child had exited on its own, the row would have finished and the check below would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the row ended before the kill";
    EXPECT_EQ(ListFolder(Out()), std::vector<std::string>{});
}

TEST_F(SweepTest, OutputFolderTurningReadOnlyMidSweepFailsTheRest) {
    if (!test::PermissionsEnforced()) {
        GTEST_SKIP() << "permission bits mean nothing to root";
    }
    const std::vector<std::string> rows = {Input("a.txt", "a"), Input("b.txt", "b"),
                                           Input("c.txt", "c")};
    // The output folder turns read-only before row 1, so rows 1 and 2 cannot name their pages.
    const SweepResult result = Sweep(rows, "", {}, [&](std::size_t row) {
        if (row == 1) {
            ::chmod(Out().c_str(), 0555);
        }
    });
    ::chmod(Out().c_str(), 0755);

    EXPECT_EQ(result.failures, 2);
    EXPECT_EQ(result.swept, 1);
    EXPECT_EQ(ListFolder(Out()), std::vector<std::string>{"a.txt.txt"});
    // A failed row's input is left as it was.
    EXPECT_EQ(ReadFile(rows[1]), "b");
}

TEST_F(SweepTest, FullDiskFailsTheRowAndLeavesNoTornPage) {
    constexpr rlim_t kLimit = 64 * 1024;
    const std::string bigLine(40 * 1024, 'x');
    // The limit is 64 KiB. huge.txt is 128 KiB, and doubled.txt's 40 KiB line filled into two
    // placeholders needs more than 80 KiB. Both rows fail, and the rows around them are swept.
    const std::vector<std::string> rows = {
        Input("small.txt", "small"),
        Input("huge.txt", std::string(2 * kLimit, 'y')), // the copy itself does not fit
        Input("doubled.txt", bigLine),                   // fits once, not twice
        Input("last.txt", "last"),
    };
    const std::string page = Template("$Varnolet$$Varnolet$");
    SweepResult result;
    {
        test::FileSizeLimit limit(kLimit);
        result = Sweep(rows, page);
    }

    EXPECT_EQ(result.failures, 2);
    EXPECT_EQ(result.swept, 2);
    // The failed rows leave no page at all, not even a partial one.
    EXPECT_EQ(ListFolder(Out()), (std::vector<std::string>{"last.txt.html", "small.txt.html"}));
    EXPECT_EQ(ReadFile(rows[2]), bigLine);
}

TEST(SweepFieldTest, TellsWhetherATemplateIsWanted) {
    const struct {
        const char* text;
        bool wanted;
    } cases[] = {{"", false},      {"-none", false}, {"-NONE", false}, {" \t-None\r\n", false},
                 {"   ", true},    {"-none-", true}, {"- none", true}, {"page.html", true},
                 {"\v-none", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UsesTemplate(c.text), c.wanted);
    }
}

TEST(SweepFieldTest, ChecksOutputAndTemplate) {
    test::TempDir dir;
    ::mkdir((dir / "out").c_str(), 0755);
    WriteFile(dir / "page.html", "$Varnolet$");

    std::string folder = dir / "out";
    // A folder path gets a trailing "/". A trailing backslash becomes "/".
    EXPECT_TRUE(NormalizeOutputFolder(folder));
    EXPECT_EQ(folder, dir / "out/");
    folder = dir / "out\\";
    EXPECT_TRUE(NormalizeOutputFolder(folder));
    EXPECT_EQ(folder, dir / "out/");
    // Empty, blanks only, missing and a file all fail.
    for (std::string bad :
         {std::string(), std::string("   "), dir / "missing", dir / "page.html"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(NormalizeOutputFolder(bad));
    }

    EXPECT_TRUE(CheckTemplate(dir / "page.html"));
    // An empty field and "-none" in any case with blanks pass because they ask for no template.
    // Blanks alone, a missing file, a folder, and a path with a trailing blank all fail.
    EXPECT_TRUE(CheckTemplate(""));
    EXPECT_TRUE(CheckTemplate(" -NONE "));
    EXPECT_FALSE(CheckTemplate("   "));
    EXPECT_FALSE(CheckTemplate(dir / "missing.html"));
    EXPECT_FALSE(CheckTemplate(dir / "out"));
    EXPECT_FALSE(CheckTemplate(dir / "page.html "));
}

TEST(ReplaceAllTest, ReplacesEveryOccurrenceOnce) {
    const struct {
        const char* text;
        const char* placeholder;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"a$X$b$X$c", "$X$", "-", "a-b-c"}, {"$X$$X$", "$X$", "", ""},
        {"$X$", "$X$", "[$X$]", "[$X$]"},   {"$X", "$X$", "y", "$X"},
        {"$x$", "$X$", "y", "$x$"},         {"abc", "", "y", "abc"},
        {"aaaa", "aa", "a", "aa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        ReplaceAll(text, c.placeholder, c.replacement);
        EXPECT_EQ(text, c.result);
    }
}

} // namespace
} // namespace varnolet::convert
