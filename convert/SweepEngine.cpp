/*
 * Runs a list of rows through RowAction objects, one per worker, and records what became of each.
 * With one worker, one row or no name key, a single action takes the rows in order; otherwise rows
 * are grouped by name key and threads claim whole groups, so rows that could compete for a page
 * name stay on one thread in row order. InOrder serializes progress calls and holds each finished
 * report until every earlier row has been delivered. Statuses start Undone and are counted only
 * once all workers have stopped.
 */
#include "convert/SweepEngine.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace varnolet::convert {
namespace {

// An undone row counts twice, as undone and as a failure, since it gave no page.
void Count(RowStatus status, SweepResult& counts) {
    switch (status) {
    case RowStatus::Swept:
        ++counts.swept;
        break;
    case RowStatus::Skipped:
        ++counts.skipped;
        break;
    case RowStatus::Failed:
        ++counts.failures;
        break;
    case RowStatus::Undone:
        ++counts.undone;
        ++counts.failures;
        break;
    }
}

// Tells the follower of each step one at a time, and of the rows done in row
// order: a report that arrives early waits for those before it.
class InOrder {
public:
    InOrder(const RowProgress& progress, std::vector<RowStatus>& statuses)
        : m_progress(progress), m_statuses(statuses) {}

    void Begin(std::size_t row) {
        if (m_progress) {
            // Taken only when there is a follower; it keeps a begin step from running during a
            // delivery.
            const std::lock_guard lock(m_mutex);
            m_progress({row, nullptr});
        }
    }

    void Done(std::size_t row, RowReport report) {
        const std::lock_guard lock(m_mutex);
        // The status is stored at once, so RunRows counts it even if delivery is still held back.
        m_statuses[row] = report.status;
        m_waiting.emplace(row, std::move(report));
        // Example: rows 2 and 1 finish while m_next is 0; both wait, and when row 0 arrives, 0, 1
        // and 2 go out in one pass.
        while (!m_waiting.empty() && m_waiting.begin()->first == m_next) {
            DeliverFirst();
        }
    }

    /// Delivers what still waits behind rows that were never begun.
    void Finish() {
        const std::lock_guard lock(m_mutex);
        while (!m_waiting.empty()) {
            DeliverFirst();
        }
    }

private:
    void DeliverFirst() {
        const auto first = m_waiting.begin();
        if (m_progress) {
            m_progress({first->first, &first->second});
        }
        // Set from the delivered row rather than incremented, so deliveries in Finish move past
        // gaps left by undone rows.
        m_next = first->first + 1;
        m_waiting.erase(first);
    }

    const RowProgress& m_progress;
    std::vector<RowStatus>& m_statuses;
    std::mutex m_mutex;
    std::map<std::size_t, RowReport> m_waiting;
    std::size_t m_next = 0;
};

// The rows grouped by name key: each group's rows in row order, linked from
// its first row, the groups in the order of their first rows.
struct RowGroups {
    static constexpr std::uint32_t kEnd = UINT32_MAX;
    std::vector<std::uint32_t> firsts;
    std::vector<std::uint32_t> next; ///< per row, the group's next row or kEnd
};

RowGroups GroupRows(std::size_t rowCount, const std::function<std::string(std::size_t)>& key) {
    RowGroups groups;
    groups.next.assign(rowCount, RowGroups::kEnd);
    std::unordered_map<std::string, std::uint32_t> last; // the last row of each group so far
    last.reserve(rowCount);
    // Example: keys a, b, a give firsts {0, 1} and next {2, kEnd, kEnd}, so row 0 links to row 2.
    for (std::uint32_t row = 0; row < rowCount; ++row) {
        const auto [at, added] = last.try_emplace(key(row), row);
        if (added) {
            groups.firsts.push_back(row);
        } else {
            groups.next[at->second] = row;
            at->second = row;
        }
    }
    return groups;
}

void RunInOrder(const std::vector<std::string>& rows, RowAction& action, InOrder& inOrder,
                std::stop_token stop) {
    // Stop is checked only between rows, so the row in progress always finishes.
    for (std::size_t row = 0; row < rows.size() && !stop.stop_requested(); ++row) {
        inOrder.Begin(row);
        inOrder.Done(row, action.Run(row, rows[row]));
    }
}

void RunGroups(const std::vector<std::string>& rows, const ActionMaker& makeAction,
               const EngineSettings& settings, InOrder& inOrder) {
    const RowGroups groups = GroupRows(rows.size(), settings.nameKey);
    std::atomic<std::size_t> nextGroup = 0;
    const auto work = [&] {
        // Each thread makes its own action, so actions share no state and need no lock.
        const std::unique_ptr<RowAction> action = makeAction();
        // The atomic counter hands each group to exactly one thread.
        for (std::size_t group; (group = nextGroup++) < groups.firsts.size();) {
            for (std::uint32_t row = groups.firsts[group]; row != RowGroups::kEnd;
                 row = groups.next[row]) {
                if (settings.stop.stop_requested()) {
                    // Leaves the whole loop; the rest of this group and any unclaimed groups stay
                    // Undone.
                    return;
                }
                inOrder.Begin(row);
                inOrder.Done(row, action->Run(row, rows[row]));
            }
        }
    };
    std::vector<std::jthread> threads;
    // More threads than groups would find nothing to claim.
    const std::size_t count = std::min<std::size_t>(settings.workers, groups.firsts.size());
    for (std::size_t worker = 0; worker < count; ++worker) {
        // The jthreads join when the vector is destroyed at the end of this function, so RunGroups
        // returns only after every worker has stopped.
        threads.emplace_back(work);
    }
}

} // namespace

EngineResult RunRows(const std::vector<std::string>& rows, const ActionMaker& makeAction,
                     const EngineSettings& settings) {
    EngineResult result;
    result.statuses.assign(rows.size(), RowStatus::Undone);
    InOrder inOrder(settings.progress, result.statuses);
    // Without nameKey, rows cannot be grouped safely, so they run on one action however many
    // workers are asked for.
    if (settings.workers <= 1 || rows.size() <= 1 || !settings.nameKey) {
        const std::unique_ptr<RowAction> action = makeAction();
        RunInOrder(rows, *action, inOrder, settings.stop);
    } else {
        RunGroups(rows, makeAction, settings, inOrder);
    }
    // Delivers reports still held back behind rows that were never begun.
    inOrder.Finish();
    for (const RowStatus status : result.statuses) {
        Count(status, result.counts);
    }
    return result;
}

} // namespace varnolet::convert
