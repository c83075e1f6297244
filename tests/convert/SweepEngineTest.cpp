// The engine every sweep runs on: rows that could compete for a page name go
// to one worker in row order, the follower hears of rows done in row order,
// and a stop leaves the rows not yet begun undone.
#include "convert/SweepEngine.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "convert/RowPlan.h"
#include "convert/RowSweeper.h"
#include "tests/support/TempDir.h"

namespace varnolet::convert {
namespace {

// Where a name may meet a short name, rows whose pages could be taken for one
// another on vfat share the coarser key.
TEST(PageNameKey, ShortNameKeysJoinANameWithTheStemOfOthersShortNames) {
    // The cases show several folds: a "~N" tail is dropped, '+' becomes '_', dots go, and a longer
    // stem like "ReadMeFile" is cut so that it meets "readme". The folder never counts.
    const struct {
        const char* path;
        const char* key;
    } cases[] = {
        {"z/readme~1", "readme"},
        {"a/readme", "readme"},
        {"b/README.md", "readme"},
        {"c/readme.txt", "readme"},
        {"d/ReadMeFile.txt", "readme"},
        {"e/a+b~2", "a_b"},
        {"f/a+b", "a_b"},
        {"g/x.y.z", "xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ShortNameKey(c.path, ".txt"), c.key);
    }
    // Only a "~" in the final name counts. In "z~/readme" the tilde is in the folder.
    EXPECT_TRUE(MayMeetShortNames("z/readme~1"));
    EXPECT_FALSE(MayMeetShortNames("z~/readme"));
}

// Folding lower-cases, drops the folder (with '/' or '\\'), trims blanks, and strips every
// trailing repeat of the extension in any case. Each byte from 0x80 up becomes 0x80, so
// differently encoded letters share a key. Only the given extension is stripped: "x.txt" keeps
// ".txt" under ".html".
TEST(PageNameKey, IsTheFoldedNameLessEveryRepeatOfTheExtension) {
    const struct {
        const char* path;
        const char* extension;
        const char* key;
    } cases[] = {
        {"d/x.txt", ".txt", "x"},
        {"x.txt.txt", ".txt", "x"},
        {"x", ".txt", "x"},
        {"x.TXT", ".txt", "x"},
        {"X.Txt.tXT", ".txt", "x"},
        {"x.txt", ".html", "x.txt"},
        {"a\\B.txt.html", ".html", "b.txt"},
        {"d/ y.txt \t", ".txt", "y"},
        {"d/.txt", ".txt", ""},
        {"caf\xC3\x89.txt", ".txt", "caf\x80\x80"},
        {"\xC9T\xC9", ".txt", "\x80t\x80"},
        {"\xE9t\xE9", ".txt", "\x80t\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PageNameKey(c.path, c.extension), c.key);
    }
}

// Records which thread ran each row and in what order.
struct Journal {
    // worker maps each row to the thread that ran it, and order lists rows as they ran. Both are
    // written only under mutex, since several workers call Run.
    std::mutex mutex;
    std::map<std::size_t, std::thread::id> worker;
    std::vector<std::size_t> order;
};

class RecordingAction final : public RowAction {
public:
    explicit RecordingAction(Journal& journal) : m_journal(journal) {}
    RowReport Run(std::size_t row, const std::string& input) override {
        // Yields first, so that rows on different workers interleave more.
        std::this_thread::yield();
        const std::lock_guard lock(m_journal.mutex);
        m_journal.worker[row] = std::this_thread::get_id();
        m_journal.order.push_back(row);
        RowReport report;
        // A row whose input ends in "!" fails. The input is echoed as the output, so the progress
        // callback can match each report to its row.
        report.status = input.ends_with("!") ? RowStatus::Failed : RowStatus::Swept;
        report.output = input;
        return report;
    }

private:
    Journal& m_journal;
};

TEST(SweepEngine, RowsThatCouldMeetShareAWorkerAndAreToldInRowOrder) {
    std::vector<std::string> rows;
    // 300 rows across seven folders. Keys ignore the folder, so they repeat: rows 1 and 34 are
    // "d1/n1" and "d6/n1", both with key "n1". Every 13th row ends in "!" and fails.
    for (int i = 0; i < 300; ++i) {
        rows.push_back("d" + std::to_string(i % 7) + "/" + (i % 3 == 0 ? "N.txt" : "n") +
                       std::to_string(i % 11) + (i % 13 == 0 ? "!" : ""));
    }
    Journal journal;
    std::vector<std::size_t> told;
    EngineSettings settings;
    settings.workers = 4;
    settings.nameKey = [&](std::size_t row) { return PageNameKey(rows[row], ".txt"); };
    // An event without a report announces that a row is about to start. An event with one tells
    // that the row is done, and only those are recorded.
    settings.progress = [&](const RowEvent& event) {
        if (event.report) {
            EXPECT_EQ(event.report->output, rows[event.row]);
            told.push_back(event.row);
        }
    };

    const EngineResult result = RunRows(
        rows, [&] { return std::make_unique<RecordingAction>(journal); }, settings);

    ASSERT_EQ(told.size(), rows.size());
    // Even with four workers, finished rows are told in row order.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    std::map<std::string, std::thread::id> workerOfKey;
    std::map<std::string, std::size_t> lastOfKey;
    // Walks the rows in the order they ran. Each key must stay on the worker of its first row, and
    // its rows must run in increasing row order.
    for (const std::size_t row : journal.order) {
        const std::string key = PageNameKey(rows[row], ".txt");
        const auto [at, added] = workerOfKey.emplace(key, journal.worker[row]);
        EXPECT_EQ(at->second, journal.worker[row]) << rows[row];
        if (!added) {
            EXPECT_LT(lastOfKey[key], row) << rows[row];
        }
        lastOfKey[key] = row;
    }
    int failed = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool fails = rows[row].ends_with("!");
        failed += fails ? 1 : 0;
        EXPECT_EQ(result.statuses[row], fails ? RowStatus::Failed : RowStatus::Swept);
    }
    // The counts must agree with the per-row statuses.
    EXPECT_EQ(result.counts.failures, failed);
    EXPECT_EQ(result.counts.swept, static_cast<int>(rows.size()) - failed);
}

// Forty real files are swept by RowSweeper, first with one worker and then with three. A stop is
// requested when row 10 is announced.
TEST(SweepEngine, AStopLeavesTheRowsNotBegunUndoneAndNothingHalfMade) {
    test::TempDir dir;
    const std::string out = dir / "out/";
    ::mkdir(out.c_str(), 0755);
    std::vector<std::string> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back(dir / ("r" + std::to_string(i)));
        test::WriteFile(rows.back(), "row " + std::to_string(i));
    }
    for (const unsigned workers : {1u, 3u}) {
        SCOPED_TRACE(workers);
        test::TempDir pages;
        // A fresh pages folder per run, an empty template field and default options.
        const SweepPlan plan{pages.Path(), "", {}};
        std::stop_source stop;
        std::vector<std::size_t> told;
        EngineSettings settings;
        settings.workers = workers;
        settings.nameKey = [&](std::size_t row) { return PageNameKey(rows[row], ".txt"); };
        settings.stop = stop.get_token();
        settings.progress = [&](const RowEvent& event) {
            if (!event.report) {
                // The event without a report is row 10's start notice. Its row still runs, while
                // rows not yet begun are left undone.
                if (event.row == 10) {
                    stop.request_stop();
                }
                return;
            }
            EXPECT_TRUE(event.report->Swept()) << event.report->reason;
            // Each told page holds exactly its own row's text with a CR LF line end.
            EXPECT_EQ(test::ReadFile(event.report->output),
                      "row " + std::to_string(event.row) + "\r\n");
            told.push_back(event.row);
        };

        const EngineResult result = RunRows(
            rows, [&] { return std::make_unique<RowSweeper>(plan); }, settings);

        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(static_cast<std::size_t>(result.counts.swept), told.size());
        // Here the failures are exactly the undone rows: no row that ran failed.
        EXPECT_EQ(result.counts.failures, result.counts.undone);
        EXPECT_EQ(result.counts.swept + result.counts.undone, 40);
        // The stop must have taken effect before the last row began.
        EXPECT_GT(result.counts.undone, 0);
        EXPECT_EQ(std::count(result.statuses.begin(), result.statuses.end(), RowStatus::Undone),
                  result.counts.undone);
        // Nothing beyond the pages told, and nothing half-made.
        EXPECT_EQ(test::ListFolder(pages.Path()).size(), told.size());
    }
}

} // namespace
} // namespace varnolet::convert
