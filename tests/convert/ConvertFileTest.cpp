/*
 * Tests ConvertFile, which rewrites a file's bytes as escaped HTML text with CR LF line ends, and
 * the file helpers around it: random names, named and unnamed temporary copies, copying, wiping,
 * probing an output path, and reading and writing in text mode. The fixture gives each test its
 * own TempDir and, in TearDown, scans the shared temporary folder for names in the copy form, so a
 * conversion that leaves a scratch copy behind fails there. The name tests reseed the generator
 * with SeedRandomNames. They can then predict the next names and plant links at them before the
 * code under test asks for a name.
 */
#include "convert/ConvertFile.h"

#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/EncodeChar.h"
#include "convert/FileOperations.h"
#include "convert/TextFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace varnolet::convert {
namespace {

using test::Exists;
using test::ReadFile;
using test::WriteFile;

// Every test ends with no temporary copy left in the temporary folder.
class ConvertFileTest : public testing::Test {
protected:
    // Runs after every TEST_F body, failed ones too. It looks at GetTempFolder() as a whole, not
    // at dir, because scratch copies are made there.
    void TearDown() override {
        // Copies are named like "abcdefgh.ijk"; the fixture's own folder is "test.XXXXXX".
        const std::regex tempName("[a-z]{8}\\.[a-z]{3}");
        for (const auto& name : test::ListFolder(GetTempFolder())) {
            EXPECT_FALSE(std::regex_match(name, tempName)) << "left behind: " << name;
        }
    }
    test::TempDir dir;
};

TEST_F(ConvertFileTest, ConvertsContent) {
    // The three flags go to ConvertFile in this order. Every case writes to the same "out", so the
    // last argument, true, lets each case replace the output left by the one before.
    struct Case {
        const char* name;
        std::string input;
        bool bSpaces, bBreaks, bNumeric;
        std::string expected;
    } cases[] = {
        {"empty", "", false, false, false, ""},
        {"escapes, CR LF kept", "a<b\r\n", false, false, false, "a&lt;b\r\n"},
        {"breaks", "a<b\r\n", false, true, false, "a&lt;b<br />\r\n"},
        {"lone CR is a line end", "a\rb", false, false, false, "a\r\nb"},
        {"NUL and 0xFF", std::string("\0\xFF", 2), false, false, true, std::string("\0&#255;", 7)},
        {"spaces", "a b", true, false, false, "a&nbsp;b"},
    };
    // "in" is rewritten for each case, so a shorter input never carries the tail of a longer one
    // into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "in", c.input);
        EXPECT_TRUE(ConvertFile(dir / "in", dir / "out", c.bSpaces, c.bBreaks, c.bNumeric, true));
        EXPECT_EQ(ReadFile(dir / "out"), c.expected);
        // Converting must never touch the source.
        EXPECT_EQ(ReadFile(dir / "in"), c.input);
    }
}

// Crosses the reader's block boundaries, with a CR LF split between two blocks.
TEST_F(ConvertFileTest, LargeInputMatchesByteByByteEncoding) {
    std::string input;
    // Adds numbered lines until the text reaches 3 MiB (3 << 20 = 3,145,728 bytes), so it spans
    // several of the reader's blocks.
    for (int i = 0; input.size() < (3u << 20); ++i) {
        input += "line <" + std::to_string(i) + "> \xE9\r\n";
    }
    // Inserted at offset 1,048,575, the CR is the last byte of the first 1 MiB block and the LF is
    // the first byte of the second. The pair must still count as one line end.
    input.insert((1u << 20) - 1, "\r\n");
    // The text ends with a lone CR, which is a line end of its own, followed by "end" with no
    // final line end.
    input += "\rend";
    WriteFile(dir / "in", input);
    // Replacing is off (false), which is fine here because "out" does not exist yet.
    ASSERT_TRUE(ConvertFile(dir / "in", dir / "out", false, true, false, false));
    std::string expected;
    // The expected page is built byte by byte. A CR directly followed by LF is skipped, so the
    // pair encodes once as the LF. Each "\n" in EncodeChar's result then becomes "\r\n", as in
    // text mode. So "\r\n" gives "<br />\r\n", and the lone CR near the end gives the same.
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') {
            continue;
        }
        for (char c : EncodeChar(static_cast<unsigned char>(input[i]), false, true, false)) {
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
    }
    EXPECT_EQ(ReadFile(dir / "out"), expected);
}

// A folder or a missing path as input, and an output in a missing folder or on a folder, all give
// false.
TEST_F(ConvertFileTest, RefusesWhatCannotBeConverted) {
    WriteFile(dir / "in", "text");
    ::mkdir((dir / "folder").c_str(), 0755);
    EXPECT_FALSE(ConvertFile(dir / "folder", dir / "out", false, false, false, true));
    EXPECT_FALSE(ConvertFile(dir / "missing", dir / "out", false, false, false, true));
    // The two failed reads must not have created the output.
    EXPECT_FALSE(Exists(dir / "out"));
    EXPECT_FALSE(ConvertFile(dir / "in", dir / "no/out", false, false, false, true));
    EXPECT_FALSE(ConvertFile(dir / "in", dir / "folder", false, false, false, true));
}

// With replacing off, an existing output makes the call fail and keeps its old bytes.
TEST_F(ConvertFileTest, ExistingOutputIsReplacedOnlyWhenAllowed) {
    WriteFile(dir / "in", "new");
    WriteFile(dir / "out", "old");
    EXPECT_FALSE(ConvertFile(dir / "in", dir / "out", false, false, false, false));
    EXPECT_EQ(ReadFile(dir / "out"), "old");
    EXPECT_TRUE(ConvertFile(dir / "in", dir / "out", false, false, false, true));
    EXPECT_EQ(ReadFile(dir / "out"), "new");
}

// Replacing is allowed here, but the output's mode is 0444, so the call still fails and the old
// text stays. The test is skipped where permission bits are not enforced.
TEST_F(ConvertFileTest, ReadOnlyOutputGivesFalseAndKeepsItsContent) {
    if (!test::PermissionsEnforced()) {
        GTEST_SKIP() << "permissions are not enforced";
    }
    WriteFile(dir / "in", "new");
    WriteFile(dir / "out", "old");
    ::chmod((dir / "out").c_str(), 0444);
    EXPECT_FALSE(ConvertFile(dir / "in", dir / "out", false, false, false, true));
    EXPECT_EQ(ReadFile(dir / "out"), "old");
}

TEST_F(ConvertFileTest, UnreadableInputGivesFalse) {
    if (!test::PermissionsEnforced()) {
        GTEST_SKIP() << "permissions are not enforced";
    }
    WriteFile(dir / "in", "secret");
    ::chmod((dir / "in").c_str(), 0);
    EXPECT_FALSE(ConvertFile(dir / "in", dir / "out", false, false, false, true));
}

// Input and output are the same path: "<a>\n" becomes "&lt;a&gt;\r\n" in that file.
TEST_F(ConvertFileTest, ConvertsInPlace) {
    WriteFile(dir / "in", "<a>\n");
    EXPECT_TRUE(ConvertFile(dir / "in", dir / "in", false, false, false, true));
    EXPECT_EQ(ReadFile(dir / "in"), "&lt;a&gt;\r\n");
}

TEST_F(ConvertFileTest, FullDiskIsAFailureThatKeepsTheEarlierOutput) {
    WriteFile(dir / "in", std::string(100 * 1024, '&'));
    WriteFile(dir / "out", "earlier");
    {
        // The 100 KiB input copy fits under 200 KiB. Each '&' becomes "&amp;" (5 bytes), though,
        // so the escaped text needs about 500 KiB.
        test::FileSizeLimit limit(200 * 1024); // the copy fits, the escaped text does not
        EXPECT_FALSE(ConvertFile(dir / "in", dir / "out", false, false, false, true));
    }
    EXPECT_EQ(ReadFile(dir / "out"), "earlier");
    // Only "in" and "out" remain, so no partial page and no scratch name is left in the folder.
    EXPECT_EQ(test::ListFolder(dir.Path()), (std::vector<std::string>{"in", "out"}));
}

TEST_F(ConvertFileTest, NeverWritesIntoADevice) {
    WriteFile(dir / "in", "x");
    // /dev/null exists and takes writes, yet it is not a regular file, so ConvertFile refuses it.
    EXPECT_FALSE(ConvertFile(dir / "in", "/dev/null", false, false, false, true));
}

// Reading /proc/self/mem from offset 0 fails with EIO: a read error on a "regular file".
TEST_F(ConvertFileTest, ReadErrorIsAFailure) {
    // The source passes a regular-file check, so the failure comes from the read itself.
    EXPECT_FALSE(ConvertFile("/proc/self/mem", dir / "out", false, false, false, true));
}

// The {0, 0} case shows that zero lengths give the same 8.3 form as {8, 3}; {1, 1} gives one
// letter, a dot and one letter.
TEST(RandomName, HasTheNameForm) {
    struct Case {
        std::uint8_t name, ext;
        const char* pattern;
    } cases[] = {
        {0, 0, "[a-z]{8}\\.[a-z]{3}"}, {8, 3, "[a-z]{8}\\.[a-z]{3}"}, {1, 1, "[a-z]\\.[a-z]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_TRUE(std::regex_match(RandomName(c.name, c.ext), std::regex(c.pattern)));
    }
}

// Two draws are compared, so the second name after a reseed is pinned as well as the first.
TEST(RandomName, SameSeedGivesSameNames) {
    SeedRandomNames(7);
    const std::string first = RandomName(8, 3) + RandomName(8, 3);
    SeedRandomNames(7);
    EXPECT_EQ(RandomName(8, 3) + RandomName(8, 3), first);
}

// Links planted at the names the generator gives next are never followed.
TEST(CreateTempFile, SkipsPlantedLinksAndIsPrivate) {
    test::TempDir dir;
    // Draws the four names that MakeTempFilePath will meet after the reseed on the next block's
    // second line.
    SeedRandomNames(42);
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        names.push_back(RandomName(8, 3));
    }
    const std::string folder = GetTempFolder();
    WriteFile(dir / "victim", "precious");
    // Of the first three names, two get links to an existing file and one gets a dangling link.
    // The fourth name is left free.
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (folder + names[0]).c_str()), 0);
    ASSERT_EQ(::symlink((dir / "absent").c_str(), (folder + names[1]).c_str()), 0);
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (folder + names[2]).c_str()), 0);
    SeedRandomNames(42);
    const std::string path = MakeTempFilePath(8, 3);
    // MakeTempFilePath skips the three taken names and returns the first free one.
    EXPECT_EQ(path, folder + names[3]);
    struct stat st {};
    // lstat does not follow links, so a link left at the path would show up here as a link and not
    // as a regular file.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The victim keeps its text, and the dangling link's target was never created.
    EXPECT_EQ(ReadFile(dir / "victim"), "precious");
    EXPECT_FALSE(Exists(dir / "absent"));
    // Removes the three links and the file MakeTempFilePath created.
    for (const auto& name : names) {
        ::unlink((folder + name).c_str());
    }
}

TEST(CopyFileContents, Cases) {
    test::TempDir dir;
    WriteFile(dir / "src", "abc");
    WriteFile(dir / "dst", "old");
    // A missing source fails, and the destination is not created.
    EXPECT_FALSE(CopyFileContents(dir / "missing", dir / "new", true));
    EXPECT_FALSE(Exists(dir / "new"));
    // The destination is the source's path with a blank before and after it. The call returns
    // true.
    EXPECT_TRUE(CopyFileContents(dir / "src", " " + (dir / "src") + " ", false));
    // With replacing off, an existing destination gives false and keeps "old".
    EXPECT_FALSE(CopyFileContents(dir / "src", dir / "dst", false));
    EXPECT_EQ(ReadFile(dir / "dst"), "old");
    EXPECT_TRUE(CopyFileContents(dir / "src", dir / "dst", true));
    EXPECT_EQ(ReadFile(dir / "dst"), "abc");
    // A read error on the source gives false.
    EXPECT_FALSE(CopyFileContents("/proc/self/mem", dir / "mem", true));
}

// Other spellings of the source's path, and hard links to it, are the same
// file: copying onto them must leave the source whole.
TEST(CopyFileContents, NeverEmptiesTheSourceThroughAnotherName) {
    test::TempDir dir;
    WriteFile(dir / "a.txt", "text");
    // "hard" is a second name for the same inode as "a.txt".
    ASSERT_EQ(::link((dir / "a.txt").c_str(), (dir / "hard").c_str()), 0);
    ::mkdir((dir / "sub").c_str(), 0755);
    // There are four ways to reach a.txt: through "./", through "sub/..", through the hard link,
    // and by joining the path by hand. Each copy returns true, and the source still reads "text".
    for (const std::string& destination :
         {dir / "./a.txt", dir / "sub/../a.txt", dir / "hard", dir.Path() + "/a.txt"}) {
        SCOPED_TRACE(destination);
        EXPECT_TRUE(CopyFileContents(dir / "a.txt", destination, true));
        EXPECT_EQ(ReadFile(dir / "a.txt"), "text");
    }
}

// Names planted at every name the generator gives next cost the private copy
// nothing: it never needs a name.
TEST(CreatePrivateCopy, HasNoNameAndSurvivesPlantedNames) {
    test::TempDir dir;
    const std::string folder = GetTempFolder();
    WriteFile(dir / "victim", "precious");
    SeedRandomNames(42);
    std::vector<std::string> planted;
    // After the seed, the generator's next 200 names all point to links to the victim, so any
    // named file would have to pass every one of them.
    for (int i = 0; i < 200; ++i) {
        planted.push_back(folder + RandomName(8, 3));
        ASSERT_EQ(::symlink((dir / "victim").c_str(), planted.back().c_str()), 0);
    }
    const std::vector<std::string> before = test::ListFolder(folder);
    SeedRandomNames(42);
    // Same seed again, so any name the copy drew would be one of the planted ones.
    base::UniqueFd copy = CreatePrivateCopy();
    ASSERT_TRUE(copy.IsOpen());
    // The folder listing is unchanged, so the copy took no name in it.
    EXPECT_EQ(test::ListFolder(folder), before);
    struct stat st {};
    ASSERT_EQ(::fstat(copy.Get(), &st), 0);
    // A link count of zero means the open file has no name in any folder. Its mode is still 0600.
    EXPECT_EQ(st.st_nlink, 0u);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // ReleasePrivateCopy takes the descriptor by reference and returns true here. The victim keeps
    // its text afterwards.
    EXPECT_TRUE(ReleasePrivateCopy(copy));
    EXPECT_EQ(ReadFile(dir / "victim"), "precious");
    for (const auto& path : planted) {
        ::unlink(path.c_str());
    }
}

TEST(WipeFile, OverwritesInPlaceAndRemoves) {
    test::TempDir dir;
    // A missing file counts as wiped.
    EXPECT_TRUE(WipeFile(dir / "missing", 1));
    ::mkdir((dir / "folder").c_str(), 0755);
    // A folder also gives true, but the folder stays in place.
    EXPECT_TRUE(WipeFile(dir / "folder", 1));
    EXPECT_TRUE(Exists(dir / "folder"));
    WriteFile(dir / "f", "hello");
    ::chmod((dir / "f").c_str(), 0444);
    // A second link shows what the wipe left in the file's blocks.
    ASSERT_EQ(::link((dir / "f").c_str(), (dir / "witness").c_str()), 0);
    // The file is 0444, yet the wipe still goes through.
    EXPECT_TRUE(WipeFile(dir / "f", 1));
    EXPECT_FALSE(Exists(dir / "f"));
    // Five zero bytes, as many as "hello" had: the wipe wrote zeros over the same file at its old
    // length, then removed the name "f".
    EXPECT_EQ(ReadFile(dir / "witness"), std::string(5, '\0'));
}

// The probe reports on a path without changing anything. An existing file keeps its bytes, and a
// free name is not left created.
TEST(ProbeOutputFile, Cases) {
    test::TempDir dir;
    WriteFile(dir / "there", "keep");
    EXPECT_EQ(ProbeOutputFile(dir / "there"), PROBE_EXISTS);
    EXPECT_EQ(ReadFile(dir / "there"), "keep");
    EXPECT_EQ(ProbeOutputFile(dir / "free"), PROBE_CREATABLE);
    EXPECT_FALSE(Exists(dir / "free"));
    EXPECT_EQ(ProbeOutputFile(dir / "no/such"), PROBE_NOT_CREATABLE);
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "dangling").c_str()), 0);
    // A dangling link cannot be created through, and its target must not appear.
    EXPECT_EQ(ProbeOutputFile(dir / "dangling"), PROBE_NOT_CREATABLE);
    EXPECT_FALSE(Exists(dir / "target"));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The FIFO has no reader, so opening it for writing would block. The probe must answer without
    // blocking.
    EXPECT_EQ(ProbeOutputFile(dir / "fifo"), PROBE_NOT_CREATABLE); // no reader: no hang
}

TEST(TextFile, ReadsAndWritesInTextMode) {
    test::TempDir dir;
    WriteFile(dir / "f", "a\r\nb\rc");
    std::string text;
    // Reading in text mode turns CR LF into LF, keeps a lone CR, and ends the last line with LF:
    // "a\r\nb\rc" becomes "a\nb\rc\n".
    ASSERT_TRUE(ReadTextLines(dir / "f", text));
    EXPECT_EQ(text, "a\nb\rc\n");
    {
        base::UniqueFd out = base::OpenFile((dir / "g").c_str(), O_WRONLY | O_CREAT, 0600);
        // WriteText writes each LF as CR LF.
        ASSERT_TRUE(WriteText(out.Get(), "x\ny\n"));
    }
    EXPECT_EQ(ReadFile(dir / "g"), "x\r\ny\r\n");
    EXPECT_FALSE(ReadTextLines(dir / "missing", text));
    // Every write to /dev/full fails, so WriteText must return false.
    base::UniqueFd full = base::OpenFile("/dev/full", O_WRONLY);
    EXPECT_FALSE(WriteText(full.Get(), "x"));
}

} // namespace
} // namespace varnolet::convert
