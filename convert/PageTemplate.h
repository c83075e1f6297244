#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnolet::convert {

/// A sweep's template, read again only when its file has changed since the
/// last row: every row gets what a fresh read would give, for one stat. A file
/// changed less than three seconds before it was read is read again next time,
/// as two changes within one tick of the file system's clock look alike.
class PageTemplate {
public:
    explicit PageTemplate(std::string path) : m_path(std::move(path)) {}

    /// Brings the text up to date; false, errno set, when the template cannot
    /// be read now (missing, not a regular file, unreadable).
    bool Load();

    /// The template in text mode, each line ended by one LF (see ReadTextLines).
    const std::string& Lines() const { return m_lines; }

private:
    struct Stamp {
        std::uint64_t device, inode, size;
        std::int64_t modified, changed; ///< nanoseconds
        bool operator==(const Stamp&) const = default;
    };

    std::string m_path;
    std::string m_lines;
    std::optional<Stamp> m_stamp; ///< of the file m_lines was read from, when settled
};

} // namespace varnolet::convert
