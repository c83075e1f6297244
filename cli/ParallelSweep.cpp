/*
 * Sweeps rows on several threads while keeping page names and hook order the same as on one
 * thread. Rows are grouped by PageNameKey. Workers take whole groups from an atomic counter and
 * sweep each group's rows in row order, each worker with its own RowSweeper. Reports go to
 * InOrder, which counts them and holds them in a map under one mutex until every earlier row has
 * been delivered. Finish delivers what is left and counts rows never swept as undone failures.
 */
#include "cli/ParallelSweep.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "convert/RowSweeper.h"
#include "discovery/PathUtils.h"

namespace varnolet::cli {
namespace {

// Hands the rows' reports to the hooks in row order, whichever thread
// finishes first: a report that arrives early waits for those before it.
class InOrder {
public:
    explicit InOrder(const SweepHooks& hooks) : m_hooks(hooks) {}

    void Begin(std::size_t row) {
        if (m_hooks.beforeRow) {
            const std::lock_guard lock(m_mutex);
            m_hooks.beforeRow(row);
        }
    }

    void Done(std::size_t row, RowReport report) {
        const std::lock_guard lock(m_mutex);
        // Reports are counted when they arrive, not when they are delivered.
        ++(report.swept ? m_result.swept : m_result.failures);
        m_waiting.emplace(row, std::move(report));
        // If rows 2 and 1 arrive while m_next is 0, both wait; when row 0 arrives, rows 0, 1 and 2
        // go out together.
        while (!m_waiting.empty() && m_waiting.begin()->first == m_next) {
            DeliverFirst();
        }
    }

    /// Delivers what still waits behind rows that were never begun.
    SweepResult Finish(std::size_t rowCount) {
        const std::lock_guard lock(m_mutex);
        // After a cancel, reports can wait behind rows that were never begun; they are still
        // delivered in row order, skipping the gaps.
        while (!m_waiting.empty()) {
            DeliverFirst();
        }
        const auto done = static_cast<std::size_t>(m_result.swept + m_result.failures);
        // With 10 rows and 7 reports, undone is 3, and those 3 are also added to failures.
        m_result.undone = static_cast<int>(rowCount - done);
        m_result.failures += m_result.undone;
        return m_result;
    }

private:
    void DeliverFirst() {
        const auto first = m_waiting.begin();
        if (m_hooks.afterRow) {
            m_hooks.afterRow(first->first, first->second);
        }
        m_next = first->first + 1;
        m_waiting.erase(first);
    }

    const SweepHooks& m_hooks;
    std::mutex m_mutex;
    std::map<std::size_t, RowReport> m_waiting;
    std::size_t m_next = 0;
    SweepResult m_result;
};

bool Cancelled(const SweepHooks& hooks) {
    return hooks.cancel && hooks.cancel->load();
}

} // namespace

std::string_view PageNameKey(std::string_view path, std::string_view extension) {
    std::string_view name = PathFileNameView(path);
    // With ".txt", the path "a.txt.txt" gives the key "a".
    while (!extension.empty() && name.ends_with(extension)) {
        name.remove_suffix(extension.size());
    }
    return name;
}

RowGroups GroupRowsByPageName(const std::vector<std::string>& rows, std::string_view extension) {
    RowGroups groups;
    groups.next.assign(rows.size(), RowGroups::kEnd);
    // The last row of each group so far, by key; the keys point into the rows.
    std::unordered_map<std::string_view, std::uint32_t> last;
    last.reserve(rows.size());
    for (std::uint32_t row = 0; row < rows.size(); ++row) {
        // The keys are views into `rows`, so the map is valid only while `rows` lives.
        const auto [at, added] = last.try_emplace(PageNameKey(rows[row], extension), row);
        if (added) {
            groups.firsts.push_back(row);
        } else {
            // Links the group's previous last row to this row, which becomes the new last.
            groups.next[at->second] = row;
            at->second = row;
        }
    }
    return groups;
}

SweepResult SweepInParallel(const std::vector<std::string>& rows, const std::string& folder,
                            const std::string& templateText, const SweepOptions& options,
                            unsigned jobs, const SweepHooks& hooks) {
    // One job, or at most one row, takes the single-thread sweep.
    if (jobs <= 1 || rows.size() <= 1) {
        return SweepFiles(rows, folder, templateText, options, hooks);
    }
    const RowGroups groups =
        GroupRowsByPageName(rows, UsesTemplate(templateText) ? ".html" : ".txt");
    InOrder inOrder(hooks);
    std::atomic<std::size_t> nextGroup = 0;
    const auto work = [&] {
        RowSweeper sweeper(folder, templateText, options);
        // Each fetch hands out a whole group; an index past the end makes the worker stop.
        for (std::size_t group; (group = nextGroup++) < groups.firsts.size();) {
            for (std::uint32_t row = groups.firsts[group]; row != RowGroups::kEnd;
                 row = groups.next[row]) {
                // Cancel is checked only between rows, so a row once begun is always finished and
                // delivered.
                if (Cancelled(hooks)) {
                    return;
                }
                inOrder.Begin(row);
                inOrder.Done(row, sweeper.Sweep(rows[row]));
            }
        }
    };
    {
        // The jthreads join at the end of this block, so every worker is done before Finish.
        std::vector<std::jthread> threads;
        // No more threads are started than there are groups.
        for (unsigned job = 0; job < std::min<std::size_t>(jobs, groups.firsts.size()); ++job) {
            threads.emplace_back(work);
        }
    }
    return inOrder.Finish(rows.size());
}

} // namespace varnolet::cli
