#pragma once

#include <string>
#include <vector>

namespace varnolet::cli {

struct SweepArguments;

/// The rows of a run, or why there are none to begin with.
struct CollectedRows {
    std::vector<std::string> rows;
    std::string error; ///< a whole line for standard error; empty when the rows are complete
};

/// Turns the PATHs and the --files-from list into rows, in that order. A
/// regular file is a row; a folder is searched with the folder add's engine
/// and filters, and its regular files are rows in the walk's order; anything
/// else is a row too, which the sweep will count as failed. A search the
/// engine refuses ends the collection with the engine's message. `inputFd` is
/// the standard input, for "--files-from -".
CollectedRows CollectRows(const SweepArguments& arguments, int inputFd);

} // namespace varnolet::cli
