// Runs the real program: exit status, odd argument vectors, signals in the
// middle of a conversion, and the window mode without a display.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "convert/FileOperations.h"
#include "tests/support/TempDir.h"

namespace varnolet::app {
namespace {

// Starts the program with exactly these arguments (argv[0] included) and no display;
// with errorFd, its standard error goes there.
pid_t Start(std::vector<std::string> args, int errorFd = -1) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (errorFd >= 0) {
            ::dup2(errorFd, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // SIGQUIT would leave a core file
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("WAYLAND_SOCKET");
        ::unsetenv("QT_QPA_PLATFORM");
        ::execv(VARNOLET_BINARY, argv.data());
        ::_exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

int ExitCode(std::vector<std::string> args) {
    const int status = Wait(Start(std::move(args)));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The files the process holds open in the temporary folder, outside the test's
// own folder: its private copy, which has no name there ("... (deleted)").
std::vector<std::string> OpenTempFiles(pid_t pid, const std::string& testFolder) {
    std::vector<std::string> found;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
    for (const auto& fd : test::ListFolder(fds)) {
        char target[4096];
        const ssize_t size = ::readlink((fds + fd).c_str(), target, sizeof target);
        const std::string path(target, size > 0 ? static_cast<std::size_t>(size) : 0);
        if (path.starts_with(convert::GetTempFolder()) && !path.starts_with(testFolder)) {
            found.push_back(path);
        }
    }
    return found;
}

TEST(Binary, ExitStatus) {
    test::TempDir dir;
    test::WriteFile(dir / "my file.txt", "a<b\r\n");
    EXPECT_EQ(ExitCode({"varnolet", dir / "my", "file.txt"}), 0);
    EXPECT_EQ(test::ReadFile(dir / "my file.txt.txt"), "<pre>\r\na&lt;b\r\n</pre>");
    EXPECT_EQ(ExitCode({"varnolet", dir / "missing"}), 1);
    EXPECT_EQ(ExitCode({"varnolet", ""}), 1);
}

TEST(Binary, WindowWithoutDisplayExplainsAndFails) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = Start({"varnolet"}, pipeFds[1]);
    ::close(pipeFds[1]);
    std::string errors;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        errors.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    const int status = Wait(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "did not exit by itself: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    for (const char* words : {"graphical session", "'varnolet FILE'", "'varnolet-sweep'"}) {
        EXPECT_NE(errors.find(words), std::string::npos) << words << " missing from: " << errors;
    }
}

// Whatever ends the process, even a signal that cannot be caught, nothing of
// the user's text stays in the temporary folder and no half page is named.
TEST(Binary, NoCopyOrHalfPageOutlivesASignal) {
    test::TempDir dir;
    std::string big;
    for (int i = 0; big.size() < (96u << 20); ++i) {
        big += "<line> & \xE9 text of the user\r\n";
    }
    test::WriteFile(dir / "big.txt", big);
    const std::vector<std::string> tempBefore = test::ListFolder(convert::GetTempFolder());
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        SCOPED_TRACE(sig);
        const pid_t pid = Start({"varnolet", dir / "big.txt"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The copy is looked for among the open files: it never has a name.
        bool copying = false;
        while (!copying && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            for (const auto& path : OpenTempFiles(pid, dir.Path())) {
                copying = copying || path.ends_with(" (deleted)");
            }
        }
        ASSERT_TRUE(copying) << "the conversion never made its copy";
        ::kill(pid, sig);
        const int status = Wait(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended before the signal: " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(test::ListFolder(convert::GetTempFolder()), tempBefore);
        EXPECT_EQ(test::ListFolder(dir.Path()), std::vector<std::string>{"big.txt"});
        EXPECT_EQ(test::ReadFile(dir / "big.txt"), big);
    }
}

} // namespace
} // namespace varnolet::app
