#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Sweep.h"

namespace varnolet::cli {

/// The part of a row's file name that all its possible page names share: the
/// file name with every trailing repeat of `extension` taken off. Two rows can
/// only compete for a page name when their keys are equal.
std::string_view PageNameKey(std::string_view path, std::string_view extension);

/// The rows grouped by PageNameKey: each group's rows in row order, linked
/// from its first row, the groups in the order of their first rows.
struct RowGroups {
    static constexpr std::uint32_t kEnd = UINT32_MAX;
    std::vector<std::uint32_t> firsts;
    std::vector<std::uint32_t> next; ///< per row, the group's next row or kEnd
};
RowGroups GroupRowsByPageName(const std::vector<std::string>& rows, std::string_view extension);

/// SweepFiles on `jobs` threads, each with its own scratch copy. A group of
/// rows that could compete for a name is swept by one thread in row order, so
/// every page gets the name a sweep on one thread gives it. The hooks are
/// called one at a time; afterRow in row order (a row not begun because of a
/// cancel is left out).
SweepResult SweepInParallel(const std::vector<std::string>& rows, const std::string& folder,
                            const std::string& templateText, const SweepOptions& options,
                            unsigned jobs, const SweepHooks& hooks);

} // namespace varnolet::cli
