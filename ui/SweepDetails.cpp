#include "ui/SweepDetails.h"

#include "convert/Sweep.h"

namespace varnolet {
namespace {

constexpr char kOutputFolder[] = "Output folder: ";
constexpr char kCancelled[] = "not swept, the sweep was cancelled";

std::string Utf8Line(std::size_t rows) {
    const bool one = rows == 1;
    return std::to_string(rows) + (one ? " swept file looks" : " swept files look") +
           " like UTF-8 text: " + (one ? "its" : "their") +
           " accented letters were written byte by byte as Latin-1 references; "
           "varnolet-sweep --encoding=auto decodes them.";
}

} // namespace

void SweepDetails::AddRow(const std::string& path, const RowReport& report) {
    if (!report.swept) {
        m_failed.push_back(path + ": " + report.reason);
    } else if (report.looksUtf8) {
        ++m_utf8Rows;
    }
}

void SweepDetails::AddUndone(const std::string& path) {
    m_failed.push_back(path + ": " + kCancelled);
}

std::string SweepDetails::Text(const std::string& folder) const {
    if (m_failed.empty() && m_utf8Rows == 0) {
        return {};
    }
    std::string text = kOutputFolder + folder;
    for (const std::string& line : m_failed) {
        text += '\n' + line;
    }
    if (m_utf8Rows != 0) {
        text += '\n' + Utf8Line(m_utf8Rows);
    }
    return text;
}

} // namespace varnolet
