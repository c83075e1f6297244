#pragma once

#include <memory>
#include <string>

#include "convert/Sweep.h"

namespace varnolet {

class PageTemplate;
struct PageLayout;
class Utf8Scan;
class ScratchCopy;

/// Sweeps rows one by one into a folder, each as SweepFiles does, through one
/// private scratch copy of its own. Rows swept by different objects at once
/// must not compete for a page name.
class RowSweeper {
public:
    RowSweeper(std::string folder, std::string templateText, const SweepOptions& options);
    ~RowSweeper();
    RowSweeper(const RowSweeper&) = delete;
    RowSweeper& operator=(const RowSweeper&) = delete;

    RowReport Sweep(const std::string& input);

private:
    int LayOut(PageLayout& layout);
    bool Escape(const PageLayout& layout, int pageFd, Utf8Scan& scan, bool& decodedUtf8);

    std::unique_ptr<ScratchCopy> m_copy;
    std::string m_folder;
    SweepOptions m_options;
    std::unique_ptr<PageTemplate> m_template; ///< none when the page is the text alone
};

} // namespace varnolet
