/*
 * Tests AtomicFile, which makes a file in a folder, takes writes through Fd(), and only then names
 * it with CommitNew or CommitReplace. Each parameterized test runs twice: once on the unnamed
 * O_TMPFILE route, and once with the first open refused through the fault injector, so the
 * hidden-name route is taken. The cases check that an existing name is refused, that a symlink is
 * replaced rather than its target, that abandoned or failed files leave nothing behind, and that
 * the earlier file's permissions are kept.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileDescriptor.h"
#include "base/SystemCalls.h"
#include "tests/support/TempDir.h"

namespace varnolet::platform {
namespace {

using base::sys::Call;

enum class Naming { Unnamed, Hidden };

// Begins a file in `folder`; with Hidden, as on a file system without unnamed
// files: the O_TMPFILE open is refused, so a hidden name stands in.
base::SysError Begin(AtomicFile& file, int folder, Naming naming) {
    // For Unnamed, refused starts true and nothing is refused; for Hidden, only the first Open
    // gets EOPNOTSUPP and every later call passes. The injector is cleared before returning, so it
    // affects only Create.
    bool refused = naming == Naming::Unnamed;
    base::sys::SetFaultInjector([&](Call call) {
        const bool refuse = call == Call::Open && !refused;
        refused = refused || refuse;
        return refuse ? EOPNOTSUPP : 0;
    });
    const base::SysError error = file.Create(folder);
    base::sys::SetFaultInjector({});
    return error;
}

class AtomicFileTest : public ::testing::TestWithParam<Naming> {
protected:
    test::TempDir m_dir;
    // Members initialize in order, so the folder exists before this O_PATH handle opens it; the
    // handle only names the folder for Create.
    base::UniqueFd m_folder{::open(m_dir.Path().c_str(), O_PATH | O_DIRECTORY)};
};

TEST_P(AtomicFileTest, CommitNewNeverReplacesAndLeavesTheFileReadyForAnotherName) {
    test::WriteFile(m_dir / "notes.txt", "earlier");
    AtomicFile file;
    ASSERT_FALSE(Begin(file, m_folder.Get(), GetParam()));
    ASSERT_TRUE(base::WriteAll(file.Fd(), "new"));

    // EEXIST leaves the old file untouched and the new one uncommitted, so another name can still
    // be tried.
    EXPECT_EQ(file.CommitNew("notes.txt").code, EEXIST);
    EXPECT_FALSE(file.CommitNew("notes.txt.txt"));

    // Only the two names are listed, so no hidden temporary name is left behind after the second
    // commit.
    EXPECT_EQ(test::ListFolder(m_dir.Path()),
              (std::vector<std::string>{"notes.txt", "notes.txt.txt"}));
    EXPECT_EQ(test::ReadFile(m_dir / "notes.txt"), "earlier");
    EXPECT_EQ(test::ReadFile(m_dir / "notes.txt.txt"), "new");
}

TEST_P(AtomicFileTest, CommitReplaceReplacesALinkWithoutFollowingIt) {
    test::WriteFile(m_dir / "target", "someone else's");
    ASSERT_EQ(::symlink("target", (m_dir / "out.txt").c_str()), 0);
    AtomicFile file;
    ASSERT_FALSE(Begin(file, m_folder.Get(), GetParam()));
    ASSERT_TRUE(base::WriteAll(file.Fd(), "mine"));

    // out.txt is a symlink to target; committing replaces the link itself, so target keeps its
    // content.
    EXPECT_FALSE(file.CommitReplace("out.txt"));

    EXPECT_EQ(test::ReadFile(m_dir / "target"), "someone else's");
    EXPECT_EQ(test::ReadFile(m_dir / "out.txt"), "mine");
    EXPECT_EQ(test::ListFolder(m_dir.Path()), (std::vector<std::string>{"out.txt", "target"}));
}

TEST_P(AtomicFileTest, AFailedOrAbandonedFileLeavesNothingAndTheEarlierFileWhole) {
    test::WriteFile(m_dir / "out.txt", "earlier");
    {
        // Destroyed without a commit: the half-written file must vanish.
        AtomicFile file;
        ASSERT_FALSE(Begin(file, m_folder.Get(), GetParam()));
        ASSERT_TRUE(base::WriteAll(file.Fd(), "half"));
    }
    {
        AtomicFile file;
        ASSERT_FALSE(Begin(file, m_folder.Get(), GetParam()));
        ASSERT_TRUE(base::WriteAll(file.Fd(), "lost at sync"));
        base::sys::SetFaultInjector([](Call call) { return call == Call::Sync ? EIO : 0; });
        // Sync fails with EIO, and the error reports both the failing call and the code.
        const base::SysError error = file.CommitReplace("out.txt");
        base::sys::SetFaultInjector({});
        EXPECT_EQ(error.call, Call::Sync);
        EXPECT_EQ(error.code, EIO);
    }
    // Neither attempt leaves a file, and the earlier content is intact.
    EXPECT_EQ(test::ListFolder(m_dir.Path()), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(test::ReadFile(m_dir / "out.txt"), "earlier");
}

TEST_P(AtomicFileTest, ReplacingKeepsThePermissionsOfOurOwnEarlierFile) {
    test::WriteFile(m_dir / "private.txt", "earlier");
    ASSERT_EQ(::chmod((m_dir / "private.txt").c_str(), 0600), 0);
    AtomicFile file;
    ASSERT_FALSE(Begin(file, m_folder.Get(), GetParam()));
    // Committed with no data written; only the mode matters here.
    ASSERT_FALSE(file.CommitReplace("private.txt"));
    struct stat st {};
    ASSERT_EQ(::stat((m_dir / "private.txt").c_str(), &st), 0);
    // Masking with 07777 compares every permission bit, including setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(Naming, AtomicFileTest, ::testing::Values(Naming::Unnamed, Naming::Hidden),
                         [](const auto& param) {
                             return param.param == Naming::Unnamed ? "Unnamed" : "Hidden";
                         });

TEST(AtomicFile, NoFileIsMadeWhereTheFolderTakesNone) {
    test::TempDir dir;
    AtomicFile file;
    // Create given a path to a missing folder fails with ENOENT.
    EXPECT_EQ(file.Create(dir / "missing/").code, ENOENT);
    const base::UniqueFd folder(::open(dir.Path().c_str(), O_PATH | O_DIRECTORY));
    // Every Open is refused, so both the unnamed and hidden routes fail and the folder stays
    // empty.
    base::sys::SetFaultInjector([](Call call) { return call == Call::Open ? EOPNOTSUPP : 0; });
    const base::SysError error = file.Create(folder.Get());
    base::sys::SetFaultInjector({});
    EXPECT_TRUE(error);
    EXPECT_EQ(test::ListFolder(dir.Path()), std::vector<std::string>{});
}

} // namespace
} // namespace varnolet::platform
