#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "convert/Sweep.h"

namespace varnolet::convert {

/// One worker's way of handling rows: sweep a page, name one for a dry run,
/// refresh one. Each worker has an action of its own, so an action keeps
/// whatever it likes (a scratch copy, an open folder) without a lock.
class RowAction {
public:
    virtual ~RowAction() = default;
    virtual RowReport Run(std::size_t row, const std::string& input) = 0;
};

using ActionMaker = std::function<std::unique_ptr<RowAction>()>;

/// How the rows are spread and followed.
struct EngineSettings {
    unsigned workers = 1;
    /// The key of a row's possible page names (see PageNameKey): rows with the
    /// same key could compete for a name, so one worker takes them all, in row
    /// order, and every page gets the name a single worker gives it. Needed
    /// with more than one worker.
    std::function<std::string(std::size_t row)> nameKey;
    RowProgress progress;
    /// Once asked, rows not yet begun are left undone; the rows at hand finish.
    std::stop_token stop;
};

/// What became of every row, by index (Undone for those never begun), and the counts.
struct EngineResult {
    std::vector<RowStatus> statuses;
    SweepResult counts;
};

/// Runs `rows` through actions made by `makeAction`, on `settings.workers`
/// threads. Progress comes one step at a time; rows are reported done in row
/// order whichever worker finishes first (a row done early waits for those
/// before it).
EngineResult RunRows(const std::vector<std::string>& rows, const ActionMaker& makeAction,
                     const EngineSettings& settings);

} // namespace varnolet::convert
