// Runs the real varnolet-sweep: standard input and output, exit statuses, and
// SIGINT in the middle of a sweep.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "convert/FileOperations.h"
#include "tests/cli/CliOutcome.h"
#include "tests/support/TempDir.h"

namespace varnolet {
namespace {

using test::ListFolder;
using test::ReadFile;
using test::WriteFile;

using Outcome = test::CliOutcome;

// Starts the program with these arguments, standard input read from `input`
// and the two outputs written to files in `dir`.
pid_t Start(const test::TempDir& dir, std::vector<std::string> args, const std::string& input) {
    // The input goes to a file before the fork so that the child can open it as its standard
    // input; the same folder receives the stdout and stderr files that Finish reads back.
    WriteFile(dir / "stdin", input);
    // The name put first becomes argv[0], so the options start at argv[1].
    args.insert(args.begin(), "varnolet-sweep");
    const pid_t pid = ::fork();
    // In the child, descriptors 0, 1 and 2 are replaced by the three files, then execv replaces
    // the process; execv returns only on failure, and 127 then ends the child without running any
    // of the test's code.
    if (pid == 0) {
        ::dup2(::open((dir / "stdin").c_str(), O_RDONLY), 0);
        ::dup2(::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        ::dup2(::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        // execv takes non-const char pointers, so it is given the strings' own buffers; args stays
        // alive in the child until the exec.
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        // execv needs a null pointer after the last argument.
        argv.push_back(nullptr);
        ::execv(VARNOLET_SWEEP_BINARY, argv.data());
        ::_exit(127);
    }
    return pid;
}

Outcome Finish(const test::TempDir& dir, pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A normal exit gives its status, 0 to 255; a death by signal becomes -1000 minus the signal
    // number, e.g. SIGKILL (9) gives -1009, which no exit status can equal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status),
            ReadFile(dir / "stdout"), ReadFile(dir / "stderr")};
}

Outcome Sweep(const test::TempDir& dir, std::vector<std::string> args,
              const std::string& input = "") {
    // The run is waited for to its end before its outputs are read.
    return Finish(dir, Start(dir, std::move(args), input));
}

TEST(CliBinary, TakesNamesOfAnyBytesFromStandardInput) {
    test::TempDir dir;
    ::mkdir((dir / "out").c_str(), 0755);
    const std::vector<std::string> names = {"plain.txt", "new\nline.txt", "\xff\xfe.txt", " blank ",
                                            "cr\r"};
    std::string list;
    for (const std::string& name : names) {
        WriteFile(dir / name, name);
        // Each full path ends in a NUL byte, as -0 asks; only NUL endings keep the names that hold
        // a newline or a CR whole.
        list += dir / name + '\0';
    }

    const Outcome run = Sweep(dir, {"--files-from", "-", "-0", "-o", dir / "out", "-p"}, list);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Five names are listed and five are swept; standard output stays empty and the summary goes
    // to standard error.
    EXPECT_EQ(run.err, "Job done, all files were swept successfully.\n5 swept, 0 failed.\n");
    // Pages are named after the trimmed file name, as in the window.
    EXPECT_EQ(ListFolder(dir / "out"),
              (std::vector<std::string>{"blank.txt", "cr.txt", "new\nline.txt.txt", "plain.txt.txt",
                                        "\xff\xfe.txt.txt"}));

    // Lines: CR LF ends, blank lines skipped.
    const Outcome lines = Sweep(dir, {"--files-from", "-", "-o", dir / "out", "-q", "--dry-run"},
                                dir / "plain.txt\r\n\r\n" + dir / "\xff\xfe.txt\n");
    EXPECT_EQ(lines.status, 0) << lines.err;
    // The first run already made plain.txt.txt, so the dry run names the next free page,
    // plain.txt.txt.txt; each line is the input, a tab, then the page.
    EXPECT_EQ(lines.out, dir / "plain.txt\t" + dir / "out/plain.txt.txt.txt\n" +
                             dir / "\xff\xfe.txt\t" + dir / "out/\xff\xfe.txt.txt.txt\n");
    EXPECT_EQ(lines.err, "");
}

// The report may go to a system name of an open file, or to a pipe, where it
// is written as it is; elsewhere a planted link is replaced, never followed.
TEST(CliBinary, TheReportGoesWhereItsPathLeadsOnlyForDevicesAndOpenFiles) {
    test::TempDir dir;
    ::mkdir((dir / "out").c_str(), 0755);
    WriteFile(dir / "in.txt", "x");
    // /dev/stdout leads to the run's stdout file, so the report lines land in run.out.
    const Outcome toStdout =
        Sweep(dir, {"-q", "-o", dir / "out", "--report", "/dev/stdout", dir / "in.txt"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_NE(toStdout.out.find("\"status\":\"swept\""), std::string::npos) << toStdout.out;

    WriteFile(dir / "victim", "precious");
    // A link is planted where the report should go, pointing at a file whose bytes must not
    // change.
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "report").c_str()), 0);
    const Outcome planted =
        Sweep(dir, {"-q", "-o", dir / "out", "--report", dir / "report", dir / "in.txt"});
    EXPECT_EQ(planted.status, 0) << planted.err;
    // The victim keeps its bytes, and lstat, which does not follow links, finds a regular file at
    // the report's path: the link was replaced, not written through.
    EXPECT_EQ(ReadFile(dir / "victim"), "precious");
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "report").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(ReadFile(dir / "report").find("\"status\":\"swept\""), std::string::npos);
}

// Each case pairs arguments with a status and the whole of standard error: 0 when every row was
// swept, 1 when some rows failed, 2 when the run could not start.
TEST(CliBinary, EndsWithTheStatusScriptsExpect) {
    test::TempDir dir;
    ::mkdir((dir / "out").c_str(), 0755);
    WriteFile(dir / "a.txt", "a");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"-o", dir / "out", "-q", dir / "a.txt"}, 0, ""},
        {{"-o", dir / "out", "-q", dir / "a.txt", dir / "gone", "/dev/null"},
         1,
         dir / "gone: No such file or directory\n/dev/null: not a regular file\n"},
        {{"-o", dir / "a.txt", dir / "a.txt"}, 2, "Invalid output!\n"},
        {{"-o", dir / "out", "-t", dir / "out", dir / "a.txt"}, 2, "Invalid template!\n"},
        {{"-o", dir / "out", "-j", "0", dir / "a.txt"},
         2,
         "varnolet-sweep: --jobs: Value 0 not in range 1 to 1024\n"
         "Try 'varnolet-sweep --help' for more information.\n"},
        {{"-o", dir / "out", "--files-from", dir / "out"},
         2,
         "varnolet-sweep: " + dir / "out: Is a directory\n"},
    };
    // The expected error text labels any case that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const Outcome run = Sweep(dir, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
    // Naming a.txt as the output folder left its bytes untouched.
    EXPECT_EQ(ReadFile(dir / "a.txt"), "a");
    const Outcome help = Sweep(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: varnolet-sweep"), std::string::npos);
}

// regex_match needs the whole name to match, so a name with anything before or after a page name
// is left out.
std::vector<std::string> Matching(const std::string& folder, const char* pattern) {
    std::vector<std::string> found;
    for (const std::string& name : ListFolder(folder)) {
        if (std::regex_match(name, std::regex(pattern))) {
            found.push_back(name);
        }
    }
    return found;
}

TEST(CliBinary, InterruptedSweepEndsCleanlyWith130) {
    test::TempDir dir;
    // Each page holds its text many times over, so a row takes a while.
    std::string templ;
    // 200 placeholders, each filled with 16384 bytes of text, give 3,276,800 bytes of text per
    // page, across 300 rows.
    for (int i = 0; i < 200; ++i) {
        templ += "<p>$Varnolet$</p>\n";
    }
    WriteFile(dir / "page.tpl", templ);
    const std::string text(16 * 1024, 'x');
    std::string list;
    for (int i = 0; i < 300; ++i) {
        const std::string name = dir / ("f" + std::to_string(i) + ".txt");
        WriteFile(name, text);
        list += name + "\n";
    }
    WriteFile(dir / "list", list);
    // The interruption is tried with one worker and with two.
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        const std::string out = dir / (std::string("out") + jobs);
        ::mkdir(out.c_str(), 0755);
        const std::string report = out + ".report";
        const pid_t pid = Start(dir,
                                {"-o", out, "-t", dir / "page.tpl", "-j", jobs, "--files-from",
                                 dir / "list", "--report", report},
                                "");
        // Polls every millisecond until the first finished page appears or 60 seconds pass, so the
        // SIGINT comes after at least one page exists.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Matching(out, R"(f\d+\.txt\.html)").empty() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(pid, SIGINT);
        const Outcome run = Finish(dir, pid);

        // 130 is 128 plus SIGINT's number, 2, the status shells give to a run ended by that
        // signal.
        ASSERT_EQ(run.status, 130) << run.err;
        const std::vector<std::string> pages = Matching(out, R"(f\d+\.txt\.html)");
        // Every entry left in the folder must be a finished page: a page still being written when
        // the signal came must not stay behind in part.
        EXPECT_EQ(ListFolder(out).size(), pages.size()) << "something half-made is left";
        ASSERT_FALSE(pages.empty());
        // Fewer than 300 pages shows that the signal stopped the sweep before its end.
        EXPECT_LT(pages.size(), 300u);
        const std::string page = ReadFile(out + "/" + pages.front());
        std::size_t lines = 0;
        const std::string reportText = ReadFile(report);
        for (const std::string& name : pages) {
            // All inputs are alike, so every page must equal the first; a shorter page would have
            // been cut off.
            EXPECT_EQ(ReadFile(out + "/" + name), page) << name;
            // Each page's full path appears in the report as a quoted string.
            EXPECT_NE(reportText.find("\"" + out + "/" + name + "\""), std::string::npos);
        }
        for (char c : reportText) {
            lines += c == '\n' ? 1 : 0;
        }
        // The report holds exactly one line per page made, so rows never begun get no report line.
        EXPECT_EQ(lines, pages.size());
        EXPECT_NE(run.err.find("not begun (interrupted)"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace varnolet
