#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "convert/Sweep.h"

namespace varnolet::cli {

/// What a sweep would make of each row, found without writing anything: the
/// page name probes the folder (any entry there counts as taken, a dangling
/// link too) and counts the names earlier rows of the run would take.
class DryRunNamer {
public:
    DryRunNamer(std::string folder, std::string templateText, const SweepOptions& options);

    /// The row's report as a sweep would give it; the output stays empty for a
    /// row that would give no page.
    RowReport Name(const std::string& input);

private:
    int Probe(const std::string& path) const;

    std::string m_folder;
    std::string m_extension;
    SweepOptions m_options;
    std::string m_folderFault;   ///< why no page can be made in the folder
    std::string m_templateFault; ///< why the template cannot be read
    std::unordered_set<std::string> m_named;
};

/// SweepFiles' walk over the rows with DryRunNamer in place of the sweep.
SweepResult DryRunFiles(const std::vector<std::string>& rows, const std::string& folder,
                        const std::string& templateText, const SweepOptions& options,
                        const SweepHooks& hooks);

} // namespace varnolet::cli
