/*
 * Writes what happens to each row as the sweep reports it. Step sends a row that begins to the
 * progress line and a finished row to AfterRow, which counts it, writes the dry-run line, the
 * failure on standard error and the JSON report line, then redraws the progress. Finish clears the
 * progress line, flushes the outputs and, unless quiet, prints the summary sentence. Rows are
 * named by their index into a vector held by reference, which must outlive the log.
 */
#include "cli/SweepLog.h"

#include <ostream>

#include "cli/JsonText.h"
#include "convert/SweepMessages.h"

namespace varnolet::cli {
namespace {

// Undone rows are written as "failed" too, so the report uses only three words.
std::string_view StatusWord(convert::RowStatus status) {
    switch (status) {
    case convert::RowStatus::Swept:
        return "swept";
    case convert::RowStatus::Skipped:
        return "skipped";
    case convert::RowStatus::Failed:
    case convert::RowStatus::Undone:
        break;
    }
    return "failed";
}

void AppendMember(std::string& line, const char* name, std::string_view value) {
    // The line begins as "{", so a size of 1 means the first member and no comma:
    // {"input":"a.txt","output":"a.html",...}.
    line += line.size() > 1 ? ",\"" : "\"";
    line.append(name).append("\":");
    AppendJsonString(line, value);
}

} // namespace

std::string ReportLine(const std::string& input, const convert::RowReport& report,
                       bool decodedUtf8) {
    std::string line = "{";
    AppendMember(line, "input", input);
    AppendMember(line, "output", report.output);
    AppendMember(line, "status", StatusWord(report.status));
    AppendMember(line, "reason", report.reason);
    AppendMember(line, "encoding", decodedUtf8 ? "utf-8" : "latin1");
    line += '}';
    return line;
}

// The progress line is drawn only on a terminal and never when quiet.
SweepLog::SweepLog(std::ostream& out, std::ostream& err, std::ostream* report,
                   const LogSettings& settings, const std::vector<std::string>& rows)
    : m_out(out), m_err(err), m_report(report), m_settings(settings), m_rows(rows),
      m_progress(err, settings.progress && !settings.quiet, rows.size()) {}

void SweepLog::Step(const convert::RowEvent& event) {
    if (event.report) {
        AfterRow(event.row, *event.report);
    } else {
        m_progress.Show(m_done, m_rows[event.row]);
    }
}

void SweepLog::AfterRow(std::size_t row, const convert::RowReport& report) {
    const std::string& input = m_rows[row];
    ++m_done;
    if (m_settings.dryRun) {
        m_out << input << '\t' << report.output << '\n';
    }
    if (report.status == convert::RowStatus::Failed) {
        // The progress line is wiped first so that the error line does not start in the middle of
        // it.
        m_progress.Clear();
        m_err << input << ": " << report.reason << '\n';
    }
    if (m_report) {
        WriteReportLine(input, report);
    }
    m_progress.Show(m_done, input);
}

void SweepLog::WriteReportLine(const std::string& input, const convert::RowReport& report) {
    // A row that never got as far as reading its text was asked for in UTF-8 all the same.
    const bool decodedUtf8 = report.decodedUtf8 || m_settings.encoding == convert::Encoding::Utf8;
    *m_report << ReportLine(input, report, decodedUtf8) << '\n';
}

void SweepLog::Finish(const convert::SweepResult& result) {
    m_progress.Clear();
    m_out << std::flush;
    if (m_report) {
        *m_report << std::flush;
    }
    if (m_settings.quiet) {
        return;
    }
    // The failed count leaves out the undone rows, which get their own clause: failures 5 with
    // undone 2 prints "3 failed, 2 not begun (interrupted)".
    m_err << (result.failures != 0 ? convert::kSweepSomeFailed : convert::kSweepAllDone) << '\n'
          << result.swept << " swept, " << result.failures - result.undone << " failed";
    if (m_settings.update) {
        m_err << ", " << result.skipped << " skipped";
    }
    if (result.undone != 0) {
        m_err << ", " << result.undone << " not begun (interrupted)";
    }
    m_err << ".\n";
}

} // namespace varnolet::cli
