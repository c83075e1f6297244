/*
 * Drives RunCommandLine with a command-line tail and checks four outcomes: the exit status, the
 * page written beside the input under its name plus ".txt", the lines sent to the error stream,
 * and the beeps a BeepRecorder captures. Each test builds its files in a fresh TempDir. Some tests
 * plant obstacles at the output name, such as FIFOs, folders, links or read-only files. Others
 * make system calls fail through SetFaultInjector, and must reset it with an empty injector right
 * after the run so that later file calls behave normally.
 */
#include "app/CommandLine.h"

#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/SystemCalls.h"
#include "tests/support/BeepRecorder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace varnolet::app {
namespace {

using platform::MB_ICONERROR;
using platform::MB_ICONINFORMATION;
using test::Exists;
using test::ReadFile;
using test::WriteFile;

// Throws away whatever the run writes to its error stream, so the caller sees only the exit
// status.
int RunQuietly(const std::string& tail) {
    std::ostringstream errors;
    return RunCommandLine(tail, errors);
}

TEST(CommandLine, TailAndQuotes) {
    char prog[] = "varnolet", a[] = "/x/my", b[] = "notes.txt";
    char* argv[] = {prog, a, b, nullptr};
    // The tail is every argument after the program name, joined by one blank; with argc 0 there is
    // nothing to join.
    EXPECT_EQ(CommandLineTail(3, argv), "/x/my notes.txt");
    EXPECT_EQ(CommandLineTail(0, argv), "");
    // Per these rows, a leading quote is dropped, but a closing quote only when it is the very
    // last character, so "\"a\" " keeps its quote and blank; a quote inside the text stays.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"\"a b\"", "a b"}, {"\"a\" ", "a\" "}, {"\"", ""}, {"a\"b", "a\"b"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RemoveQuotes(c.in), c.out);
    }
}

TEST(CommandLine, ConvertsBesideTheInput) {
    test::TempDir dir;
    // Every page is "<pre>\r\n", the escaped text with a final line end supplied, then "</pre>";
    // empty input gets no blank line. The NUL row gives lengths because a literal would stop at
    // the NUL: 7 + 1 + 6 ("&yuml;") + 8 = 22 bytes.
    struct Case {
        const char* name;
        std::string file;
        std::string input;
        std::string output;
    } cases[] = {
        {"simple", "a.txt", "a<b\r\n", "<pre>\r\na&lt;b\r\n</pre>"},
        {"empty", "e.txt", "", "<pre>\r\n</pre>"},
        {"no final line end", "n.txt", "x", "<pre>\r\nx\r\n</pre>"},
        {"NUL and 0xFF", "z.txt", std::string("\0\xFF", 2),
         std::string("<pre>\r\n\0&yuml;\r\n</pre>", 22)},
        {"blanks and quote in name", "my \"odd\" file", "1 & 2", "<pre>\r\n1 &amp; 2\r\n</pre>"},
        {"not UTF-8 name", "caf\xE9\xFF.txt", "\xE9", "<pre>\r\n&eacute;\r\n</pre>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / c.file, c.input);
        test::BeepRecorder beeps;
        // The tail is passed unquoted, so blanks and quotes in a name still make one file name.
        EXPECT_EQ(RunQuietly(dir / c.file), 0);
        EXPECT_EQ(ReadFile(dir / c.file + ".txt"), c.output);
        // Converting must leave the input byte for byte as it was.
        EXPECT_EQ(ReadFile(dir / c.file), c.input);
        EXPECT_EQ(beeps.Beeps(), std::vector{MB_ICONINFORMATION});
    }
    test::BeepRecorder beeps;
    // A tail wrapped in quotes names the same file; this run converts a.txt again over its earlier
    // output.
    EXPECT_EQ(RunQuietly("\"" + (dir / "a.txt") + "\""), 0);
}

TEST(CommandLine, FailuresBeepAndWriteNothing) {
    test::TempDir dir;
    WriteFile(dir / "a.txt", "x");
    ::mkdir((dir / "folder").c_str(), 0755);
    // A lone quote becomes an empty name; a quoted name followed by a blank keeps its closing
    // quote and blank, so it names no existing file.
    const std::string tails[] = {dir / "missing", dir / "folder", "\"",
                                 "\"" + (dir / "a.txt") + "\" ", ""};
    for (const auto& tail : tails) {
        SCOPED_TRACE(tail);
        test::BeepRecorder beeps;
        EXPECT_EQ(RunQuietly(tail), 1);
        EXPECT_EQ(beeps.Beeps(), std::vector{MB_ICONERROR});
    }
    // No failure may leave an output or a temporary file behind.
    EXPECT_EQ(test::ListFolder(dir.Path()), (std::vector<std::string>{"a.txt", "folder"}));
}

// Whatever stands in the way of the output, the line on standard error names
// the cause, and nothing at the output's name changes.
TEST(CommandLine, TellsExactlyWhyTheOutputCannotBeWritten) {
    // Rows marked needsPermissions depend on chmod denying access, and are skipped when this
    // reports false.
    const bool enforced = test::PermissionsEnforced();
    const struct {
        const char* name;
        std::function<void(const test::TempDir&)> plant;
        const char* reason;
        bool needsPermissions;
    } cases[] = {
        {"a FIFO", [](const test::TempDir& d) { ::mkfifo((d / "a.txt.txt").c_str(), 0666); },
         "not a regular file", false},
        {"a folder", [](const test::TempDir& d) { ::mkdir((d / "a.txt.txt").c_str(), 0755); },
         "Is a directory", false},
        {"a link to a folder",
         [](const test::TempDir& d) {
             ::mkdir((d / "sub").c_str(), 0755);
             // The link target is relative, so it resolves to the folder "sub" beside the link.
             EXPECT_EQ(::symlink("sub", (d / "a.txt.txt").c_str()), 0);
         },
         "Is a directory", false},
        {"a read-only folder", [](const test::TempDir& d) { ::chmod(d.Path().c_str(), 0555); },
         "Permission denied", true},
        {"a read-only earlier output",
         [](const test::TempDir& d) {
             WriteFile(d / "a.txt.txt", "old");
             ::chmod((d / "a.txt.txt").c_str(), 0444);
         },
         "Permission denied", true},
        {"a full disk",
         [](const test::TempDir&) {
             // Only Write calls fail, with ENOSPC; every other call gets 0, meaning no fault.
             base::sys::SetFaultInjector(
                 [](base::sys::Call call) { return call == base::sys::Call::Write ? ENOSPC : 0; });
         },
         "No space left on device", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && !enforced) {
            continue;
        }
        test::TempDir dir;
        WriteFile(dir / "a.txt", "new");
        c.plant(dir);
        // The snapshot lets the check confirm that the run neither added a temporary file nor
        // removed the planted thing.
        const std::vector<std::string> before = test::ListFolder(dir.Path());
        test::BeepRecorder beeps;
        std::ostringstream errors;
        EXPECT_EQ(RunCommandLine(dir / "a.txt", errors), 1);
        // Cleared before any checking, so the ReadFile and ListFolder calls below, and later rows,
        // are not faulted.
        base::sys::SetFaultInjector({});
        ::chmod(dir.Path().c_str(), 0755);
        // Exactly one line, program name, then path, then reason: strerror text for system errors,
        // "not a regular file" for a FIFO.
        EXPECT_EQ(errors.str(), "varnolet: " + (dir / "a.txt.txt") + ": " + c.reason + "\n");
        EXPECT_EQ(test::ListFolder(dir.Path()), before);
        // Only this row has an earlier output whose content must survive the failed run.
        if (std::string(c.name) == "a read-only earlier output") {
            EXPECT_EQ(ReadFile(dir / "a.txt.txt"), "old");
        }
    }
}

TEST(CommandLine, UnwritableFolderFails) {
    if (!test::PermissionsEnforced()) {
        GTEST_SKIP() << "permissions are not enforced";
    }
    test::TempDir dir;
    WriteFile(dir / "a.txt", "x");
    ::chmod(dir.Path().c_str(), 0555);
    test::BeepRecorder beeps;
    EXPECT_EQ(RunQuietly(dir / "a.txt"), 1);
    EXPECT_EQ(beeps.Beeps(), std::vector{MB_ICONERROR});
    ::chmod(dir.Path().c_str(), 0755);
    // Permissions are restored first so that the existence check can look into the folder.
    EXPECT_FALSE(Exists(dir / "a.txt.txt"));
}

// A success prints nothing. A folder given as input reports "not a regular file", not "Is a
// directory". "--help" is taken as a file name, followed by a hint line.
TEST(CommandLine, TellsFailuresOnStandardErrorOnly) {
    test::TempDir dir;
    WriteFile(dir / "a.txt", "x");
    const struct {
        std::string tail;
        std::string said;
    } cases[] = {
        {dir / "a.txt", ""},
        {dir / "missing", "varnolet: " + (dir / "missing") + ": No such file or directory\n"},
        {dir.Path(), "varnolet: " + dir.Path() + ": not a regular file\n"},
        {"--help", "varnolet: --help: No such file or directory\n"
                   "varnolet: to sweep many files or give options, see 'varnolet-sweep --help'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        test::BeepRecorder beeps;
        std::ostringstream errors;
        RunCommandLine(c.tail, errors);
        EXPECT_EQ(errors.str(), c.said);
    }
}

// Someone who may write into the folder plants things at the output's name;
// the run replaces the name and never writes through it.
TEST(CommandLine, PlantedLinkOrFileAtTheOutputIsReplacedNotWrittenThrough) {
    test::TempDir dir;
    WriteFile(dir / "a.txt", "private");
    WriteFile(dir / "victim", "precious");
    ::chmod((dir / "victim").c_str(), 0444);
    // The output name is a link to a read-only file that belongs to someone else.
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "a.txt.txt").c_str()), 0);
    test::BeepRecorder beeps;
    EXPECT_EQ(RunQuietly(dir / "a.txt"), 0);
    EXPECT_EQ(ReadFile(dir / "victim"), "precious");
    struct stat st {};
    // lstat, so the link itself is inspected and not followed: the victim keeps its content and
    // mode 0444.
    ASSERT_EQ(::lstat((dir / "victim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ASSERT_EQ(::lstat((dir / "a.txt.txt").c_str(), &st), 0);
    // The name now holds a regular file of our own, not the link.
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFile(dir / "a.txt.txt"), "<pre>\r\nprivate\r\n</pre>");

    // A file the planter keeps open never sees the text.
    WriteFile(dir / "a.txt.txt", "");
    ::chmod((dir / "a.txt.txt").c_str(), 0666);
    // This descriptor holds the old, empty file. Reading EOF from it after the run shows the text
    // went into a new file that replaced the name, not into the old one.
    const int planted = ::open((dir / "a.txt.txt").c_str(), O_RDONLY);
    EXPECT_EQ(RunQuietly(dir / "a.txt"), 0);
    char byte = 0;
    EXPECT_EQ(::read(planted, &byte, 1), 0);
    ::close(planted);
}

// A private earlier output stays private; a dangling link at the name is
// replaced like any other link.
TEST(CommandLine, ReplacingKeepsOurOwnOutputsPermissions) {
    test::TempDir dir;
    WriteFile(dir / "a.txt", "private");
    WriteFile(dir / "a.txt.txt", "old");
    ::chmod((dir / "a.txt.txt").c_str(), 0600);
    test::BeepRecorder beeps;
    EXPECT_EQ(RunQuietly(dir / "a.txt"), 0);
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "a.txt.txt").c_str(), &st), 0);
    // An earlier output's mode 0600 carries over to its replacement.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    ASSERT_EQ(::unlink((dir / "a.txt.txt").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "a.txt.txt").c_str()), 0);
    EXPECT_EQ(RunQuietly(dir / "a.txt"), 0);
    EXPECT_EQ(ReadFile(dir / "a.txt.txt"), "<pre>\r\nprivate\r\n</pre>");
    // The dangling link is replaced, and its target is never created.
    EXPECT_FALSE(Exists(dir / "nowhere"));
}

// A write lost on the way to the disk shows at the sync before the rename:
// the earlier output is then still there, whole.
TEST(CommandLine, ALateWriteErrorKeepsTheEarlierOutput) {
    test::TempDir dir;
    WriteFile(dir / "a.txt", "new");
    WriteFile(dir / "a.txt.txt", "earlier");
    // Every Sync fails with EIO while writes succeed, so the error only shows up once the data is
    // flushed.
    base::sys::SetFaultInjector(
        [](base::sys::Call call) { return call == base::sys::Call::Sync ? EIO : 0; });
    test::BeepRecorder beeps;
    const int status = RunQuietly(dir / "a.txt");
    base::sys::SetFaultInjector({});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadFile(dir / "a.txt.txt"), "earlier");
    // The temporary file from the failed run is gone as well.
    EXPECT_EQ(test::ListFolder(dir.Path()), (std::vector<std::string>{"a.txt", "a.txt.txt"}));
}

TEST(CommandLine, FifoAtTheOutputNeverReceivesTheText) {
    test::TempDir dir;
    WriteFile(dir / "a.txt", "private");
    ASSERT_EQ(::mkfifo((dir / "a.txt.txt").c_str(), 0666), 0);
    // O_NONBLOCK lets the open return without a writer; a later read then gives 0 or -1 with
    // EAGAIN when nothing was written, hence the EXPECT_LE.
    const int reader = ::open((dir / "a.txt.txt").c_str(), O_RDONLY | O_NONBLOCK);
    test::BeepRecorder beeps;
    EXPECT_EQ(RunQuietly(dir / "a.txt"), 1);
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    EXPECT_EQ(test::ListFolder(dir.Path()), (std::vector<std::string>{"a.txt", "a.txt.txt"}));
}

TEST(CommandLine, FullDiskKeepsTheEarlierOutputWhole) {
    test::TempDir dir;
    // Each '<' escapes to "&lt;", so 102400 input bytes grow past 409600, well above the
    // 204800-byte limit below.
    WriteFile(dir / "a.txt", std::string(100 * 1024, '<'));
    WriteFile(dir / "a.txt.txt", "earlier output");
    test::BeepRecorder beeps;
    std::ostringstream errors;
    {
        test::FileSizeLimit limit(200 * 1024); // the copy fits, the escaped text does not
        EXPECT_EQ(RunCommandLine(dir / "a.txt", errors), 1);
    }
    // The limit ended with its scope, so these checks read and list without it.
    EXPECT_EQ(ReadFile(dir / "a.txt.txt"), "earlier output");
    EXPECT_EQ(test::ListFolder(dir.Path()), (std::vector<std::string>{"a.txt", "a.txt.txt"}));
    // The size limit surfaces as EFBIG, reported with its strerror text and the output path.
    EXPECT_EQ(errors.str(), "varnolet: " + (dir / "a.txt.txt") + ": File too large\n");
    EXPECT_EQ(beeps.Beeps(), std::vector{MB_ICONERROR});
}

} // namespace
} // namespace varnolet::app
