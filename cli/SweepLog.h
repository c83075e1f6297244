#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Progress.h"
#include "convert/Sweep.h"

namespace varnolet::cli {

struct LogSettings {
    bool quiet = false;
    bool progress = false; ///< standard error is a terminal
    bool dryRun = false;
    convert::Encoding encoding = convert::Encoding::Auto;
    bool update = false; ///< count the skipped rows too
};

/// Tells what a run does, row by row in row order: the dry run's names on
/// standard output, each failed row on standard error, a JSON line per row in
/// the report, the progress line, and the final sentence with the counts.
class SweepLog {
public:
    SweepLog(std::ostream& out, std::ostream& err, std::ostream* report,
             const LogSettings& settings, const std::vector<std::string>& rows);

    /// A step of the sweep: a row begins, or is done.
    void Step(const convert::RowEvent& event);
    void Finish(const convert::SweepResult& result);

private:
    void AfterRow(std::size_t row, const convert::RowReport& report);
    void WriteReportLine(const std::string& input, const convert::RowReport& report);

    std::ostream& m_out;
    std::ostream& m_err;
    std::ostream* m_report;
    LogSettings m_settings;
    const std::vector<std::string>& m_rows;
    Progress m_progress;
    std::size_t m_done = 0;
};

/// The report's JSON line for one row, without its line end.
std::string ReportLine(const std::string& input, const convert::RowReport& report,
                       bool decodedUtf8);

} // namespace varnolet::cli
