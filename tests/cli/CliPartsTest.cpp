// The pieces of varnolet-sweep on their own: arguments, path lists, the JSON
// text, the rows and the grouping that keeps parallel sweeps' names right.
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CollectRows.h"
#include "cli/ExitStatus.h"
#include "cli/JsonText.h"
#include "cli/PathList.h"
#include "cli/SweepArguments.h"
#include "tests/support/TempDir.h"

namespace varnolet::cli {
namespace {

// Takes args by value so that the program name can be put first; argv points into those strings,
// which outlive the parse call.
ParsedArguments Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "varnolet-sweep");
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    return ParseSweepArguments(static_cast<int>(argv.size()), argv.data());
}

// Every case must give no arguments, exit with kExitCannotStart, mark its text as an error, name
// what was wrong and point to --help.
TEST(SweepArgumentsTest, RefusesWhatIsWrongWithAUsageError) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"-o", "out", "--bogus", "a"}, "--bogus"},
        {{"-o", "out", "-j", "0", "a"}, "--jobs"},
        {{"-o", "out", "-j", "two", "a"}, "--jobs"},
        {{"a"}, "--output is required"},
        {{"-o", "out"}, "at least one PATH or --files-from"},
        {{"-o", "out", "--encoding", "utf8", "a"}, "--encoding"},
        {{"-o", "out", "-0", "a"}, "--null needs --files-from"},
        {{"-o", "out", "-t"}, "--template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ParsedArguments parsed = Parse(c.args);
        EXPECT_FALSE(parsed.arguments);
        EXPECT_EQ(parsed.status, kExitCannotStart);
        EXPECT_TRUE(parsed.textIsError);
        EXPECT_NE(parsed.text.find(c.says), std::string::npos) << parsed.text;
        EXPECT_NE(parsed.text.find("varnolet-sweep --help"), std::string::npos);
    }
}

TEST(SweepArgumentsTest, ReadsEveryOption) {
    // "-spn" bundles three flags, and "--" ends the options, so "-b" after it is a path; values
    // that begin with spaces or hold a dash, such as " -NONE " and "txt,-?", are kept as they
    // stand.
    const ParsedArguments parsed =
        Parse({"-spn", "-o", "out",          "-t", " -NONE ", "-e",         "txt,-?", "-k",
               "rep",  "-l", "--files-from", "-",  "-0",      "--encoding", "auto",   "--dry-run",
               "-j",   "3",  "--report",     "-",  "-q",      "a",          "--",     "-b"});
    ASSERT_TRUE(parsed.arguments) << parsed.text;
    const SweepArguments& a = *parsed.arguments;
    EXPECT_EQ(a.paths, (std::vector<std::string>{"a", "-b"}));
    EXPECT_EQ(a.output, "out");
    EXPECT_EQ(a.templateText, " -NONE ");
    EXPECT_TRUE(a.options.spaces && a.options.numeric && a.options.pre);
    EXPECT_EQ(a.options.encoding, convert::Encoding::Auto);
    EXPECT_EQ(a.extensions, "txt,-?");
    EXPECT_EQ(a.keywords, "rep");
    EXPECT_TRUE(a.local && a.nullSeparated && a.dryRun && a.quiet);
    EXPECT_EQ(a.filesFrom, "-");
    EXPECT_EQ(a.report, "-");
    EXPECT_EQ(a.jobs, 3u);

    // With only -o and one path, the encoding defaults to Auto, jobs to 1, and files-from and
    // report stay unset.
    const ParsedArguments plain = Parse({"-o", "out", "a"});
    ASSERT_TRUE(plain.arguments);
    EXPECT_EQ(plain.arguments->options.encoding, convert::Encoding::Auto);
    EXPECT_EQ(plain.arguments->jobs, 1u);
    EXPECT_FALSE(plain.arguments->filesFrom || plain.arguments->report);
}

TEST(SweepArgumentsTest, HelpAndVersionGoToStandardOutput) {
    const ParsedArguments help = Parse({"--help"});
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_FALSE(help.textIsError);
    EXPECT_NE(help.text.find("--files-from"), std::string::npos);
    EXPECT_NE(help.text.find("\\udcXX"), std::string::npos);
    const ParsedArguments version = Parse({"-V"});
    EXPECT_EQ(version.status, kExitSuccess);
    EXPECT_EQ(version.text, "varnolet-sweep (Varnolet v1.0.65)\n");
}

// Feeds the bytes through a pipe to ReadPathList and collects, in order, each path its callback
// receives.
std::vector<std::string> ReadList(const std::string& bytes, bool nullSeparated) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    // The writer runs beside the reader: a long list does not fit in the pipe.
    std::thread writer([&] {
        // The writer closes its end after the last byte; that end of file is what lets
        // ReadPathList return.
        EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(ends[1]);
    });
    std::vector<std::string> paths;
    EXPECT_TRUE(ReadPathList(ends[0], nullSeparated,
                             [&](std::string&& path) { paths.push_back(std::move(path)); }));
    // Joined only after the reading: the writer can finish only once the reader has drained the
    // pipe.
    writer.join();
    ::close(ends[0]);
    return paths;
}

// Line mode drops only the one CR right before an LF ("a\rb\r\r\n" gives "a\rb\r") and skips blank
// and whitespace-only lines, but keeps spaces around other names and a last line with no end. NUL
// mode keeps newlines and CRs, skips the empty name between two NULs, and keeps a last name with
// no NUL.
TEST(PathListTest, CutsLinesAndNulEndedNames) {
    using Paths = std::vector<std::string>;
    const struct {
        const char* name;
        std::string bytes;
        bool nullSeparated;
        Paths paths;
    } cases[] = {
        {"CR LF, blank lines, no last end", "a\r\n\r\n \t\nb c\nd", false, {"a", "b c", "d"}},
        {"a lone CR stays", "a\rb\r\r\n", false, {"a\rb\r"}},
        {"bytes of any kind",
         "\xff\xfe.txt\n caf\xc3\xa9 \n",
         false,
         {"\xff\xfe.txt", " caf\xc3\xa9 "}},
        {"NUL-ended, exact", std::string("x\ny\r\0\0 z \0w", 11), true, {"x\ny\r", " z ", "w"}},
        {"empty", "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadList(c.bytes, c.nullSeparated), c.paths);
    }
}

// 20000 names of 30 to 34 bytes, with LF and CR LF ends taking turns, make about 700 KB, so some
// names straddle the reader's blocks.
TEST(PathListTest, NamesCutByTheReadBlocksComeWhole) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("/some/folder/file number " + std::to_string(i) + ".txt");
        bytes += expected.back() + (i % 2 ? "\r\n" : "\n");
    }
    EXPECT_EQ(ReadList(bytes, false), expected);
}

TEST(JsonTextTest, EscapesWhatJsonNeedsAndKeepsEveryByte) {
    const struct {
        std::string bytes;
        const char* json;
    } cases[] = {
        {"plain/path.txt", R"("plain/path.txt")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {std::string("\t\n\r\b\f\x01\x1f\x7f", 8), R"("\t\n\r\b\f\u0001\u001f)"
                                                   "\x7f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"\xff.txt", R"("\udcff.txt")"},
        {"cut \xc3", R"("cut \udcc3")"},
        {"\xed\xa0\x80", R"("\udced\udca0\udc80")"},
        {"\xc0\xaf", R"("\udcc0\udcaf")"},
        {"\xe9t\xe9", R"("\udce9t\udce9")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string out;
        AppendJsonString(out, c.bytes);
        EXPECT_EQ(out, c.json);
    }
}

// Paths given directly become rows whatever their extension or existence (b.htm, missing). The
// folder is walked for TXT regardless of case, giving a.txt and c.TXT but not d.doc. IN/B.HTM and
// the listed A.TXT are left out as differing from earlier rows only in letter case. The listed
// folder in/sub becomes a row itself.
TEST(CollectRowsTest, FilesFoldersAndListsInOrderEachPathOnce) {
    test::TempDir dir;
    ::mkdir((dir / "in").c_str(), 0755);
    ::mkdir((dir / "in/sub").c_str(), 0755);
    for (const char* name : {"in/a.txt", "in/b.htm", "in/sub/c.TXT", "in/sub/d.doc"}) {
        test::WriteFile(dir / name, name);
    }
    test::WriteFile(dir / "list", dir / "in/A.TXT\r\n" + dir / "in/sub\n" + dir / "gone\n");
    SweepArguments arguments;
    arguments.paths = {dir / "in/b.htm", dir / "in", dir / "missing", dir / "IN/B.HTM"};
    arguments.extensions = "TXT";
    arguments.filesFrom = dir / "list";

    CollectedRows collected = CollectRows(arguments, -1);

    ASSERT_EQ(collected.error, "");
    ASSERT_EQ(collected.rows.size(), 6u);
    EXPECT_EQ(collected.rows[0], dir / "in/b.htm");
    // The walk's own order within the folder.
    std::sort(collected.rows.begin() + 1, collected.rows.begin() + 3);
    EXPECT_EQ(collected.rows[1], dir / "in/a.txt");
    EXPECT_EQ(collected.rows[2], dir / "in/sub/c.TXT");
    EXPECT_EQ(collected.rows[3], dir / "missing");
    EXPECT_EQ(collected.rows[4], dir / "in/sub");
    EXPECT_EQ(collected.rows[5], dir / "gone");

    // With local set, the walk stays in the folder itself, so sub/c.TXT is no longer a row.
    arguments.local = true;
    arguments.filesFrom.reset();
    EXPECT_EQ(CollectRows(arguments, -1).rows,
              (std::vector<std::string>{dir / "in/b.htm", dir / "in/a.txt", dir / "missing"}));
}

// The keyword "a*b" is refused with the engine's message and a missing list file with the
// system's; both come as "varnolet-sweep: PATH: message" with no newline at the end.
TEST(CollectRowsTest, StopsWithTheEngineOrTheSystemMessage) {
    test::TempDir dir;
    SweepArguments arguments;
    arguments.paths = {dir.Path()};
    arguments.keywords = "a*b";
    EXPECT_EQ(CollectRows(arguments, -1).error,
              "varnolet-sweep: " + dir.Path() +
                  ": The szQuery parameter contains invalid characters.");
    arguments.keywords.clear();
    arguments.filesFrom = dir / "no list";
    EXPECT_EQ(CollectRows(arguments, -1).error,
              "varnolet-sweep: " + dir / "no list" + ": No such file or directory");
}

} // namespace
} // namespace varnolet::cli
