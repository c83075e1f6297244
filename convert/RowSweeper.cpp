#include "convert/RowSweeper.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "convert/ConvertFile.h"
#include "convert/PageFile.h"
#include "convert/PageTemplate.h"
#include "convert/ScratchCopy.h"
#include "convert/TextFile.h"
#include "convert/Utf8Scan.h"
#include "base/PathCuts.h"
#include "base/FileDescriptor.h"
#include "base/SystemCalls.h"
#include "platform/FileSystem.h"

namespace varnolet {
namespace {

RowReport Failed(std::string_view what, int error) {
    RowReport report;
    report.reason = std::string(what) + std::strerror(error);
    return report;
}

// Why an input cannot be swept: a path that exists but is no regular file says
// so in plain words, anything else is the system's own text for the open.
RowReport InputFailed(const std::string& input, int error) {
    if (platform::PathExists(input) && !platform::IsRegularFile(input)) {
        RowReport report;
        report.reason = "not a regular file";
        return report;
    }
    return Failed("", error);
}

Utf8Scan ScanCopy(const ScratchCopy& copy) {
    Utf8Scan scan;
    char buffer[1 << 16];
    std::uint64_t offset = 0;
    for (ssize_t got;
         offset < copy.Size() && (got = base::sys::ReadAt(copy.Fd(), buffer, sizeof buffer,
                                                          static_cast<off_t>(offset))) > 0;) {
        scan.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        offset += static_cast<std::uint64_t>(got);
    }
    return scan;
}

bool DecodesUtf8(Encoding encoding, const Utf8Scan& scan) {
    switch (encoding) {
    case Encoding::Latin1:
        return false;
    case Encoding::Utf8:
        return true;
    case Encoding::Auto:
        return scan.WellFormed() && (scan.HasMultiByte() || scan.StartsWithByteOrderMark());
    }
    return false;
}

} // namespace

RowSweeper::RowSweeper(std::string folder, std::string templateText, const SweepOptions& options)
    : m_copy(std::make_unique<ScratchCopy>()), m_folder(std::move(folder)), m_options(options) {
    if (UsesTemplate(templateText)) {
        m_template = std::make_unique<PageTemplate>(std::move(templateText));
    }
}

RowSweeper::~RowSweeper() = default;

// A template that cannot be read leaves the body alone: the text is kept, but
// the row is not what was asked for, so it counts as a failure (the errno).
int RowSweeper::LayOut(PageLayout& layout) {
    layout = {{std::string_view(), std::string_view()}, m_options.pre};
    if (!m_template) {
        return 0;
    }
    if (!m_template->Load()) {
        return errno;
    }
    layout.pieces = SplitAtPlaceholders(m_template->Lines(), kPlaceholder);
    return 0;
}

// Escapes the filled copy into the page and wipes the copy. Byte by byte, the
// text need not be read ahead: the scan that tells whether it looks like UTF-8
// rides along with the escaping.
bool RowSweeper::Escape(const PageLayout& layout, int pageFd, Utf8Scan& scan, bool& decodedUtf8) {
    const bool scanAhead = m_options.encoding != Encoding::Latin1;
    if (scanAhead) {
        scan = ScanCopy(*m_copy);
    }
    decodedUtf8 = DecodesUtf8(m_options.encoding, scan);
    const EncodeFlags flags{m_options.spaces, !m_options.pre, m_options.numeric, decodedUtf8};
    const bool written = WritePage(*m_copy, pageFd, flags, layout, scanAhead ? nullptr : &scan);
    const int writeError = errno;
    m_copy->Wipe();
    errno = writeError;
    return written;
}

RowReport RowSweeper::Sweep(const std::string& input) {
    std::uint64_t size = 0;
    base::UniqueFd source = base::OpenRegularFile(input.c_str(), &size);
    if (!source.IsOpen()) {
        return InputFailed(input, errno);
    }
    PageFile page;
    if (!page.Create(m_folder)) {
        return Failed("cannot create the page: ", errno);
    }
    PageLayout layout;
    const int templateError = LayOut(layout);
    if (!m_copy->Fill(source.Get(), size)) {
        return Failed("cannot read the file: ", errno);
    }
    Utf8Scan scan;
    bool decodedUtf8 = false;
    if (!Escape(layout, page.Fd(), scan, decodedUtf8)) {
        return Failed("cannot write the page: ", errno);
    }
    if (!page.Publish(m_folder + PathFileName(input), m_template ? ".html" : ".txt")) {
        return Failed("cannot name the page: ", errno);
    }
    RowReport report;
    if (templateError) {
        report = Failed("cannot read the template: ", templateError);
    } else {
        report.swept = true;
    }
    report.output = page.Path();
    report.looksUtf8 = scan.LooksLikeUtf8();
    report.decodedUtf8 = decodedUtf8;
    return report;
}

} // namespace varnolet
