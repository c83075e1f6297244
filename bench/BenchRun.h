#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace varnolet::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/// What the previous side left dirty goes to disk first, so that neither side
/// pays for the other's writeback.
inline void Settle() {
    ::sync();
}

struct Timing {
    double seconds = 1e9;
    long peakKiB = 0;
};

/// Runs a command without a shell, its output thrown away, and measures it;
/// ends the benchmark when the command fails, as its figure would mean nothing.
inline Timing Measure(std::vector<std::string> args) {
    Settle();
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Timing timing{Seconds(start), usage.ru_maxrss};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed (%d): %s ...\n", status, args[0].c_str());
        std::exit(1);
    }
    return timing;
}

} // namespace varnolet::bench
