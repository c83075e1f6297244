#pragma once

#include <string>

namespace varnolet::test {

/// What one run of the command-line sweep gave: its exit status and what it
/// wrote on standard output and standard error.
struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

} // namespace varnolet::test
