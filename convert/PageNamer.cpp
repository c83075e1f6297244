#include "convert/PageNamer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FileDescriptor.h"
#include "base/SysError.h"
#include "base/SystemCalls.h"
#include "convert/RowPlan.h"
#include "platform/FileSystem.h"

namespace varnolet::convert {
namespace {

using base::sys::Call;

std::string FolderFault(const std::string& folder) {
    return base::sys::Access(folder.c_str(), W_OK | X_OK) == 0
               ? std::string()
               : "cannot create the page: " + base::LastError(Call::Access).Text();
}

std::string TemplateFault(const std::string& templateText) {
    if (!UsesTemplate(templateText)) {
        return {};
    }
    const base::UniqueFd file = base::OpenFile(templateText.c_str(), O_RDONLY);
    return file.IsOpen() ? std::string()
                         : "cannot read the template: " + base::LastError(Call::Open).Text();
}

} // namespace

PageNamer::PageNamer(const SweepPlan& plan)
    : m_plan(plan), m_extension(PageExtension(plan.templateText)),
      m_folderFault(FolderFault(plan.folder)), m_templateFault(TemplateFault(plan.templateText)) {}

// 0 for a free name, EEXIST for a taken one, any other errno for a name the
// sweep could not give (too long, a folder on the way not a folder). A folder
// of a tree that does not exist yet leaves every name in it free.
int PageNamer::Probe(const std::string& path) const {
    struct stat st {};
    if (m_named.contains(path) || base::sys::LinkStat(path.c_str(), &st) == 0) {
        return EEXIST;
    }
    return errno == ENOENT ? 0 : errno;
}

RowReport PageNamer::Run(std::size_t row, const std::string& input) {
    RowReport report;
    const base::UniqueFd source = base::OpenRegularFile(input.c_str());
    if (!source.IsOpen()) {
        report.reason = InputFault(input, errno);
        return report;
    }
    if (!m_folderFault.empty()) {
        report.reason = m_folderFault;
        return report;
    }
    const std::string folder =
        m_plan.folder + (m_plan.subfolders ? (*m_plan.subfolders)[row] : std::string());
    std::string page = folder + FirstPageName(input, m_extension);
    int probe = 0;
    if (m_plan.update) {
        switch (RefreshOf(platform::QueryPath(page, platform::Follow::NoLinks),
                          platform::QueryOpen(source.Get()))) {
        case Refresh::Skip:
            report.status = RowStatus::Skipped;
            report.output = std::move(page);
            return report;
        case Refresh::Refuse:
            report.reason = kPageNotRegular;
            return report;
        case Refresh::Write:
            break;
        }
    } else {
        while ((probe = Probe(page)) == EEXIST) {
            page += m_extension;
        }
    }
    if (probe != 0) {
        report.reason = NamingFault(probe);
        return report;
    }
    // Read only for a row that would be written: a refresh's skipped rows cost a stat.
    report.decodedUtf8 = ReadsAsUtf8(m_plan.options.encoding, source.Get());
    m_named.insert(page);
    report.output = std::move(page);
    report.reason = m_templateFault;
    report.status = m_templateFault.empty() ? RowStatus::Swept : RowStatus::Failed;
    return report;
}

} // namespace varnolet::convert
