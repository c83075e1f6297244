/*
 * Predicts each row's report without writing anything: DryRunFiles runs SweepRows with
 * DryRunNamer::Name in place of the conversion. The namer works out the folder and template faults
 * once, at construction. For each row it opens the input and decides whether the input would
 * decode as UTF-8. It then picks the first page name that is neither on disk nor already handed
 * out in this run, and records that name in m_named so later rows step past it.
 */
#include "cli/DryRun.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "convert/Utf8Scan.h"
#include "discovery/PathUtils.h"
#include "base/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "base/SystemCalls.h"

namespace varnolet::cli {
namespace {

std::string Reason(std::string_view what, int error) {
    return std::string(what) + std::strerror(error);
}

// The same words the sweep uses for an input it cannot open.
std::string InputFault(const std::string& input, int error) {
    // An existing path that is not a regular file gets the sweep's wording; otherwise the errno
    // text is used, with an empty prefix.
    if (platform::PathExists(input) && !platform::IsRegularFile(input)) {
        return "not a regular file";
    }
    return Reason("", error);
}

std::string FolderFault(const std::string& folder) {
    // The folder needs both write and search permission, and it is checked only once per run.
    return base::sys::Access(folder.c_str(), W_OK | X_OK) == 0
               ? std::string()
               : Reason("cannot create the page: ", errno);
}

std::string TemplateFault(const std::string& templateText) {
    if (!UsesTemplate(templateText)) {
        return {};
    }
    const base::UniqueFd file = base::OpenFile(templateText.c_str(), O_RDONLY);
    return file.IsOpen() ? std::string() : Reason("cannot read the template: ", errno);
}

bool ReadsAsUtf8(int fd, Encoding encoding) {
    // A forced encoding answers without reading the file.
    if (encoding != Encoding::Auto) {
        return encoding == Encoding::Utf8;
    }
    Utf8Scan scan;
    char buffer[1 << 16];
    for (ssize_t got; (got = base::ReadSome(fd, buffer, sizeof buffer)) > 0;) {
        scan.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    // With Auto, a pure ASCII file reads as not UTF-8; it needs well-formed bytes plus either a
    // multibyte character or a leading byte order mark.
    return scan.WellFormed() && (scan.HasMultiByte() || scan.StartsWithByteOrderMark());
}

} // namespace

DryRunNamer::DryRunNamer(std::string folder, std::string templateText, const SweepOptions& options)
    : m_folder(std::move(folder)), m_extension(UsesTemplate(templateText) ? ".html" : ".txt"),
      m_options(options), m_folderFault(FolderFault(m_folder)),
      m_templateFault(TemplateFault(templateText)) {}

// 0 for a free name, EEXIST for a taken one, any other errno for a name the
// sweep could not give (too long, a folder on the way missing).
int DryRunNamer::Probe(const std::string& path) const {
    struct stat st {};
    // LinkStat does not follow links, so a dangling link still counts as taken.
    if (m_named.contains(path) || base::sys::LinkStat(path.c_str(), &st) == 0) {
        return EEXIST;
    }
    // This errno comes from the failed LinkStat.
    return errno == ENOENT ? 0 : errno;
}

RowReport DryRunNamer::Name(const std::string& input) {
    RowReport report;
    const base::UniqueFd source = base::OpenRegularFile(input.c_str());
    if (!source.IsOpen()) {
        report.reason = InputFault(input, errno);
        return report;
    }
    // The input fault is checked first, so an unreadable input reports that fault even when the
    // folder is also at fault.
    if (!m_folderFault.empty()) {
        report.reason = m_folderFault;
        return report;
    }
    report.decodedUtf8 = ReadsAsUtf8(source.Get(), m_options.encoding);
    std::string page = m_folder + PathFileName(input) + m_extension;
    int probe = 0;
    // Each clash appends one more extension: when "a.txt.html" is taken, "a.txt.html.html" is
    // tried next.
    while ((probe = Probe(page)) == EEXIST) {
        page += m_extension;
    }
    if (probe != 0) {
        report.reason = Reason("cannot name the page: ", probe);
        return report;
    }
    m_named.insert(page);
    report.output = std::move(page);
    // A template fault still reserves a page name, but the row is reported as not swept.
    report.reason = m_templateFault;
    report.swept = m_templateFault.empty();
    return report;
}

SweepResult DryRunFiles(const std::vector<std::string>& rows, const std::string& folder,
                        const std::string& templateText, const SweepOptions& options,
                        const SweepHooks& hooks) {
    DryRunNamer namer(folder, templateText, options);
    return SweepRows(rows, hooks, [&](const std::string& input) { return namer.Name(input); });
}

} // namespace varnolet::cli
