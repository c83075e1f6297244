/*
 * Tests the path helpers. PathNormalizeFolder turns backslashes into slashes, ensures a trailing
 * slash, and reports whether the folder exists, while PathFolderExists gives that same answer
 * without changing its argument. PathIsRegularFile follows links, and GetProgramFolder is compared
 * with the resolved /proc/self/exe.
 */
#include "platform/PathQueries.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace varnolet::platform {
namespace {

TEST(PathQueries, NormalizeFolderWritesSlashesAndTellsWhetherTheFolderExists) {
    test::TempDir dir;
    ASSERT_EQ(::mkdir((dir / "texts").c_str(), 0755), 0);
    test::WriteFile(dir / "file.txt", "x");
    // The temp folder path without its trailing '/', so the cases can add their own separators.
    const std::string base = dir.Path().substr(0, dir.Path().size() - 1);
    struct Case {
        std::string input;
        std::string normalized;
        bool exists;
    };
    // An empty input becomes "/" and exists; a doubled slash is kept as it is; a regular file is
    // not a folder; backslashes are converted even when the folder is missing.
    const Case cases[] = {
        {"", "/", true},
        {base + "\\texts", base + "/texts/", true},
        {base + "/texts/", base + "/texts/", true},
        {base + "/texts\\", base + "/texts/", true},
        {base + "//texts", base + "//texts/", true},
        {base + "/missing", base + "/missing/", false},
        {base + "/file.txt", base + "/file.txt/", false},
        {"/home/ann\\texts", "/home/ann/texts/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string path = c.input;
        EXPECT_EQ(PathNormalizeFolder(path), c.exists);
        EXPECT_EQ(path, c.normalized);
        const std::string before = c.input;
        // Given the raw input, backslashes and all, PathFolderExists must give the same answer as
        // normalizing first.
        EXPECT_EQ(PathFolderExists(c.input), c.exists);
        EXPECT_EQ(c.input, before);
    }
}

TEST(PathQueries, RegularFileFollowsLinksAndRefusesEverythingElse) {
    test::TempDir dir;
    test::WriteFile(dir / "file.txt", "x");
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("file.txt", (dir / "link").c_str()), 0);
    ASSERT_EQ(::symlink("folder", (dir / "folder-link").c_str()), 0);
    EXPECT_TRUE(PathIsRegularFile(dir / "file.txt"));
    EXPECT_TRUE(PathIsRegularFile(dir / "link"));
    EXPECT_FALSE(PathIsRegularFile(dir / "folder"));
    EXPECT_FALSE(PathIsRegularFile(dir / "folder-link"));
    EXPECT_FALSE(PathIsRegularFile(dir / "missing"));
    // /dev/null exists but is a character device, so it is not a regular file.
    EXPECT_FALSE(PathIsRegularFile("/dev/null"));
}

TEST(PathQueries, ProgramFolderIsWhereTheRunningExecutableReallyIs) {
    char real[PATH_MAX];
    // realpath resolves the /proc link and any further links to the executable's real path.
    ASSERT_NE(::realpath("/proc/self/exe", real), nullptr);
    const std::string executable = real;
    // The expected folder has no trailing slash.
    EXPECT_EQ(GetProgramFolder(), executable.substr(0, executable.rfind('/')));
}

} // namespace
} // namespace varnolet::platform
