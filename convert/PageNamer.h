#pragma once

#include <string>
#include <unordered_set>

#include "convert/RowSweeper.h"

namespace varnolet::convert {

/// What a sweep would make of each row, found without writing anything: the
/// page name probes the folder (any entry there counts as taken, a dangling
/// link too) and counts the names earlier rows of the run would take. One
/// namer sees every row, so it runs on one worker.
class PageNamer final : public RowAction {
public:
    explicit PageNamer(const SweepPlan& plan);

    RowReport Run(std::size_t row, const std::string& input) override;

private:
    int Probe(const std::string& path) const;

    const SweepPlan& m_plan;
    std::string m_extension;
    std::string m_folderFault;   ///< why no page can be made in the folder
    std::string m_templateFault; ///< why the template cannot be read
    std::unordered_set<std::string> m_named;
};

} // namespace varnolet::convert
