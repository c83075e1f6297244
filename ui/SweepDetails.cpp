/*
 * Gathers one "path: reason" line for each row that was not swept, whether it failed or was left
 * out by a cancel. Text joins these lines, one per line, beneath a first line that names the
 * output folder.
 */
#include "ui/SweepDetails.h"

#include "convert/Sweep.h"

namespace varnolet::ui {
namespace {

constexpr char kOutputFolder[] = "Output folder: ";
constexpr char kCancelled[] = "not swept, the sweep was cancelled";

} // namespace

void SweepDetails::AddRow(const std::string& path, const convert::RowReport& report) {
    if (!report.Swept()) {
        m_failed.push_back(path + ": " + report.reason);
    }
}

void SweepDetails::AddUndone(const std::string& path) {
    m_failed.push_back(path + ": " + kCancelled);
}

std::string SweepDetails::Text(const std::string& folder) const {
    if (m_failed.empty()) {
        return {};
    }
    // With one failed row the text has two lines: "Output folder: " plus the folder, then that
    // row's "path: reason".
    std::string text = kOutputFolder + folder;
    for (const std::string& line : m_failed) {
        text += '\n' + line;
    }
    return text;
}

} // namespace varnolet::ui
