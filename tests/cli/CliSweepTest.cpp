// varnolet-sweep run in-process: the pages are the window's sweep's, byte for
// byte and name for name, on one thread or several; the dry run names what the
// sweep then makes; the report tells every row.
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ExitStatus.h"
#include "cli/SweepRun.h"
#include "convert/Sweep.h"
#include "platform/FileSystem.h"
#include "tests/cli/CliOutcome.h"
#include "tests/cli/SweepInProcess.h"
#include "tests/support/TempDir.h"

namespace varnolet::cli {
namespace {

using test::ListFolder;
using test::ReadFile;
using test::WriteFile;

using Outcome = test::CliOutcome;

// Runs the sweep in this process and gives back the same kind of outcome the binary tests get.
Outcome Sweep(std::vector<std::string> args) {
    return test::SweepInProcess(std::move(args));
}

// Every file of a folder with its bytes, so that two folders compare whole.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& folder) {
    // folder must end in "/", as OutputFolder's do, because paths are folder plus name; lstat
    // leaves links unfollowed, and anything but a regular file compares as "(other)", so the
    // planted folder and link count too.
    std::vector<std::pair<std::string, std::string>> contents;
    for (const std::string& name : ListFolder(folder)) {
        struct stat st {};
        ::lstat((folder + name).c_str(), &st);
        contents.emplace_back(name, S_ISREG(st.st_mode) ? ReadFile(folder + name) : "(other)");
    }
    return contents;
}

class CliSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"in", "in/a", "in/b", "in/c"}) {
            ::mkdir((m_dir / sub).c_str(), 0755);
        }
        // Taken before any run, so that TearDown can require the temporary folder to hold the same
        // entries afterwards.
        m_tempBefore = ListFolder(platform::GetTempFolderPath());
        // Names that compete: the same file name in three folders, a name that
        // is another's page name, and two that share nothing.
        const std::pair<const char*, std::string> inputs[] = {
            {"in/a/notes.txt", "Hello & bye\r\nline2"},
            {"in/b/notes.txt", "caf\xe9 \"quoted\"\r\n\r\n  two  spaces\n"},
            {"in/c/notes.txt", ""},
            {"in/notes.txt.txt", "<tag>\rlone CR\r"},
            {"in/notes.txt.html", "$Varnolet$ inside"},
            {"in/other.txt", "caf\xc3\xa9 \xe2\x82\xac\f"},
            {"in/z", std::string(300000, 'z') + "\r\n"},
        };
        // m_rows keeps the inputs in this order, so m_rows[0] to m_rows[6] are these files and
        // m_rows[7] is the missing one added next.
        for (const auto& [name, bytes] : inputs) {
            WriteFile(m_dir / name, bytes);
            m_rows.push_back(m_dir / name);
        }
        // The row that does not exist comes last, so each full sweep ends with exactly one
        // failure.
        m_rows.push_back(m_dir / "in/missing.txt");
        // Two placeholders, so with this template each page holds its text twice.
        WriteFile(m_dir / "page.tpl", "<html>\n<p>$Varnolet$</p>\n$Varnolet$</html>");
    }

    void TearDown() override { EXPECT_EQ(ListFolder(platform::GetTempFolderPath()), m_tempBefore); }

    // An output folder with entries in the way of some page names.
    std::string OutputFolder(const std::string& name) const {
        // The name ends in "/", so tests append page names directly; a folder at notes.txt.txt and
        // a dangling link at notes.txt.html.html take names that some pages would want, and the
        // sweep must pass over them.
        const std::string folder = m_dir / (name + "/");
        ::mkdir(folder.c_str(), 0755);
        ::mkdir((folder + "notes.txt.txt").c_str(), 0755);
        EXPECT_EQ(::symlink("nowhere", (folder + "notes.txt.html.html").c_str()), 0);
        return folder;
    }

    test::TempDir m_dir;
    std::vector<std::string> m_tempBefore;
    std::vector<std::string> m_rows;
};

// Eight option sets times two templates times three worker counts make 48 runs, each into a fresh
// folder numbered by round and compared with one window sweep of the same option set and template.
TEST_F(CliSweepTest, MakesTheWindowsPagesOnOneThreadOrSeveral) {
    int round = 0;
    for (unsigned flags = 0; flags < 8; ++flags) {
        // Bit 1 is spaces, bit 2 numeric and bit 4 pre: flags 5, for one, sets spaces and pre,
        // passed on below as -s and -p.
        const convert::SweepOptions options{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
        for (const std::string& templateText : {std::string(), m_dir / "page.tpl"}) {
            const std::string window = OutputFolder("window" + std::to_string(round));
            const convert::SweepResult expected =
                convert::SweepFiles(m_rows, window, templateText, options);
            for (const char* jobs : {"1", "2", "5"}) {
                SCOPED_TRACE("options " + std::to_string(flags) + " template '" + templateText +
                             "' jobs " + jobs);
                const std::string out = OutputFolder("cli" + std::to_string(round++));
                // An empty -t value means no template, matching the window's empty templateText.
                std::vector<std::string> args = {"-o", out, "-t", templateText, "-j", jobs};
                for (const auto& [set, flag] : {std::pair{options.spaces, "-s"},
                                                {options.numeric, "-n"},
                                                {options.pre, "-p"}}) {
                    if (set) {
                        args.push_back(flag);
                    }
                }
                args.insert(args.end(), m_rows.begin(), m_rows.end());

                const Outcome run = Sweep(args);

                // The missing last row fails and the other seven are swept.
                EXPECT_EQ(run.status, kExitSomeFailed);
                EXPECT_EQ(expected.failures, 1);
                // The same names and bytes show that the window and the command line pick the same
                // free names, however many workers run.
                EXPECT_EQ(Contents(out), Contents(window));
                EXPECT_EQ(run.err,
                          m_rows.back() +
                              ": No such file or directory\n"
                              "Job done, some files could not be swept.\n7 swept, 1 failed.\n");
            }
        }
    }
}

TEST_F(CliSweepTest, TheDryRunNamesThePagesTheSweepThenMakesAndWritesNothing) {
    const std::string out = OutputFolder("out");
    const auto before = Contents(out);
    // The list adds m_rows[4], repeats m_rows[0] and adds the folder in/a.
    WriteFile(m_dir / "list", m_rows[4] + "\n" + m_rows[0] + "\n" + m_dir / "in/a" + "\n");
    std::vector<std::string> args = {
        "-o", out, "-t", m_dir / "page.tpl", "--files-from", m_dir / "list", "--report", "-"};
    // m_rows[0] to m_rows[3] are given as paths; the listed rows follow them.
    args.insert(args.end(), m_rows.begin(), m_rows.begin() + 4);

    std::vector<std::string> dryArgs = args;
    dryArgs.push_back("--dry-run");
    dryArgs.push_back("-q");
    const Outcome dry = Sweep(dryArgs);
    // The dry run left the output folder as it was.
    EXPECT_EQ(Contents(out), before);
    const Outcome swept = Sweep(args);

    // The folder row fails in both runs.
    EXPECT_EQ(dry.status, kExitSomeFailed);
    EXPECT_EQ(swept.status, kExitSomeFailed);
    // The dry run prints its names and the same report lines as the sweep.
    std::string names;
    std::string reportOfDryRun;
    std::istringstream lines(dry.out);
    // With --report -, the report shares standard output with the dry run's names; report lines
    // are the ones starting with "{".
    for (std::string line; std::getline(lines, line);) {
        (line.starts_with("{") ? reportOfDryRun : names) += line + "\n";
    }
    EXPECT_EQ(reportOfDryRun, swept.out);
    const std::string folder = m_dir / "in/a";
    // Traced: m_rows[0] takes notes.txt.html, and m_rows[1] passes it and the planted link to take
    // .html three times; m_rows[2] takes it four times. m_rows[3] gets notes.txt.txt.html, since
    // the planted folder is not in its way. m_rows[4] starts at the link notes.txt.html.html and
    // passes the names of rows 1 and 2, so it takes .html five times. The repeated m_rows[0]
    // appears once, and the folder has an empty page.
    EXPECT_EQ(names, m_rows[0] + "\t" + out + "notes.txt.html\n" + m_rows[1] + "\t" + out +
                         "notes.txt.html.html.html\n" + m_rows[2] + "\t" + out +
                         "notes.txt.html.html.html.html\n" + m_rows[3] + "\t" + out +
                         "notes.txt.txt.html\n" + m_rows[4] + "\t" + out +
                         "notes.txt.html.html.html.html.html\n" + folder + "\t\n");
    // With -q, standard error keeps only the failed row's line, with no summary.
    EXPECT_EQ(dry.err, folder + ": not a regular file\n");
}

TEST_F(CliSweepTest, ReportsEveryRowSoThatEveryByteSurvives) {
    // A name with a byte outside UTF-8, a tab and double quotes.
    const std::string odd = m_dir / "in/t\xe9st\t\"1\".txt";
    WriteFile(odd, "caf\xc3\xa9");
    const std::string out = OutputFolder("out");

    const Outcome run = Sweep({"-o", out, "--report", m_dir / "report", "--encoding", "auto", "-q",
                               odd, m_rows[6], m_rows[7]});

    EXPECT_EQ(run.status, kExitSomeFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, m_rows[7] + ": No such file or directory\n");
    EXPECT_EQ(ReadFile(m_dir / "report"),
              "{\"input\":\"" + m_dir.Path() + "in/t\\udce9st\\t\\\"1\\\".txt\",\"output\":\"" +
                  out +
                  "t\\udce9st\\t\\\"1\\\".txt.txt\",\"status\":\"swept\",\"reason\":\"\","
                  "\"encoding\":\"utf-8\"}\n"
                  "{\"input\":\"" +
                  m_rows[6] + "\",\"output\":\"" + out +
                  "z.txt\",\"status\":\"swept\",\"reason\":\"\",\"encoding\":\"latin1\"}\n"
                  "{\"input\":\"" +
                  m_rows[7] +
                  "\",\"output\":\"\",\"status\":\"failed\","
                  "\"reason\":\"No such file or directory\",\"encoding\":\"latin1\"}\n");
    // Without a template the page is the name plus ".txt"; the é in its text becomes &eacute;, and
    // the page ends in CR LF.
    EXPECT_EQ(ReadFile(out + "t\xe9st\t\"1\".txt.txt"), "caf&eacute;\r\n");
}

TEST_F(CliSweepTest, RefusesToStartOnBadFieldsAndEndsQuietlyWithoutRows) {
    const std::string out = OutputFolder("out");
    const auto before = Contents(out);
    ::mkdir((m_dir / "empty").c_str(), 0755);
    // A file, a missing folder and an empty name are each an invalid output; a folder or blanks
    // are each an invalid template; a report in a missing folder gives the system message; "a/b"
    // as an extension is refused by the engine while it walks the folder.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"-o", m_rows[0], m_rows[0]}, kExitCannotStart, "Invalid output!\n"},
        {{"-o", m_dir / "nowhere", m_rows[0]}, kExitCannotStart, "Invalid output!\n"},
        {{"-o", "", m_rows[0]}, kExitCannotStart, "Invalid output!\n"},
        {{"-o", out, "-t", m_dir / "in", m_rows[0]}, kExitCannotStart, "Invalid template!\n"},
        {{"-o", out, "-t", "  ", m_rows[0]}, kExitCannotStart, "Invalid template!\n"},
        {{"-o", out, "--report", m_dir / "in/nowhere/r", m_rows[0]},
         kExitCannotStart,
         "varnolet-sweep: " + m_dir / "in/nowhere/r" + ": No such file or directory\n"},
        {{"-o", out, "-e", "a/b", m_dir / "in"},
         kExitCannotStart,
         "varnolet-sweep: " + m_dir / "in" +
             ": The szPattern parameter contains invalid "
             "characters.\n"},
        {{"-o", out, "-t", " -None ", m_dir / "empty"}, kExitSuccess, ""},
    };
    // The last case names an empty folder: there are no rows, the status is success, and nothing
    // at all is printed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const Outcome run = Sweep(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        // No case may write anything into the output folder.
        EXPECT_EQ(Contents(out), before);
    }
}

} // namespace
} // namespace varnolet::cli
