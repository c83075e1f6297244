/*
 * Tests the path helpers: splitting a path into file name, folder and extension at either kind of
 * separator, the check for folder attribute words, and the fixed well-known folders. Each test is
 * table-driven or a direct comparison, and none depends on the file system.
 */
#include "discovery/PathUtils.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace varnolet::discovery {
namespace {

// Both '/' and '\\' count as separators and may be mixed. Blanks around the whole path are
// trimmed, so " /padded/ " gives folder "/padded/". The extension is the text after the last dot
// in the file name and keeps its case, so a dot in a folder name such as "dir.d" gives no
// extension.
TEST(PathUtils, TakesPathsApartAtEitherSeparator) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* folder;
        const char* extension;
    };
    const Case cases[] = {
        {"C:\\docs\\", "", "C:\\docs\\", ""},
        {"report.txt", "report.txt", "", "txt"},
        {"C:\\docs\\ a.txt ", "a.txt", "C:\\docs\\", "txt"},
        {"C:/docs/a.txt", "a.txt", "C:/docs/", "txt"},
        {"/home/ann\\mixed/b.TXT", "b.TXT", "/home/ann\\mixed/", "TXT"},
        {"archive.tar.gz", "archive.tar.gz", "", "gz"},
        {"/home/.profile", ".profile", "/home/", "profile"},
        {"name.", "name.", "", ""},
        {"C:\\dir.d\\file", "file", "C:\\dir.d\\", ""},
        {" /padded/ ", "", "/padded/", ""},
        {"/x/a. txt ", "a. txt", "/x/", "txt"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.path + "'");
        EXPECT_EQ(base::PathFileName(c.path), c.fileName);
        EXPECT_EQ(base::PathFolder(c.path), c.folder);
        EXPECT_EQ(base::PathExtension(c.path), c.extension);
    }
}

TEST(PathUtils, FolderAttributesAreExactlyTheTwentySixWords) {
    // Every accepted word has the 0x10 bit set. The refused words show that this bit alone is not
    // enough.
    const std::uint32_t accepted[] = {0x10, 0x13, 0x17, 0x30, 0x37, 0x90, 0x97, 0xB0, 0xB7};
    const std::uint32_t refused[] = {0x00, 0x20,  0x35,  0x95,  0xB2,   0xB4,   0xB5,
                                     0xB6, 0x410, 0x420, 0x810, 0x2010, 0x4010, 0x10010};
    for (std::uint32_t word : accepted) {
        EXPECT_TRUE(IsFolderAttributes(word)) << std::hex << word;
    }
    for (std::uint32_t word : refused) {
        EXPECT_FALSE(IsFolderAttributes(word)) << std::hex << word;
    }
    int count = 0;
    // Checking all 65536 sixteen-bit words proves the accepted set has exactly 26 members, not
    // just the sampled ones.
    for (std::uint32_t word = 0; word < 0x10000; ++word) {
        count += IsFolderAttributes(word) ? 1 : 0;
    }
    EXPECT_EQ(count, 26);
}

TEST(PathUtils, WellKnownFoldersEndInTheSeparator) {
    // Each well-known folder is a fixed path that ends in '/', so callers can append a file name
    // directly.
    EXPECT_EQ(GetWindowsFolder(), "/etc/");
    EXPECT_EQ(GetSystemFolder(), "/usr/lib/");
    EXPECT_EQ(GetRootFolder(), "/");
}

} // namespace
} // namespace varnolet::discovery
