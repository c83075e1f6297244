#pragma once

#include <sstream>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "cli/SweepRun.h"
#include "tests/cli/CliOutcome.h"

namespace varnolet::test {

/// varnolet-sweep with these arguments (without the program's name), run in
/// this process with its output caught.
inline CliOutcome SweepInProcess(std::vector<std::string> args, std::stop_token stop = {}) {
    args.insert(args.begin(), "varnolet-sweep");
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const cli::SweepEnvironment environment{out, err, false, -1, std::move(stop), {}};
    CliOutcome run;
    run.status = cli::RunSweepCommand(static_cast<int>(argv.size()), argv.data(), environment);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace varnolet::test
