/*
 * Opens the place a report goes and closes it, in one of three ways: the caller's standard output
 * stream for "-", a descriptor opened where the path leads for devices and for system names that
 * lead to a regular file, or a platform::AtomicFile made in the path's folder and given the path's
 * name only by Close. For the last two, an FdBuffer collects the text and writes it to the
 * descriptor, and the File owns the descriptor, the buffer and the ostream built on it, so all
 * three live and die together. Open comes before Stream and Close; an Open that fails returns its
 * error line and sets no stream.
 */
#include "cli/ReportFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <streambuf>

#include "base/FileDescriptor.h"
#include "base/SysError.h"
#include "base/SystemCalls.h"
#include "cli/ExitStatus.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace varnolet::cli {
namespace {

using base::sys::Call;

// A stream buffer that writes to a descriptor; an error sticks.
class FdBuffer final : public std::streambuf {
public:
    // The put area spans the whole buffer, so text collects here until the buffer is full or the
    // stream is flushed.
    explicit FdBuffer(int fd) : m_fd(fd) { setp(m_buffer, m_buffer + sizeof m_buffer); }
    ~FdBuffer() override = default;

    bool Failed() const { return m_failed; }

protected:
    // Reached when the put area is full: the buffer is drained first, then ch goes into the
    // emptied area. An eof argument is only a request to drain, and a failed drain returns eof so
    // the ostream sets badbit.
    int overflow(int ch) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        // The pending bytes run from pbase to pptr; the put area is reset even after a failed
        // write, so a lost block is dropped, not retried.
        const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        // The flag sticks: once set, the short circuit skips WriteAll on every later drain, so
        // nothing more reaches the descriptor after a lost block.
        m_failed = m_failed || !base::WriteAll(m_fd, pending);
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return !m_failed;
    }

    int m_fd;
    char m_buffer[1 << 16];
    bool m_failed = false;
};

// The error line reads "program: path: text", without a line end.
std::string Fault(const std::string& path, const base::SysError& error) {
    return std::string(kProgram) + ": " + path + ": " + error.Text();
}

// A pipe, terminal or other device at the path is written where it is, never
// replaced; opened without waiting, so a FIFO nobody reads fails at once.
// One of the system's names for an open file (/dev/stdout) is written where
// it leads, a file emptied first, as a shell's redirection would.
base::UniqueFd OpenDevice(const std::string& path, bool regular) {
    // With O_WRONLY and O_NONBLOCK, opening a FIFO that has no reader fails at once instead of
    // blocking. O_NOCTTY keeps a terminal from becoming the controlling terminal, and only a
    // regular file is truncated.
    base::UniqueFd fd =
        base::OpenFile(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | (regular ? O_TRUNC : 0));
    // Once open, non-blocking mode is turned off again so that writes wait for a slow reader; if
    // the flags cannot be read or set, the descriptor is closed and the caller sees it as not
    // open.
    const int flags = fd.IsOpen() ? base::sys::GetStatusFlags(fd.Get()) : -1;
    if (flags < 0 || base::sys::SetStatusFlags(fd.Get(), flags & ~O_NONBLOCK) != 0) {
        fd.Close();
    }
    return fd;
}

} // namespace

struct ReportFile::File {
    std::string path;
    platform::AtomicFile file;
    base::UniqueFd device;
    std::unique_ptr<FdBuffer> buffer;
    std::unique_ptr<std::ostream> stream;

    // The device descriptor when one was opened, otherwise the AtomicFile's.
    int Fd() const { return device.IsOpen() ? device.Get() : file.Fd(); }
};

ReportFile::ReportFile() = default;
ReportFile::~ReportFile() = default;

std::string ReportFile::Open(const std::string& path, std::ostream& standardOutput) {
    if (path == "-") {
        m_stream = &standardOutput;
        return {};
    }
    auto file = std::make_unique<File>();
    file->path = path;
    // The first query follows links, so target describes what the path leads to; the second,
    // NoLinks, tells only whether the path itself is a link.
    const platform::PathStatus target = platform::QueryPath(path);
    const bool systemName =
        (path.starts_with("/dev/") || path.starts_with("/proc/")) &&
        platform::QueryPath(path, platform::Follow::NoLinks).kind == platform::PathKind::Link;
    // For example, a FIFO or a terminal is Other and is written in place; /dev/stdout that is a
    // link to a regular file redirected by the shell is written in place and emptied; a plain
    // /tmp/r.json goes on to the later branches.
    if (target.kind == platform::PathKind::Other || (systemName && target.IsRegular())) {
        file->device = OpenDevice(path, target.IsRegular());
        if (!file->device.IsOpen()) {
            return Fault(path, base::LastError(Call::Open));
        }
    } else if (target.kind == platform::PathKind::Folder) {
        return Fault(path, {Call::Open, EISDIR});
    } else if (target.IsRegular() && !platform::MayWrite(path)) {
        return Fault(path, base::LastError(Call::Access));
    } else if (const base::SysError error = file->file.Create(platform::FolderOfPath(path))) {
        return Fault(path, error);
    }
    file->buffer = std::make_unique<FdBuffer>(file->Fd());
    file->stream = std::make_unique<std::ostream>(file->buffer.get());
    // m_stream points into the File, so it is valid only while m_file holds it.
    m_stream = file->stream.get();
    m_file = std::move(file);
    return {};
}

bool ReportFile::Close() {
    if (!m_file) {
        // With standard output or no report there is nothing to commit: only a flush, and true
        // when no report was asked for.
        return !m_stream || static_cast<bool>(m_stream->flush());
    }
    // The flush drains the last partial buffer; written is false when this drain or any earlier
    // one lost bytes.
    const bool written = static_cast<bool>(m_file->stream->flush()) && !m_file->buffer->Failed();
    if (m_file->device.IsOpen()) {
        // The device is closed whether or not the text was written, and a failing close also
        // counts as a loss.
        return m_file->device.Close() && written;
    }
    // Nothing is renamed, so the file at the path stays as it was.
    if (!written) {
        m_file->file.Discard();
        return false;
    }
    // CommitReplace gives an error value that tests false on success, as Create's does in Open;
    // the new file takes the last component of the path.
    return !m_file->file.CommitReplace(platform::NameOfPath(m_file->path));
}

} // namespace varnolet::cli
