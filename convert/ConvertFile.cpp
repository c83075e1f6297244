#include "convert/ConvertFile.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

#include "convert/EncodeChar.h"
#include "convert/PrivateCopy.h"
#include "convert/RowPlan.h"
#include "convert/ScratchCopy.h"
#include "convert/TextStream.h"
#include "convert/Utf8Escape.h"
#include "base/FileDescriptor.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "base/SystemCalls.h"

namespace varnolet::convert {
namespace {

// Text written before and after the escaped text, already in text mode.
struct Frame {
    std::string_view head;
    std::string_view tail;
    bool endLastLine = false; ///< a last line without a line end gets one
};

constexpr Frame kNoFrame{};
constexpr Frame kLinesFrame{"", "", true};
constexpr Frame kPreFrame{"<pre>\r\n", "</pre>", true};

bool WriteTail(TextWriter& out, const Frame& frame, bool wroteText, char lastByte) {
    if (frame.endLastLine && wroteText && lastByte != '\n' && !out.WriteRaw("\r\n")) {
        return false;
    }
    return out.WriteRaw(frame.tail);
}

// How a pass reads the text: byte by byte, decoded as UTF-8, or decoded as
// UTF-8 until a byte shows it is none, which ends the pass.
enum class Reading { Bytes, Utf8, Utf8IfWellFormed };

// How a pass ended, and whether it decoded any UTF-8 at all.
struct Pass {
    bool written = false;
    bool notUtf8 = false;
    bool sawUtf8 = false;
    bool touched = false; ///< some of it already reached the output
};

// Turns blocks of text into escaped text, byte by byte or as UTF-8.
class BlockEncoder {
public:
    BlockEncoder(const ByteEncodings& codes, Reading reading) : m_codes(codes) {
        if (reading != Reading::Bytes) {
            m_escaper.emplace(codes, reading == Reading::Utf8IfWellFormed);
        }
    }

    bool NotUtf8() const { return m_escaper && m_escaper->Failed(); }
    bool SawUtf8() const { return m_escaper && m_escaper->SawUtf8(); }

    std::size_t Bound(std::size_t size) const {
        return m_escaper ? Utf8Escaper::OutputBound(size) : size * nMaxEncodedSize;
    }
    std::size_t Encode(std::string_view in, char* out) {
        return m_escaper ? m_escaper->Feed(in, out) : EncodeBlock(in, m_codes, out);
    }
    std::size_t Finish(char* out) { return m_escaper ? m_escaper->Finish(out) : 0; }

private:
    const ByteEncodings& m_codes;
    std::optional<Utf8Escaper> m_escaper;
};

// Escaped blocks on their way out, remembering how the text ended.
struct EncodedOutput {
    TextWriter& out;
    bool wroteText = false;
    char lastByte = '\0';

    bool Put(const char* bytes, std::size_t size) {
        if (size == 0) {
            return true;
        }
        wroteText = true;
        lastByte = bytes[size - 1];
        return out.WriteRaw(std::string_view(bytes, size));
    }
};

// Reads the copy in text mode and writes it escaped inside its frame. The table
// already holds the text-mode line ends, so blocks go out unchanged.
Pass Encode(const ScratchCopy& copy, TextWriter& out, const ByteEncodings& codes, Reading reading,
            const Frame& frame) {
    Pass pass;
    if (!out.WriteRaw(frame.head)) {
        return pass;
    }
    TextReader reader(copy.Fd(), copy.Size());
    BlockEncoder encoder(codes, reading);
    EncodedOutput encoded{out};
    std::size_t capacity = encoder.Bound(0);
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::string_view chunk;
    for (;;) {
        if (!reader.Next(chunk)) {
            return pass;
        }
        if (chunk.empty()) {
            const std::size_t last = encoder.Finish(buffer.get());
            pass.notUtf8 = encoder.NotUtf8();
            pass.sawUtf8 = encoder.SawUtf8();
            pass.written = !pass.notUtf8 && encoded.Put(buffer.get(), last) &&
                           WriteTail(out, frame, encoded.wroteText, encoded.lastByte);
            return pass;
        }
        if (capacity < encoder.Bound(chunk.size())) {
            capacity = encoder.Bound(chunk.size());
            buffer = std::make_unique_for_overwrite<char[]>(capacity);
        }
        const std::size_t size = encoder.Encode(chunk, buffer.get());
        if (encoder.NotUtf8()) {
            pass.notUtf8 = true;
            return pass;
        }
        if (!encoded.Put(buffer.get(), size)) {
            return pass;
        }
    }
}

// Writes a whole output with `write`, reading its text as `encoding` says. To
// decide, a text is not read ahead: it is written decoded as UTF-8 until a
// byte shows it is none, and then, rarely, written again from the start byte
// by byte. A well-formed text that decoded nothing but ASCII gives the same
// bytes either way, so it counts as read byte by byte.
template <typename Write>
bool WriteAs(int fd, Encoding encoding, bool& decodedUtf8, const Write& write) {
    decodedUtf8 = encoding == Encoding::Utf8;
    if (encoding != Encoding::Auto) {
        return write(decodedUtf8 ? Reading::Utf8 : Reading::Bytes).written;
    }
    const Pass tentative = write(Reading::Utf8IfWellFormed);
    if (!tentative.notUtf8) {
        decodedUtf8 = tentative.sawUtf8;
        return tentative.written;
    }
    // Most texts show they are no UTF-8 long before the first block is due.
    if (tentative.touched &&
        (base::sys::Truncate(fd, 0) != 0 || base::sys::Seek(fd, 0, SEEK_SET) != 0)) {
        return false;
    }
    return write(Reading::Bytes).written;
}

bool Encode(const ScratchCopy& copy, int outFd, const ByteEncodings& codes, Encoding encoding,
            const Frame& frame) {
    bool decodedUtf8 = false;
    return WriteAs(outFd, encoding, decodedUtf8, [&](Reading reading) {
        TextWriter out(outFd);
        Pass pass = Encode(copy, out, codes, reading, frame);
        pass.written = pass.written && out.Flush();
        pass.touched = out.Touched();
        return pass;
    });
}

using base::SysError;
using base::sys::Call;

constexpr char kNotRegular[] = "not a regular file";

// Whether the output's name may be taken: a free name (whether its folder
// takes a file shows when the result is made there), a link (replaced, never
// followed) that leads nowhere or to a regular file, or an earlier regular
// file the caller may write: one that is read-only to the caller stays as it
// is, as it would if it were written in place. Anything else at the name (a
// folder, a device, a pipe) is never opened, written into nor replaced.
SysError ProbeOutput(const std::string& output, Replace replace) {
    const platform::PathStatus entry = platform::QueryPath(output, platform::Follow::NoLinks);
    if (!entry.Exists()) {
        return entry.error == ENOENT ? SysError{} : SysError{Call::Stat, entry.error};
    }
    if (replace == Replace::Never) {
        return {Call::Open, EEXIST};
    }
    const platform::PathStatus target =
        entry.kind == platform::PathKind::Link ? platform::QueryPath(output) : entry;
    if (entry.kind == platform::PathKind::Link && !target.Exists()) {
        return {}; // a dangling link: the name is replaced
    }
    if (target.kind == platform::PathKind::Folder) {
        return {Call::Open, EISDIR};
    }
    if (!target.IsRegular()) {
        return base::Fault(Call::Open, EINVAL, kNotRegular);
    }
    if (entry.IsRegular() && !platform::MayWrite(output)) {
        return base::LastError(Call::Access);
    }
    return {};
}

SysError FillCopy(const std::string& input, ScratchCopy& copy) {
    // Checked on the open file: the path may have changed since it was asked.
    std::uint64_t size = 0;
    const base::UniqueFd source = base::OpenRegularFile(input.c_str(), &size);
    if (!source.IsOpen()) {
        return errno == EINVAL ? base::Fault(Call::Open, EINVAL, kNotRegular)
                               : base::LastError(Call::Open);
    }
    return copy.Fill(source.Get(), size);
}

// The result is written unnamed in the output's own folder and takes the
// output's name only when complete: a failure at any point leaves an earlier
// output exactly as it was, and a link at the name is replaced, never followed.
SysError Convert(const std::string& input, const std::string& output, const ByteEncodings& codes,
                 Encoding encoding, Replace replace, const Frame& frame) {
    if (const SysError error = ProbeOutput(output, replace)) {
        return error;
    }
    ScratchCopy copy;
    if (const SysError error = FillCopy(input, copy)) {
        return error;
    }
    platform::AtomicFile result;
    if (const SysError error = result.Create(platform::FolderOfPath(output))) {
        return error;
    }
    const bool converted = Encode(copy, result.Fd(), codes, encoding, frame);
    const SysError writeError = converted ? SysError{} : base::LastError(Call::Write);
    if (!copy.Discard() && !writeError) {
        return base::LastError(Call::Write);
    }
    if (writeError) {
        return writeError;
    }
    const std::string name = platform::NameOfPath(output);
    return replace == Replace::Never ? result.CommitNew(name) : result.CommitReplace(name);
}

} // namespace

bool ConvertFile(std::string strInput, std::string strOutput, bool bSpaces, bool bBreaks,
                 bool bNumeric, bool bOverwrite) {
    return !Convert(strInput, strOutput, TextModeEncodingsFor(bSpaces, bBreaks, bNumeric),
                    Encoding::Latin1, bOverwrite ? Replace::Writable : Replace::Never, kNoFrame);
}

bool WritePage(const ScratchCopy& copy, int outputFd, const EncodeFlags& flags,
               const PageLayout& layout, bool& decodedUtf8) {
    const ByteEncodings& codes = TextModeEncodingsFor(flags.spaces, flags.breaks, flags.numeric);
    const Frame& frame = layout.pre ? kPreFrame : kLinesFrame;
    return WriteAs(outputFd, flags.encoding, decodedUtf8, [&](Reading reading) {
        TextWriter out(outputFd);
        Pass page;
        for (std::size_t piece = 0; piece < layout.pieces.size(); ++piece) {
            if (!out.Write(layout.pieces[piece])) {
                return page;
            }
            if (piece + 1 == layout.pieces.size()) {
                break;
            }
            const Pass text = Encode(copy, out, codes, reading, frame);
            page.sawUtf8 = text.sawUtf8;
            if (!text.written) {
                page.notUtf8 = text.notUtf8;
                page.touched = out.Touched();
                return page;
            }
        }
        page.written = out.Flush();
        return page;
    });
}

base::SysError ConvertFileToPre(const std::string& input, const std::string& output,
                                Encoding encoding) {
    return Convert(input, output, TextModeEncodingsFor(false, false, false), encoding,
                   Replace::Writable, kPreFrame);
}

} // namespace varnolet::convert
