#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnolet::cli {

struct SweepArguments;

/// The rows of a run, or why there are none to begin with.
struct CollectedRows {
    std::vector<std::string> rows;
    /// With --tree: the folders rows count from, and each row's one by index.
    std::vector<std::string> roots;
    std::vector<std::uint32_t> rootOf;
    std::string error; ///< a whole line for standard error; empty when the rows are complete
};

/// Turns the PATHs and the --files-from list into rows, in that order. A
/// regular file is a row; a folder is searched with the folder add's engine
/// and filters, and its regular files are rows in the walk's order; anything
/// else is a row too, which the sweep will count as failed. A search the
/// engine refuses ends the collection with the engine's message. `inputFd` is
/// the standard input, for "--files-from -". With --tree, a row found under a
/// folder PATH counts from that folder, any other row from --base.
CollectedRows CollectRows(const SweepArguments& arguments, int inputFd);

} // namespace varnolet::cli
