/*
 * Turns one row's input file into a page inside the plan's output folder. Run finds the row's
 * folder and, in update mode, decides from the existing page whether to skip, refuse or rewrite.
 * Write then opens the input, creates the page file in that folder, fills the scratch copy,
 * escapes it into the page through the template layout, and only then commits the page under a
 * name.
 */
#include "convert/RowSweeper.h"

#include <cerrno>
#include <unistd.h>

#include "base/FileDescriptor.h"
#include "base/SystemCalls.h"
#include "convert/ConvertFile.h"
#include "convert/PageTemplate.h"
#include "convert/RowPlan.h"
#include "convert/ScratchCopy.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace varnolet::convert {
namespace {

using base::SysError;

// A default report has status Failed, so only the reason needs setting.
RowReport Failed(std::string reason) {
    RowReport report;
    report.reason = std::move(reason);
    return report;
}

RowReport Failed(std::string_view what, const SysError& error) {
    return Failed(std::string(what) + error.Text());
}

// The empty name is static because it is returned by reference and must outlive the call.
const std::string& RelativeOf(const SweepPlan& plan, std::size_t row) {
    static const std::string kTop;
    return plan.subfolders ? (*plan.subfolders)[row] : kTop;
}

} // namespace

RowSweeper::RowSweeper(const SweepPlan& plan)
    : m_plan(plan), m_extension(PageExtension(plan.templateText)), m_folders(plan.folder),
      m_copy(std::make_unique<ScratchCopy>()) {
    if (UsesTemplate(plan.templateText)) {
        m_template = std::make_unique<PageTemplate>(plan.templateText);
    }
}

RowSweeper::~RowSweeper() = default;

// A template that cannot be read leaves the body alone: the text is kept, but
// the row is not what was asked for, so it counts as a failure.
SysError RowSweeper::LayOut(PageLayout& layout) {
    // Starts from two empty pieces, so a page with no template, or with one that fails to load,
    // gets the body with nothing around it.
    layout = {{std::string_view(), std::string_view()}, m_plan.options.pre};
    if (!m_template) {
        return {};
    }
    if (!m_template->Load()) {
        return base::LastError(base::sys::Call::Read);
    }
    layout.pieces = SplitAtPlaceholders(m_template->Lines(), kPlaceholder);
    return {};
}

// Escapes the filled copy into the page and wipes the copy.
SysError RowSweeper::Escape(const PageLayout& layout, int pageFd, bool& decodedUtf8) {
    const EncodeFlags flags{m_plan.options.spaces, !m_plan.options.pre, m_plan.options.numeric,
                            m_plan.options.encoding};
    const SysError error = WritePage(*m_copy, pageFd, flags, layout, decodedUtf8)
                               ? SysError{}
                               : base::LastError(base::sys::Call::Write);
    // Wiped whether or not the write succeeded, so a failed page leaves no text behind for the
    // next row.
    m_copy->Wipe();
    return error;
}

SysError RowSweeper::Commit(platform::AtomicFile& page, std::string& name, bool replace) const {
    if (replace) {
        return page.CommitReplace(name);
    }
    // In update mode a taken first name is returned as an error and never lengthened.
    if (m_plan.update) {
        return page.CommitNew(name);
    }
    // Each taken name makes the next one longer, so a full folder ends in
    // ENAMETOOLONG rather than a loop without end.
    for (;;) {
        const SysError error = page.CommitNew(name);
        if (error.code != EEXIST) {
            return error;
        }
        // A taken name is tried again with the extension appended once more, and so on until the
        // commit succeeds or fails for another reason.
        name += m_extension;
    }
}

RowReport RowSweeper::Run(std::size_t row, const std::string& input) {
    const std::string& relative = RelativeOf(m_plan, row);
    std::string fault;
    const int folderFd = m_folders.Open(relative, fault);
    if (folderFd < 0) {
        // The input is opened only to choose the message: a missing or irregular input is reported
        // instead of the folder's fault.
        base::UniqueFd source = base::OpenRegularFile(input.c_str());
        return Failed(source.IsOpen() ? fault : InputFault(input, errno));
    }
    bool replace = false;
    if (m_plan.update) {
        // Asked before the input is opened: an unchanged tree costs a stat a row.
        const std::string name = FirstPageName(input, m_extension);
        const platform::PathStatus page =
            platform::QueryAt(folderFd, name, platform::Follow::NoLinks);
        // Links are not followed, so only a regular file itself at the first name is replaced.
        replace = page.IsRegular();
        switch (RefreshOf(page, platform::QueryPath(input))) {
        case Refresh::Skip: {
            RowReport report;
            report.status = RowStatus::Skipped;
            report.output = m_plan.folder + relative + name;
            return report;
        }
        case Refresh::Refuse:
            return Failed(kPageNotRegular);
        case Refresh::Write:
            break;
        }
    }
    return Write(input, folderFd, relative, replace);
}

RowReport RowSweeper::Write(const std::string& input, int folderFd, const std::string& relative,
                            bool replace) {
    std::uint64_t size = 0;
    base::UniqueFd source = base::OpenRegularFile(input.c_str(), &size);
    if (!source.IsOpen()) {
        return Failed(InputFault(input, errno));
    }
    platform::AtomicFile page;
    if (const SysError error = page.Create(folderFd)) {
        return Failed("cannot create the page: ", error);
    }
    PageLayout layout;
    // A template error is kept, not returned: the body is still written alone and committed, and
    // only then is the error reported.
    const SysError templateError = LayOut(layout);
    if (const SysError error = m_copy->Fill(source.Get(), size)) {
        return Failed("cannot read the file: ", error);
    }
    RowReport report;
    if (const SysError error = Escape(layout, page.Fd(), report.decodedUtf8)) {
        return Failed("cannot write the page: ", error);
    }
    std::string name = FirstPageName(input, m_extension);
    if (const SysError error = Commit(page, name, replace)) {
        return Failed(NamingFault(error.code));
    }
    // The page exists either way; with a template error the row keeps its default Failed status
    // but still reports its output path.
    if (templateError) {
        report.reason = "cannot read the template: " + templateError.Text();
    } else {
        report.status = RowStatus::Swept;
    }
    report.output = m_plan.folder + relative + name;
    return report;
}

} // namespace varnolet::convert
