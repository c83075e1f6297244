/*
 * Tests the per-user hive store end to end on real files under a temporary home. The store puts
 * the hive at a location taken from the environment, creates missing folders for the owner only,
 * and maps errno failures to registry status codes. It moves unreadable hives aside under a
 * "user.reg.bad-" prefix and saves through a temporary file that replaces the hive.
 * SetHiveSaveHook injects an errno or a process exit at a named save step, which lets the tests
 * check that a failed or crashed save leaves either the old or the new hive, with no temporary
 * file left after the next save.
 */
#include "hive/HiveStore.h"

#include "hive/HiveKey.h"
#include "hive/HiveText.h"
#include "tests/hive/HiveTestHome.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnolet::hive {
namespace {

// Writes one value under subkey "k" and marks the edit as changed, so EditHive saves it. Its
// status is whatever the read, edit or save returned.
HiveStatus SetValue(std::string_view name, std::string_view data) {
    return EditHive([&](HiveKey& root, bool& changed) {
        bool created = false;
        root.MakeSubkey("k", created).SetValue(name, {3, std::string(data)});
        changed = true;
        return ERROR_SUCCESS;
    });
}

/// The value under "k", or "(none)".
std::string GetValue(std::string_view name) {
    // Reads the whole hive anew on each call, so the result reflects what is on disk and not any
    // cached state.
    HiveKey root;
    EXPECT_EQ(ReadHive(root), ERROR_SUCCESS);
    const HiveKey* key = root.FindSubkey("k");
    const HiveValue* value = key ? key->FindValue(name) : nullptr;
    return value ? value->data : "(none)";
}

int Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Keeps only the permission bits so they can be compared with octal modes such as 0700.
    return st.st_mode & 07777;
}

// Returns the names of files moved aside as broken, found by their fixed prefix.
std::vector<std::string> BadCopies(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : test::ListFolder(folder)) {
        if (name.rfind("user.reg.bad-", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

class HiveStoreTest : public ::testing::Test {
protected:
    // Clears the save hook after every test so a failure hook set in one test cannot reach later
    // ones.
    void TearDown() override { SetHiveSaveHook({}); }
    test::HiveTestHome m_home;
};

TEST_F(HiveStoreTest, LocationFollowsTheEnvironmentOnEveryCall) {
    EXPECT_EQ(GetHivePath(), m_home.Hive());
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    const std::string home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is ignored and the path falls back to HOME plus ".config". A '/'
    // is added only when HOME does not already end in one.
    EXPECT_EQ(GetHivePath(), home + (home.back() == '/' ? "" : "/") + ".config/varnolet/user.reg");
}

TEST_F(HiveStoreTest, MissingFoldersAreCreatedForTheOwnerOnly) {
    const std::string config = m_home.Config() + "deeper/config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::umask(022);
    // Even with the looser umask 022 in force, the created folders come out 0700 and the hive
    // 0600, so the store sets the modes itself.
    ASSERT_EQ(SetValue("a", "1"), ERROR_SUCCESS);
    EXPECT_EQ(Mode(m_home.Config() + "deeper"), 0700);
    EXPECT_EQ(Mode(config + "/varnolet"), 0700);
    EXPECT_EQ(Mode(config + "/varnolet/user.reg"), 0600);
    // Only the hive and its lock file remain after a successful save, with no temporary file left
    // behind.
    EXPECT_EQ(test::ListFolder(config + "/varnolet"),
              (std::vector<std::string>{"user.reg", "user.reg.lock"}));
}

TEST_F(HiveStoreTest, AFolderThatCannotBeMadeIsAnErrorStatus) {
    // The configuration folder is a plain file: nothing can be made inside it.
    test::WriteFile(m_home.Config() + "file", "x");
    ::setenv("XDG_CONFIG_HOME", (m_home.Config() + "file").c_str(), 1);
    // When the configuration folder is a regular file, the save fails with a path error. Reading
    // still succeeds with an empty root, so a hive that cannot exist reads as empty.
    EXPECT_EQ(SetValue("a", "1"), ERROR_PATH_NOT_FOUND);
    HiveKey root;
    EXPECT_EQ(ReadHive(root), ERROR_SUCCESS);
    EXPECT_TRUE(root == HiveKey());
}

TEST_F(HiveStoreTest, UnwritableFoldersAreAccessDenied) {
    // Root bypasses permission bits, so the access-denied cases cannot be produced and the test is
    // skipped.
    if (!test::PermissionsEnforced()) {
        GTEST_SKIP() << "permission bits mean nothing to root";
    }
    ::chmod(m_home.Config().c_str(), 0500);
    EXPECT_EQ(SetValue("a", "1"), ERROR_ACCESS_DENIED);
    ::chmod(m_home.Config().c_str(), 0700);

    ASSERT_EQ(SetValue("a", "old"), ERROR_SUCCESS);
    ::chmod(m_home.Folder().c_str(), 0500);
    // A save into a read-only hive folder fails, and the value saved before it stays readable.
    EXPECT_EQ(SetValue("a", "new"), ERROR_ACCESS_DENIED);
    ::chmod(m_home.Folder().c_str(), 0700);
    EXPECT_EQ(GetValue("a"), "old");
}

TEST_F(HiveStoreTest, ABrokenHiveIsMovedAsideAndAFreshOneBegins) {
    const std::string good =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\k]\r\n"
        "\"a\"=hex:01,02,03\r\n";
    // Covers a truncated file, a wrong header and binary bytes. The binary text is built with an
    // explicit length so its embedded NUL bytes are kept.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"cut off mid-line", good.substr(0, good.size() - 5)},
        {"wrong header", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\k]\r\n"},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HiveTestHome home;
        ::mkdir(home.Folder().c_str(), 0700);
        test::WriteFile(home.Hive(), c.text);
        // Reading does not touch the file; it just finds nothing.
        EXPECT_EQ(GetValue("a"), "(none)");
        EXPECT_EQ(test::ReadFile(home.Hive()), c.text);

        // The first save after a broken read moves the file aside unchanged and starts a fresh
        // hive, so the broken file's value "a" is not carried over.
        ASSERT_EQ(SetValue("b", "new"), ERROR_SUCCESS);
        const std::vector<std::string> bad = BadCopies(home.Folder());
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_EQ(test::ReadFile(home.Folder() + bad[0]), c.text);
        EXPECT_EQ(GetValue("a"), "(none)");
        EXPECT_EQ(GetValue("b"), "new");
    }
}

TEST_F(HiveStoreTest, SecondBrokenHiveGetsItsOwnName) {
    ::mkdir(m_home.Folder().c_str(), 0700);
    // Two broken files in a row must not overwrite each other's copy. The texts are sorted because
    // the order of the moved names is not fixed.
    for (const char* text : {"first broken", "second broken"}) {
        test::WriteFile(m_home.Hive(), text);
        ASSERT_EQ(SetValue("a", "1"), ERROR_SUCCESS);
    }
    const std::vector<std::string> bad = BadCopies(m_home.Folder());
    ASSERT_EQ(bad.size(), 2u);
    std::vector<std::string> texts;
    for (const std::string& name : bad) {
        texts.push_back(test::ReadFile(m_home.Folder() + name));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first broken", "second broken"}));
}

TEST_F(HiveStoreTest, AnEmptyFileIsAnEmptyHive) {
    ::mkdir(m_home.Folder().c_str(), 0700);
    test::WriteFile(m_home.Hive(), "");
    EXPECT_EQ(GetValue("a"), "(none)");
    // An empty file reads as an empty hive rather than a broken one, so no copy is moved aside.
    ASSERT_EQ(SetValue("a", "1"), ERROR_SUCCESS);
    EXPECT_TRUE(BadCopies(m_home.Folder()).empty());
    EXPECT_EQ(GetValue("a"), "1");
}

TEST_F(HiveStoreTest, AnEditThatChangesNothingDoesNotRewrite) {
    ASSERT_EQ(SetValue("a", "1"), ERROR_SUCCESS);
    struct stat before {};
    ASSERT_EQ(::stat(m_home.Hive().c_str(), &before), 0);
    // The callback leaves changed false and returns a non-success status. EditHive passes that
    // status through, and the unchanged inode shows the hive was not replaced.
    EXPECT_EQ(EditHive([](HiveKey&, bool&) { return HiveStatus{2}; }), 2);
    struct stat after {};
    ASSERT_EQ(::stat(m_home.Hive().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(HiveStoreTest, AHiveLinkedFromElsewhereStaysLinked) {
    test::TempDir dotfiles;
    const std::string target = dotfiles / "varnolet.reg";
    ASSERT_EQ(SetValue("a", "1"), ERROR_SUCCESS);
    ASSERT_EQ(::rename(m_home.Hive().c_str(), target.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), m_home.Hive().c_str()), 0);

    // The save writes through the symbolic link to its target. The link itself stays a link, and
    // no temporary file is left in the target's folder.
    ASSERT_EQ(SetValue("b", "2"), ERROR_SUCCESS);

    struct stat st {};
    ASSERT_EQ(::lstat(m_home.Hive().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(GetValue("a"), "1");
    EXPECT_EQ(GetValue("b"), "2");
    EXPECT_EQ(test::ListFolder(dotfiles.Path()), std::vector<std::string>{"varnolet.reg"});
}

// The save's temporary file beside a linked hive's target never takes the name
// of a file the user keeps there.
TEST_F(HiveStoreTest, ALinkedHiveSavesBesideTheUsersOwnFiles) {
    test::TempDir dotfiles;
    const std::string target = dotfiles / "varnolet.reg";
    ASSERT_EQ(SetValue("a", "1"), ERROR_SUCCESS);
    ASSERT_EQ(::rename(m_home.Hive().c_str(), target.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), m_home.Hive().c_str()), 0);
    // The user's own files carry names a temporary file might take beside the target. Two saves
    // follow, and both files must keep their content.
    test::WriteFile(target + ".tmp", "the user's own");
    test::WriteFile(target + ".tmp-notes", "also the user's");

    ASSERT_EQ(SetValue("b", "2"), ERROR_SUCCESS);
    ASSERT_EQ(SetValue("c", "3"), ERROR_SUCCESS);

    EXPECT_EQ(test::ReadFile(target + ".tmp"), "the user's own");
    EXPECT_EQ(test::ReadFile(target + ".tmp-notes"), "also the user's");
    EXPECT_EQ(
        test::ListFolder(dotfiles.Path()),
        (std::vector<std::string>{"varnolet.reg", "varnolet.reg.tmp", "varnolet.reg.tmp-notes"}));
    EXPECT_EQ(GetValue("c"), "3");
}

// A FIFO at the hive's name answers an error at once; it is neither read to
// its end, moved aside nor replaced.
TEST_F(HiveStoreTest, AFifoAtTheHiveIsAnErrorNotAWait) {
    ASSERT_EQ(SetValue("a", "1"), ERROR_SUCCESS);
    ASSERT_EQ(::unlink(m_home.Hive().c_str()), 0);
    ASSERT_EQ(::mkfifo(m_home.Hive().c_str(), 0600), 0);
    HiveKey root;
    // Opening a FIFO as the hive returns access denied at once instead of blocking on a read.
    EXPECT_EQ(ReadHive(root), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetValue("a", "2"), ERROR_ACCESS_DENIED);
    struct stat st {};
    ASSERT_EQ(::lstat(m_home.Hive().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(BadCopies(m_home.Folder()).empty());
}

TEST_F(HiveStoreTest, AFailedSaveKeepsTheOldHiveAndNoTemporaryFile) {
    for (const HiveSaveStep step : {HiveSaveStep::TempWritten, HiveSaveStep::TempSynced}) {
        SCOPED_TRACE(static_cast<int>(step));
        ASSERT_EQ(SetValue("a", "old"), ERROR_SUCCESS);
        // The hook returns 0 to let a step continue, or an errno to fail it. Here ENOSPC at the
        // chosen step surfaces as status 112 from the save.
        SetHiveSaveHook([step](HiveSaveStep now) { return now == step ? ENOSPC : 0; });
        EXPECT_EQ(SetValue("a", "new"), 112); // ERROR_DISK_FULL
        // Cleared before the next loop's "old" save, which must succeed.
        SetHiveSaveHook({});
        EXPECT_EQ(GetValue("a"), "old");
        EXPECT_EQ(test::ListFolder(m_home.Folder()),
                  (std::vector<std::string>{"user.reg", "user.reg.lock"}));
    }
}

/// Saves "new" in a child that dies at the step; returns what the hive holds after.
std::string CrashDuringSave(HiveSaveStep step) {
    // The crash happens in a child so that _exit, which skips destructors and cleanup like a real
    // crash, does not end the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        SetHiveSaveHook([step](HiveSaveStep now) {
            // Exit code 0 means the hook reached the step. Exit code 1 means the save finished
            // without passing through it, and the check in the parent catches that.
            if (now == step) {
                ::_exit(0);
            }
            return 0;
        });
        SetValue("a", "new");
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return GetValue("a");
}

// A crash before the rename leaves the old value, and a crash after it leaves the new one. The
// untouched "other" value shows that no half-written hive was read.
TEST_F(HiveStoreTest, ACrashAtAnyStepLeavesTheOldOrTheNewHive) {
    const struct {
        HiveSaveStep step;
        const char* expected;
    } cases[] = {
        {HiveSaveStep::TempWritten, "old"},
        {HiveSaveStep::TempSynced, "old"},
        {HiveSaveStep::Renamed, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        ASSERT_EQ(SetValue("a", "old"), ERROR_SUCCESS);
        ASSERT_EQ(SetValue("other", "intact"), ERROR_SUCCESS);
        EXPECT_EQ(CrashDuringSave(c.step), c.expected);
        EXPECT_EQ(GetValue("other"), "intact");
        // The dead writer's lock is free and its temporary file goes with the next save.
        ASSERT_EQ(SetValue("b", "next"), ERROR_SUCCESS);
        // After the next save only the hive and lock remain, so the dead child's temporary file is
        // removed and its lock does not block.
        EXPECT_EQ(test::ListFolder(m_home.Folder()),
                  (std::vector<std::string>{"user.reg", "user.reg.lock"}));
    }
}

// Maps errno values to registry status codes: permission and read-only errors become 5, ENOTDIR
// becomes 3 and ENOSPC becomes 112.
TEST(HiveStatus, ErrnoValuesMapToRegistryCodes) {
    EXPECT_EQ(StatusFromErrno(0), 0);
    EXPECT_EQ(StatusFromErrno(EACCES), 5);
    EXPECT_EQ(StatusFromErrno(EROFS), 5);
    EXPECT_EQ(StatusFromErrno(ENOTDIR), 3);
    EXPECT_EQ(StatusFromErrno(ENOSPC), 112);
    // Never the "missing key or value" code: a broken store is not an empty one.
    for (int error = 1; error < 140; ++error) {
        EXPECT_NE(StatusFromErrno(error), 2) << error;
        EXPECT_NE(StatusFromErrno(error), 0) << error;
    }
}

} // namespace
} // namespace varnolet::hive
