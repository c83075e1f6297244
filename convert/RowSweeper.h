#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/OutputFolders.h"
#include "convert/SweepEngine.h"

namespace varnolet::platform {
class AtomicFile;
}

namespace varnolet::convert {

class PageTemplate;
class ScratchCopy;
class Utf8Scan;
struct PageLayout;

/// Where and how a sweep writes its pages.
struct SweepPlan {
    std::string folder; ///< canonical (see NormalizeOutputFolder)
    std::string templateText;
    SweepOptions options;
    /// For a tree of pages: each row's folder below `folder`, by row index
    /// (empty, or names each ended by '/'). Null: every page goes to `folder`.
    const std::vector<std::string>* subfolders = nullptr;
    /// With subfolders: a page takes its first name only, replaced when its
    /// input is newer and left alone (the row skipped) when it is not.
    bool update = false;
};

/// Sweeps rows into pages, as SweepFiles describes, through one private
/// scratch copy of its own. Rows swept by different objects at once must not
/// compete for a page name.
class RowSweeper final : public RowAction {
public:
    explicit RowSweeper(const SweepPlan& plan);
    ~RowSweeper() override;
    RowSweeper(const RowSweeper&) = delete;
    RowSweeper& operator=(const RowSweeper&) = delete;

    RowReport Run(std::size_t row, const std::string& input) override;

private:
    base::SysError LayOut(PageLayout& layout);
    base::SysError Escape(const PageLayout& layout, int pageFd, bool& decodedUtf8);
    /// With `replace`, the page takes the place of the earlier one at its
    /// first name (a refresh found a regular file there).
    RowReport Write(const std::string& input, int folderFd, const std::string& relative,
                    bool replace);
    base::SysError Commit(platform::AtomicFile& page, std::string& name, bool replace) const;

    const SweepPlan& m_plan;
    std::string m_extension;
    OutputFolders m_folders;
    std::unique_ptr<ScratchCopy> m_copy;
    std::unique_ptr<PageTemplate> m_template; ///< none when the page is the text alone
};

} // namespace varnolet::convert
