/*
 * Cuts a --files-from list into paths while reading it in 64 KiB blocks. ReadPathList feeds each
 * block to PathCutter, which keeps a name split across blocks in m_partial. Each completed name
 * goes to the callback, and end of input flushes the last one.
 */
#include "cli/PathList.h"

#include <cstring>
#include <string_view>

#include "base/StringUtils.h"
#include "base/FileDescriptor.h"

namespace varnolet::cli {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

class PathCutter {
public:
    PathCutter(bool nullSeparated, const std::function<void(std::string&&)>& add)
        : m_end(nullSeparated ? '\0' : '\n'), m_exact(nullSeparated), m_add(add) {}

    void Feed(std::string_view bytes) {
        for (std::size_t end; (end = bytes.find(m_end)) != std::string_view::npos;) {
            // A name that began in an earlier block is completed here.
            m_partial.append(bytes.substr(0, end));
            Take();
            bytes.remove_prefix(end + 1);
        }
        m_partial.append(bytes);
    }

    /// A last name without its end counts as well.
    void Finish() { Take(); }

private:
    void Take() {
        // Only in line mode is the CR of a CRLF ending dropped.
        if (!m_exact && !m_partial.empty() && m_partial.back() == '\r') {
            m_partial.pop_back();
        }
        // In line mode, a whitespace-only line is skipped, but other lines are passed on with
        // their spaces kept.
        const bool skipped = m_exact ? m_partial.empty() : base::StrTrimmedView(m_partial).empty();
        if (!skipped) {
            m_add(std::move(m_partial));
        }
        m_partial.clear();
    }

    char m_end;
    bool m_exact;
    // This is a reference to the caller's function, so the cutter must not outlive the
    // ReadPathList call.
    const std::function<void(std::string&&)>& m_add;
    std::string m_partial;
};

} // namespace

bool ReadPathList(int fd, bool nullSeparated, const std::function<void(std::string&&)>& add) {
    PathCutter cutter(nullSeparated, add);
    char buffer[kBlockSize];
    for (;;) {
        const ssize_t got = base::ReadSome(fd, buffer, sizeof buffer);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            cutter.Finish();
            return true;
        }
        cutter.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

} // namespace varnolet::cli
