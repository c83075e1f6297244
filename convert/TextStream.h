#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varnolet::convert {

/// Reads a descriptor in text mode, a large block at a time: each CR LF becomes
/// LF; a CR not followed by LF stays, also when the pair is split between blocks.
class TextReader {
public:
    explicit TextReader(int fd);

    /// Reads the first `size` bytes of a regular file by position: the
    /// descriptor's offset is neither used nor moved, and the file is not
    /// asked for its size. A file found shorter simply ends there.
    TextReader(int fd, std::uint64_t size);

    /// The next translated block in `chunk`, empty at the end of the file.
    /// False on a read error.
    bool Next(std::string_view& chunk);

private:
    ssize_t Read(char* buffer);

    int m_fd;
    std::optional<std::uint64_t> m_size;
    std::uint64_t m_offset = 0;
    std::size_t m_blockSize;
    std::unique_ptr<char[]> m_buffer;
    bool m_pendingCr = false;
    bool m_atEnd = false;
};

/// Writes a descriptor in text mode, each LF as CR LF, through a large buffer.
/// An error sticks: every later call answers false.
class TextWriter {
public:
    explicit TextWriter(int fd);

    bool Write(std::string_view text);
    /// Bytes already in text mode, written as they are.
    bool WriteRaw(std::string_view bytes);
    bool Flush();
    /// True once any byte has gone to the descriptor itself.
    bool Touched() const { return m_touched; }

private:
    int m_fd;
    std::string m_buffer;
    bool m_failed = false;
    bool m_touched = false;
};

} // namespace varnolet::convert
