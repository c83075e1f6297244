#pragma once

#include <stop_token>
#include <functional>
#include <iosfwd>

namespace varnolet::cli {

/// What a run of varnolet-sweep talks to, so that tests can run it in-process.
struct SweepEnvironment {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false; ///< show the progress line
    int inputFd = 0;            ///< for "--files-from -"
    /// Asked (on SIGINT) to stop between rows; the status is then 130.
    std::stop_token stop;
    /// Called once the rows are known, just before the first one is swept.
    std::function<void()> onSweepStart;
};

/// varnolet-sweep: reads the arguments, collects the rows, sweeps them (or,
/// with --dry-run, only names their pages) and tells the outcome. Returns the
/// exit status (see ExitStatus.h).
int RunSweepCommand(int argc, const char* const* argv, const SweepEnvironment& environment);

} // namespace varnolet::cli
