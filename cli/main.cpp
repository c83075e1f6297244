#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <stop_token>
#include <thread>
#include <unistd.h>

#include "cli/SweepRun.h"
#include "platform/ProgramPath.h"
#include "platform/TempFileCleanup.h"

namespace {

// A signal handler may do next to nothing: it writes one byte to a pipe, and a
// thread that waits on the pipe asks the sweep to stop.
int g_interruptPipe[2] = {-1, -1};

extern "C" void OnInterrupt(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_interruptPipe[1], &byte, 1);
}

// Until the sweep starts nothing has been written, so SIGINT may end the
// process at once; from then on it only asks the sweep to stop after the row
// at hand. A SIGINT ignored by whoever started us stays ignored.
void CatchInterrupt() {
    struct sigaction old {};
    if (g_interruptPipe[1] < 0 ||
        (::sigaction(SIGINT, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
}

// Waits for the handler's byte; the end of the pipe (at exit) ends the wait too.
void WatchInterrupts(std::stop_source stop) {
    char byte = 0;
    ssize_t got = 0;
    while ((got = ::read(g_interruptPipe[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    if (got == 1) {
        stop.request_stop();
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace varnolet;
    platform::RecordProgramArguments(argc, argv);
    platform::InstallTempFileCleanup();
    // A reader that goes away (a pipe into head) must not kill a sweep
    // half-way, past the cleanup handlers: writes to it just fail.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    std::stop_source stop;
    std::jthread watcher;
    if (::pipe2(g_interruptPipe, O_CLOEXEC) == 0) {
        watcher = std::jthread(WatchInterrupts, stop);
    }
    const cli::SweepEnvironment environment{
        std::cout,    std::cerr,        ::isatty(STDERR_FILENO) == 1,
        STDIN_FILENO, stop.get_token(), CatchInterrupt};
    const int status = cli::RunSweepCommand(argc, argv, environment);
    ::close(g_interruptPipe[1]); // lets the watcher go
    return status;
}
