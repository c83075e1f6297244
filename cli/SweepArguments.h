#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/Sweep.h"

namespace varnolet::cli {

/// Everything one run of varnolet-sweep is asked to do.
struct SweepArguments {
    std::vector<std::string> paths;
    std::string output;
    std::string templateText; ///< as given: empty or "-none" means no template
    convert::SweepOptions options;
    std::string extensions; ///< the Extensions and Keywords texts, passed on untouched
    std::string keywords;
    bool local = false;
    std::optional<std::string> filesFrom; ///< "-" for standard input
    bool nullSeparated = false;
    bool dryRun = false;
    unsigned jobs = 1;
    std::optional<std::string> report; ///< "-" for standard output
    bool quiet = false;
    bool tree = false;      ///< mirror each row's folder below the output folder
    bool update = false;    ///< with tree: replace only pages older than their input
    std::string base = "."; ///< the root of file PATHs and --files-from rows in a tree
};

/// What the command line comes to: arguments to run with, or a text to print
/// (the help or the version on standard output, a fault on standard error) and
/// the status to end with.
struct ParsedArguments {
    std::optional<SweepArguments> arguments;
    std::string text;
    bool textIsError = false;
    int status = 0;
};

ParsedArguments ParseSweepArguments(int argc, const char* const* argv);

} // namespace varnolet::cli
