#include "convert/ConvertFile.h"

#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

#include "convert/EncodeChar.h"
#include "convert/FileOperations.h"
#include "convert/PageFile.h"
#include "convert/ScratchCopy.h"
#include "convert/TextStream.h"
#include "convert/Utf8Scan.h"
#include "convert/Utf8Escape.h"
#include "base/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "base/SystemCalls.h"

namespace varnolet {
namespace {

// Checked again on the open file: the path may have changed since the probe.
bool FillCopy(const std::string& input, ScratchCopy& copy) {
    base::UniqueFd source = base::OpenRegularFile(input.c_str());
    return source.IsOpen() && copy.Fill(source.Get());
}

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

// Turns blocks of text into escaped text, byte by byte or as UTF-8.
class BlockEncoder {
public:
    BlockEncoder(const ByteEncodings& codes, bool utf8) : m_codes(codes) {
        if (utf8) {
            m_escaper.emplace(codes);
        }
    }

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
bool Encode(const ScratchCopy& copy, TextWriter& out, const ByteEncodings& codes, bool utf8,
            const Frame& frame, Utf8Scan* scan = nullptr) {
    if (!out.WriteRaw(frame.head)) {
        return false;
    }
    TextReader reader(copy.Fd(), copy.Size());
    BlockEncoder encoder(codes, utf8);
    EncodedOutput encoded{out};
    std::size_t capacity = encoder.Bound(0);
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::string_view chunk;
    for (;;) {
        if (!reader.Next(chunk)) {
            return false;
        }
        if (chunk.empty()) {
            return encoded.Put(buffer.get(), encoder.Finish(buffer.get())) &&
                   WriteTail(out, frame, encoded.wroteText, encoded.lastByte);
        }
        if (scan) {
            scan->Feed(chunk);
        }
        if (capacity < encoder.Bound(chunk.size())) {
            capacity = encoder.Bound(chunk.size());
            buffer = std::make_unique_for_overwrite<char[]>(capacity);
        }
        if (!encoded.Put(buffer.get(), encoder.Encode(chunk, buffer.get()))) {
            return false;
        }
    }
}

bool Encode(const ScratchCopy& copy, int outFd, const ByteEncodings& codes, const Frame& frame) {
    TextWriter out(outFd);
    const bool encoded = Encode(copy, out, codes, false, frame);
    return out.Flush() && encoded;
}

// Whether the output's name may be taken: a free name (whether its folder
// takes a file shows when the result is made there), or an earlier regular
// file, or a link, that the caller may replace. Anything else at the name (a
// device, a pipe, a folder) is never opened, written into nor replaced.
bool ProbeAllows(const std::string& output, Replace replace) {
    if (!platform::PathExistsNoFollow(output)) {
        return true;
    }
    if (replace == Replace::Never) {
        return false;
    }
    if (!platform::PathExists(output)) {
        return platform::IsSymbolicLink(output); // a dangling link: the name is replaced
    }
    return replace == Replace::Any ? platform::IsRegularFile(output)
                                   : platform::IsWritableRegularFile(output);
}

// The result is written unnamed in the output's own folder and takes the
// output's name only when complete: a failure at any point leaves an earlier
// output exactly as it was, and a link at the name is replaced, never followed.
bool Convert(const std::string& strInput, const std::string& strOutput, const ByteEncodings& codes,
             Replace replace, const Frame& frame) {
    if (!platform::IsRegularFile(strInput) || !ProbeAllows(strOutput, replace)) {
        return false;
    }
    ScratchCopy copy;
    if (!FillCopy(strInput, copy)) {
        return false;
    }
    PageFile output;
    if (!output.Create(strOutput.substr(0, strOutput.rfind('/') + 1))) {
        return false;
    }
    const bool converted = Encode(copy, output.Fd(), codes, frame);
    if (!copy.Discard() || !converted) {
        return false;
    }
    return replace == Replace::Never ? output.PublishAt(strOutput) : output.ReplaceAt(strOutput);
}

} // namespace

bool ConvertFile(std::string strInput, std::string strOutput, bool bSpaces, bool bBreaks,
                 bool bNumeric, bool bOverwrite) {
    return Convert(strInput, strOutput, TextModeEncodingsFor(bSpaces, bBreaks, bNumeric),
                   bOverwrite ? Replace::Writable : Replace::Never, kNoFrame);
}

bool WritePage(const ScratchCopy& copy, int outputFd, const EncodeFlags& flags,
               const PageLayout& layout, Utf8Scan* scan) {
    const ByteEncodings& codes = TextModeEncodingsFor(flags.spaces, flags.breaks, flags.numeric);
    const Frame& frame = layout.pre ? kPreFrame : kLinesFrame;
    TextWriter out(outputFd);
    for (std::size_t piece = 0; piece < layout.pieces.size(); ++piece) {
        if (!out.Write(layout.pieces[piece])) {
            return false;
        }
        if (piece + 1 == layout.pieces.size()) {
            break;
        }
        if (!Encode(copy, out, codes, flags.utf8, frame, piece == 0 ? scan : nullptr)) {
            return false;
        }
    }
    return out.Flush();
}

bool ConvertFileToPre(const std::string& strInput, const std::string& strOutput, Replace replace) {
    return Convert(strInput, strOutput, TextModeEncodingsFor(false, false, false), replace,
                   kPreFrame);
}

} // namespace varnolet
