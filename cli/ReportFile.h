#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace varnolet::cli {

/// Where --report goes: standard output for "-"; a pipe or terminal named by
/// its path, or a system name for an open file (/dev/stdout, /proc/self/fd/N),
/// is written as it is; any other path gets a file of its own that
/// takes the name only once the run is over and every line is written, so
/// an earlier report stays whole until then. A report that cannot be made
/// stops the run before it starts.
class ReportFile {
public:
    ReportFile();
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    /// Opens the report; an error line for standard error when it cannot be.
    std::string Open(const std::string& path, std::ostream& standardOutput);

    /// The stream to write to; null when no report was asked for.
    std::ostream* Stream() const { return m_stream; }

    /// Writes the rest out and gives the file its name; false when any line
    /// was lost, and the earlier report is then as it was.
    bool Close();

private:
    struct File;
    std::unique_ptr<File> m_file;
    std::ostream* m_stream = nullptr;
};

} // namespace varnolet::cli
