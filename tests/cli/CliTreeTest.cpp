// varnolet-sweep --tree and --update, run in-process: each page lands in its
// row's folder below the output folder, made as needed and never through a
// link; a refresh writes only what changed.
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ExitStatus.h"
#include "cli/SweepRun.h"
#include "cli/TreePlacement.h"
#include "tests/cli/CliOutcome.h"
#include "tests/cli/SweepInProcess.h"
#include "tests/support/TempDir.h"

namespace varnolet::cli {
namespace {

using test::ListFolder;
using test::ReadFile;
using test::WriteFile;
using Outcome = test::CliOutcome;

// Same in-process runner as the flat sweep tests.
Outcome Sweep(std::vector<std::string> args) {
    return test::SweepInProcess(std::move(args));
}

// Every regular file below `folder`, by its path relative to it, with its bytes.
void Collect(const std::string& folder, const std::string& relative,
             std::vector<std::pair<std::string, std::string>>& files) {
    // relative is "" at the top and ends in "/" below, so it prefixes names directly; lstat means
    // a link to a folder is not entered but listed as "(other)". Folders themselves are not
    // listed, so an empty one leaves no trace.
    for (const std::string& name : ListFolder(folder + relative)) {
        const std::string path = relative + name;
        struct stat st {};
        ::lstat((folder + path).c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            Collect(folder, path + "/", files);
        } else {
            files.emplace_back(path, S_ISREG(st.st_mode) ? ReadFile(folder + path) : "(other)");
        }
    }
}

// folder must end in "/", as m_out does, for folder plus path to join.
std::vector<std::pair<std::string, std::string>> Tree(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    Collect(folder, "", files);
    return files;
}

void SetModified(const std::string& path, time_t when) {
    // Access and modification times both become when, in seconds since the epoch.
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

class CliTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"src", "src/a", "src/a/b", "src/c", "out", "elsewhere"}) {
            ::mkdir((m_dir / sub).c_str(), 0755);
        }
        WriteFile(m_dir / "src/x.txt", "top & level");
        WriteFile(m_dir / "src/a/x.txt", "in a");
        WriteFile(m_dir / "src/a/b/x.txt", "in a/b <deep>");
        WriteFile(m_dir / "src/c/notes", "caf\xc3\xa9");
        m_src = m_dir / "src";
        // m_src has no trailing slash; m_out has one, so a page's path is m_out plus its relative
        // name.
        m_out = m_dir / "out/";
    }

    // Each page sits in the folder that matches its input's folder below src. "notes", having no
    // extension, becomes notes.txt, and the others gain ".txt". &, < and > become entities, é
    // becomes &eacute;, and each page ends in CR LF.
    const std::vector<std::pair<std::string, std::string>> kFirstTree = {
        {"a/b/x.txt.txt", "in a/b &lt;deep&gt;\r\n"},
        {"a/x.txt.txt", "in a\r\n"},
        {"c/notes.txt", "caf&eacute;\r\n"},
        {"x.txt.txt", "top &amp; level\r\n"},
    };

    test::TempDir m_dir;
    std::string m_src;
    std::string m_out;
};

TEST_F(CliTreeTest, EachPageGoesToItsRowsFolderWhateverTheWorkers) {
    // One worker and three must give the same tree.
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        test::TempDir out;
        const Outcome run = Sweep({"--tree", "-j", jobs, "-o", out.Path(), m_src});
        EXPECT_EQ(run.status, kExitSuccess) << run.err;
        EXPECT_EQ(Tree(out.Path()), kFirstTree);
        // A second run repeats the extension within each folder, as a flat sweep does.
        EXPECT_EQ(Sweep({"--tree", "-j", jobs, "-o", out.Path(), m_src}).status, kExitSuccess);
        // The second run finds a/b/x.txt.txt taken and writes a/b/x.txt.txt.txt beside it.
        EXPECT_EQ(ReadFile(out / "a/b/x.txt.txt.txt"), "in a/b &lt;deep&gt;\r\n");
    }
}

TEST_F(CliTreeTest, FilesAndListedRowsCountFromTheBaseAndRowsOutsideItFail) {
    // The listed path through elsewhere/.. cleans by its text to src/c/notes, which lies under the
    // base; stray lies outside it and fails.
    WriteFile(m_dir / "list", m_src + "/a/b/x.txt\n" + m_dir / "elsewhere/../src/c/notes\n");
    WriteFile(m_dir / "stray", "outside");
    const Outcome run = Sweep({"--tree", "--base", m_src + "/", "-o", m_out, m_src + "/a/x.txt",
                               m_dir / "stray", "--files-from", m_dir / "list"});
    EXPECT_EQ(run.status, kExitSomeFailed);
    // Three rows are swept, each page placed by its input's path below the base.
    EXPECT_EQ(Tree(m_out), (std::vector<std::pair<std::string, std::string>>{
                               {"a/b/x.txt.txt", "in a/b &lt;deep&gt;\r\n"},
                               {"a/x.txt.txt", "in a\r\n"},
                               {"c/notes.txt", "caf&eacute;\r\n"},
                           }));
    // The base appears as it was given, with its trailing slash.
    EXPECT_EQ(run.err, m_dir / "stray" + ": not under " + m_src +
                           "/, the folder its page's place counts from\n"
                           "Job done, some files could not be swept.\n3 swept, 1 failed.\n");
}

// What someone planted where a folder or a page should be is never followed,
// written through or replaced: that row fails, the others go on.
TEST_F(CliTreeTest, PlantedLinksFilesAndFifosAreNeverFollowedOrReplaced) {
    // A link to elsewhere stands where the folder a/ would be made, and a plain file where c/
    // would be; the rows below them fail, while x.txt still gets its page.
    ASSERT_EQ(::symlink((m_dir / "elsewhere").c_str(), (m_out + "a").c_str()), 0);
    WriteFile(m_out + "c", "a file where a folder should be");
    const Outcome run = Sweep({"--tree", "-o", m_out, m_src});
    EXPECT_EQ(run.status, kExitSomeFailed);
    // Nothing was written through the link.
    EXPECT_EQ(ListFolder(m_dir / "elsewhere"), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(m_out + "c"), "a file where a folder should be");
    EXPECT_EQ(ReadFile(m_out + "x.txt.txt"), "top &amp; level\r\n");
    EXPECT_NE(run.err.find(m_src + "/a/x.txt: cannot make the folder " + m_out +
                           "a/: another kind of entry stands at its name\n"),
              std::string::npos)
        << run.err;

    // A refresh never replaces what is not a regular file at a page's name.
    test::TempDir out;
    ::mkdir((out / "c").c_str(), 0755);
    // A fifo takes the name of c/notes.txt's page, and a dangling link to elsewhere/victim takes
    // x.txt.txt.
    ASSERT_EQ(::mkfifo((out / "c/notes.txt").c_str(), 0644), 0);
    ASSERT_EQ(::symlink((m_dir / "elsewhere/victim").c_str(), (out / "x.txt.txt").c_str()), 0);
    const Outcome refresh = Sweep({"--tree", "--update", "-o", out.Path(), m_src});
    EXPECT_EQ(refresh.status, kExitSomeFailed);
    EXPECT_NE(refresh.err.find(m_src + "/c/notes: cannot replace the page: it is not a regular "
                                       "file\n"),
              std::string::npos)
        << refresh.err;
    struct stat st {};
    ASSERT_EQ(::lstat((out / "c/notes.txt").c_str(), &st), 0);
    // Both entries keep their kind after the refresh.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat((out / "x.txt.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The link was not written through: its target was never made.
    EXPECT_FALSE(test::Exists(m_dir / "elsewhere/victim"));
}

TEST_F(CliTreeTest, AnUpdateWritesWhatIsMissingOrOlderAndSkipsTheRest) {
    // On an empty output folder, --update writes all four pages.
    ASSERT_EQ(Sweep({"--tree", "--update", "-o", m_out, m_src}).status, kExitSuccess);
    const std::vector<std::pair<std::string, std::string>> first = {
        {"a/b/x.txt.txt", "in a/b &lt;deep&gt;\r\n"},
        {"a/x.txt.txt", "in a\r\n"},
        {"c/notes.txt", "caf&eacute;\r\n"},
        {"x.txt.txt", "top &amp; level\r\n"},
    };
    EXPECT_EQ(Tree(m_out), first);

    // Nothing changed: nothing is written.
    const Outcome again = Sweep({"--tree", "--update", "-o", m_out, "--report", "-", m_src});
    // With nothing newer, every row is skipped, reported as "skipped" and counted apart from swept
    // and failed.
    EXPECT_EQ(again.status, kExitSuccess);
    EXPECT_EQ(Tree(m_out), first);
    EXPECT_NE(again.out.find("\"status\":\"skipped\""), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("\"status\":\"swept\""), std::string::npos) << again.out;
    EXPECT_EQ(again.err, "Job done, all files were swept successfully.\n0 swept, 0 failed, "
                         "4 skipped.\n");

    // An input newer than its page replaces it under the same name; a page
    // newer than its input stays; a missing page is written.
    WriteFile(m_dir / "src/a/x.txt", "edited");
    // Input at 2,000,000,000 s against page at 1,900,000,000 s: the input is newer, so the page is
    // written again under the same name, not as a/x.txt.txt.txt.
    SetModified(m_dir / "src/a/x.txt", 2'000'000'000);
    SetModified(m_out + "a/x.txt.txt", 1'900'000'000);
    WriteFile(m_dir / "src/x.txt", "edited too, but older than its page");
    // Set back to 1,000,000,000 s, older than its page made earlier in this test, so its new text
    // is not swept.
    SetModified(m_dir / "src/x.txt", 1'000'000'000);
    // A missing page is written whatever its input's time.
    ASSERT_EQ(::unlink((m_out + "c/notes.txt").c_str()), 0);
    const Outcome refresh = Sweep({"--tree", "--update", "-o", m_out, m_src});
    EXPECT_EQ(refresh.status, kExitSuccess);
    // a/x.txt and c/notes are swept; x.txt and a/b/x.txt are skipped.
    EXPECT_EQ(refresh.err, "Job done, all files were swept successfully.\n2 swept, 0 failed, "
                           "2 skipped.\n");
    EXPECT_EQ(Tree(m_out), (std::vector<std::pair<std::string, std::string>>{
                               {"a/b/x.txt.txt", "in a/b &lt;deep&gt;\r\n"},
                               {"a/x.txt.txt", "edited\r\n"},
                               {"c/notes.txt", "caf&eacute;\r\n"},
                               {"x.txt.txt", "top &amp; level\r\n"},
                           }));

    // The dry run tells the same without writing.
    SetModified(m_dir / "src/a/b/x.txt", 2'100'000'000);
    // a/b/x.txt is now newer than its page, so the dry run reports it as swept while the page
    // keeps its old bytes.
    const Outcome dry = Sweep(
        {"--tree", "--update", "--dry-run", "-o", m_out, "--report", m_dir / "report", m_src});
    EXPECT_EQ(dry.status, kExitSuccess);
    EXPECT_EQ(ReadFile(m_out + "a/b/x.txt.txt"), "in a/b &lt;deep&gt;\r\n");
    const std::string report = ReadFile(m_dir / "report");
    EXPECT_NE(
        report.find("b/x.txt\",\"output\":\"" + m_out + "a/b/x.txt.txt\",\"status\":\"swept\""),
        std::string::npos)
        << report;
}

// --update without --tree cannot start. An empty value after "=" is refused for output, report,
// files-from and base, but accepted for template, extensions and keywords.
TEST(CliArguments, UpdateNeedsTreeAndEmptyValuesAreValues) {
    test::TempDir dir;
    WriteFile(dir / "in.txt", "x");
    ::mkdir((dir / "out").c_str(), 0755);
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--update", "-o", dir / "out", dir / "in.txt"},
         kExitCannotStart,
         "varnolet-sweep: --update needs --tree\nTry 'varnolet-sweep --help' for more "
         "information.\n"},
        // The empty template is no template: the text file after it stays a row.
        {{"--template=", "-o", dir / "out", dir / "in.txt"},
         kExitSuccess,
         "Job done, all files were swept successfully.\n1 swept, 0 failed.\n"},
        {{"-t", "", "-o", dir / "out", dir / "in.txt"},
         kExitSuccess,
         "Job done, all files were swept successfully.\n1 swept, 0 failed.\n"},
        {{"--output=", dir / "in.txt"}, kExitCannotStart, "Invalid output!\n"},
        {{"--report=", "-o", dir / "out", dir / "in.txt"},
         kExitCannotStart,
         "varnolet-sweep: --report needs a value\nTry 'varnolet-sweep --help' for more "
         "information.\n"},
        {{"--files-from=", "-o", dir / "out", dir / "in.txt"},
         kExitCannotStart,
         "varnolet-sweep: --files-from needs a value\nTry 'varnolet-sweep --help' for more "
         "information.\n"},
        {{"--base=", "--tree", "-o", dir / "out", dir / "in.txt"},
         kExitCannotStart,
         "varnolet-sweep: --base needs a value\nTry 'varnolet-sweep --help' for more "
         "information.\n"},
        {{"--extensions=", "--keywords=", "-o", dir / "out", dir / "in.txt"},
         kExitSuccess,
         "Job done, all files were swept successfully.\n1 swept, 0 failed.\n"},
    };
    for (const auto& c : cases) {
        // The first argument differs from case to case, so it labels a failing one.
        SCOPED_TRACE(c.args.front());
        const Outcome run = Sweep(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
    // Three runs succeed, each adding one more ".txt" to in.txt's page name.
    EXPECT_EQ(ListFolder(dir / "out"),
              (std::vector<std::string>{"in.txt.txt", "in.txt.txt.txt", "in.txt.txt.txt.txt"}));
}

TEST(CliArguments, AFlatNameTooLongForTheFileSystemSaysSoAndNamesTheTree) {
    test::TempDir dir;
    // With a 250-byte name, the first page name of 254 bytes fits; the second run needs 258 bytes,
    // which passes the limit, so that row fails with a hint at --tree.
    const std::string name(250, 'n');
    WriteFile(dir / name, "x");
    ::mkdir((dir / "out").c_str(), 0755);
    EXPECT_EQ(Sweep({"-o", dir / "out", dir / name}).status, kExitSuccess);
    const Outcome run = Sweep({"-o", dir / "out", dir / name});
    EXPECT_EQ(run.status, kExitSomeFailed);
    EXPECT_EQ(run.err, dir / name +
                           ": cannot name the page: its name would pass the file system's length "
                           "limit (varnolet-sweep --tree keeps each folder's pages apart)\n"
                           "Job done, some files could not be swept.\n0 swept, 1 failed.\n");
}

// A relative path is joined to the given working folder, "." and empty parts are dropped, ".."
// removes one part but never climbs above "/", and a trailing slash is dropped; /cwd need not
// exist.
TEST(TreePlacement, CleansPathsByTheirTextAlone) {
    const struct {
        const char* path;
        const char* clean;
    } cases[] = {
        {"a/b", "/cwd/a/b"}, {"./a//b/", "/cwd/a/b"},    {"/x/../y", "/y"}, {"../../..", "/"},
        {"/", "/"},          {"a/./b/../c", "/cwd/a/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CleanAbsolute(c.path, "/cwd"), c.clean);
    }
}

} // namespace
} // namespace varnolet::cli
