#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

#include "cli/SweepRun.h"
#include "platform/ProgramPath.h"
#include "platform/TempFileCleanup.h"

namespace {

// A signal handler can reach nothing but what lives outside every call.
std::atomic<bool> g_interrupted = false;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    g_interrupted.store(true);
}

// Until the sweep starts nothing has been written, so SIGINT may end the
// process at once; from then on it only asks the sweep to stop after the row
// at hand. A SIGINT ignored by whoever started us stays ignored.
void CatchInterrupt() {
    struct sigaction old {};
    if (::sigaction(SIGINT, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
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
    const cli::SweepEnvironment environment{
        std::cout,    std::cerr,      ::isatty(STDERR_FILENO) == 1,
        STDIN_FILENO, &g_interrupted, CatchInterrupt};
    return cli::RunSweepCommand(argc, argv, environment);
}
