#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRun.h"
#include "convert/Sweep.h"

namespace varnolet::bench {

/// Seconds the window's sweep takes over `rows` in this process; ends the
/// benchmark when a row fails.
inline double TimeSweep(const std::vector<std::string>& rows, const std::string& out,
                        const std::string& templ, const convert::SweepOptions& options) {
    Settle();
    const auto start = Clock::now();
    const convert::SweepResult result = convert::SweepFiles(rows, out, templ, options);
    const double seconds = Seconds(start);
    if (result.failures != 0) {
        std::fprintf(stderr, "%d rows failed\n", result.failures);
        std::exit(1);
    }
    return seconds;
}

} // namespace varnolet::bench
