/*
 * Stress tests for the settings hive in separate processes. In the first test a forked child
 * writes a rising counter and reports each finished write through a pipe. The parent kills the
 * child with SIGKILL at a random moment and then checks that the counter holds the last reported
 * value or the one after it, that the neighbouring values and the lock are intact, and that the
 * next write leaves only the hive and its lock file. In the second test two children write
 * distinct names at the same time, and every name must be present afterwards.
 */
#include "settings/Registry.h"

#include "tests/hive/HiveTestHome.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnolet::settings {
namespace {

// The key both tests write under, in HKEY_CURRENT_USER.
constexpr std::string_view kKey = "Software\\Orvanta\\Varnolet";
// 200 killed writers in the first test, and 1000 names from each of the two writers in the second.
constexpr int kKills = 200;
constexpr int kWritesEach = 1000;

/// Owns both ends of a pipe.
class Pipe {
public:
    // If pipe() fails, both descriptors stay -1. The failure is recorded and Close then skips
    // them.
    Pipe() { EXPECT_EQ(::pipe(m_fds), 0); }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int Read() const { return m_fds[0]; }
    int Write() const { return m_fds[1]; }
    void CloseRead() { Close(m_fds[0]); }
    void CloseWrite() { Close(m_fds[1]); }

private:
    // Setting the descriptor to -1 after closing it makes a second close a no-op, so the
    // destructor can run after CloseRead or CloseWrite.
    static void Close(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    int m_fds[2] = {-1, -1};
};

/// Writes counter values from `first` on, reporting each finished write on the pipe.
[[noreturn]] void WriteCounterForever(long first, int reportFd) {
    // n is reported only after RegWriteString has returned success, so every reported value is
    // surely stored. At the moment of the kill the hive holds either the last reported value or
    // the next one. _exit(1) skips atexit handlers and stdio flushing in the forked copy, and the
    // parent then fails its WIFSIGNALED check.
    for (long n = first;; ++n) {
        if (RegWriteString(HKEY_CURRENT_USER, kKey, "counter", std::to_string(n)) !=
            ERROR_SUCCESS) {
            ::_exit(1);
        }
        // A long is far below PIPE_BUF, so each report reaches the pipe whole and the reader never
        // sees half a value.
        if (::write(reportFd, &n, sizeof n) != sizeof n) {
            ::_exit(1);
        }
    }
}

/// The last value the child reported as written, or `none`.
long LastReported(int readFd, long none) {
    // The loop reads until read returns end of file. It does so only after the child is dead and
    // the parent has closed its own write end; otherwise the read would block for ever.
    long last = none;
    long n = 0;
    while (::read(readFd, &n, sizeof n) == sizeof n) {
        last = n;
    }
    return last;
}

std::string ReadText(std::string_view name) {
    // If the read fails, text keeps "(missing)", since a failed read leaves the output untouched
    // (RegistryTest shows this). std::stol on it then throws instead of comparing a stale number.
    std::string text = "(missing)";
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, name, text), ERROR_SUCCESS) << name;
    return text;
}

bool LockIsFree(const std::string& lockPath) {
    // The lock counts as free only if the file opens and a non-blocking exclusive flock succeeds.
    // A missing lock file counts as not free. Closing fd also drops the flock taken here.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return free;
}

/// Microseconds one counter write takes here, so the kills can land inside writes.
long MeasureWriteMicros() {
    // The time is averaged over five writes and raised to at least 50 µs. For example, 1200 µs in
    // all gives 240 µs, and 100 µs in all gives 20 µs, which becomes 50.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        RegWriteString(HKEY_CURRENT_USER, kKey, "counter", "0");
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::max<long>(
        50, static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(spent).count() /
                              5));
}

TEST(RegistryReliability, SurvivesSigkillAtRandomMomentsOfAWriterLoop) {
    test::HiveTestHome home;
    ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
    // A large neighbour makes each save long enough to be hit in the middle.
    const std::string big(256 * 1024, 'b');
    ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, "big", big), ERROR_SUCCESS);
    // A DWORD neighbour with every bit set. It is checked after each kill together with "big".
    ASSERT_EQ(RegWriteNumber(HKEY_CURRENT_USER, kKey, "chkPre", 0xFFFFFFFF), ERROR_SUCCESS);
    const long writeMicros = MeasureWriteMicros();
    // The counter is set back to "0" after the timing writes, so that stored=0 below matches the
    // hive.
    ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, "counter", "0"), ERROR_SUCCESS);

    // The seed is part of every failure trace, so the same kill times can be replayed.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // A delay of 0 to two write times lets the kill land before, inside or between writes.
    std::uniform_int_distribution<long> delay(0, 2 * writeMicros);
    long stored = 0;
    int caughtMidWrite = 0;
    int caughtInSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(kill));
        Pipe pipe;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns from here, because WriteCounterForever only ends through _exit
        // or the kill.
        if (child == 0) {
            pipe.CloseRead();
            // Each writer starts one past the value read back last time, so the counter keeps
            // rising over all kills.
            WriteCounterForever(stored + 1, pipe.Write());
        }
        // The parent drops its copy of the write end; without this, LastReported would never see
        // end of file.
        pipe.CloseWrite();
        // Let the writer get into its loop, then strike at a random moment of it.
        long first = 0;
        // Blocks until the first write is reported, so the kill always falls inside the writer's
        // loop and never into its start-up.
        ASSERT_EQ(::read(pipe.Read(), &first, sizeof first), static_cast<ssize_t>(sizeof first));
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

        // first serves as the fallback, for the case where nothing was reported after the first
        // write.
        const long reported = LastReported(pipe.Read(), first);
        const long now = std::stol(ReadText("counter"));
        // The write in flight either happened whole or not at all.
        ASSERT_TRUE(now == reported || now == reported + 1) << now << " after " << reported;
        // Counts kills that came after a write was stored but before its report went out.
        caughtMidWrite += now == reported + 1;
        stored = now;
        ASSERT_EQ(ReadText("big"), big);
        std::uint32_t number = 0;
        ASSERT_EQ(RegReadNumber(HKEY_CURRENT_USER, kKey, "chkPre", number), ERROR_SUCCESS);
        ASSERT_EQ(number, 0xFFFFFFFFu);
        // The kernel drops a killed process's flock, so the lock must be free at once.
        ASSERT_TRUE(LockIsFree(home.Hive() + ".lock"));
        // More than the hive and its lock file in the folder means the kill struck during a save
        // and left a temporary file.
        caughtInSave += test::ListFolder(home.Folder()).size() > 2 ? 1 : 0;
        // Writing again must succeed, and afterwards the folder must hold only user.reg and
        // user.reg.lock, whatever the kill left behind.
        ASSERT_EQ(
            RegWriteNumber(HKEY_CURRENT_USER, kKey, "kills", static_cast<std::uint32_t>(kill)),
            ERROR_SUCCESS);
        ASSERT_EQ(test::ListFolder(home.Folder()),
                  (std::vector<std::string>{"user.reg", "user.reg.lock"}));
    }
    std::printf("%d kills (seed %u), %ld writes in all; %d kills left a temporary file, %d came "
                "after a write landed but before it was reported; one write took about %ld us\n",
                kKills, seed, stored, caughtInSave, caughtMidWrite, writeMicros);
}

/// Writes `count` values named prefix0, prefix1, ... and checks each reads back at once.
[[noreturn]] void WriteNamedValues(char prefix, int count) {
    // Each value is read back right after it is written. Any failed call or mismatch exits 1;
    // reaching the end exits 0.
    for (int i = 0; i < count; ++i) {
        const std::string name = prefix + std::to_string(i);
        std::string back;
        if (RegWriteString(HKEY_CURRENT_USER, kKey, name, std::to_string(i)) != ERROR_SUCCESS ||
            RegReadString(HKEY_CURRENT_USER, kKey, name, back) != ERROR_SUCCESS ||
            back != std::to_string(i)) {
            ::_exit(1);
        }
    }
    ::_exit(0);
}

// The prefixes keep the two writers' names distinct, so exactly 2000 names must be listed. A write
// based on a stale copy of the hive would drop names from the other writer.
TEST(RegistryReliability, TwoWritersAtOnceLoseNothing) {
    test::HiveTestHome home;
    ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
    pid_t children[2] = {};
    const char prefixes[2] = {'a', 'b'};
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            WriteNamedValues(prefixes[i], kWritesEach);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Both conditions are needed: a child killed by a signal has no exit status to check.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegNameSet names;
    ASSERT_EQ(RegListValueNames(HKEY_CURRENT_USER, kKey, names), ERROR_SUCCESS);
    EXPECT_EQ(names.size(), 2u * kWritesEach);
    for (const char prefix : prefixes) {
        for (int i = 0; i < kWritesEach; ++i) {
            const std::string name = prefix + std::to_string(i);
            ASSERT_EQ(ReadText(name), std::to_string(i)) << name;
        }
    }
}

} // namespace
} // namespace varnolet::settings
