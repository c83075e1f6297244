#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <string_view>

#include "convert/EncodeChar.h"

namespace varnolet::convert {

struct NumericTable;

/// Escapes a text read as UTF-8, fed in blocks of any size (a sequence may be
/// split between blocks). Each well-formed sequence stands for its code point:
/// a value the byte table has an entry of its own for is written as the table
/// writes the byte of that value, any other value below 0x80 as itself, any
/// other from 0x80 up as "&#N;". A byte-order mark at the very start is
/// dropped. A byte that belongs to no well-formed sequence is written as the
/// table writes it, so nothing is lost; a well-formed text comes out as ASCII.
class Utf8Escaper {
public:
    /// With `strict`, the first byte that belongs to no well-formed sequence
    /// (or a sequence left open at the end) stops the escaping: Failed then
    /// tells the text is no UTF-8, and what was written is to be thrown away.
    explicit Utf8Escaper(const ByteEncodings& codes, bool strict = false);

    bool Failed() const { return m_failed; }
    /// A sequence of two bytes or more, or a byte-order mark at the start, was decoded.
    bool SawUtf8() const { return m_sawUtf8; }

    /// The most bytes one Feed of `size` bytes, or Finish (size 0), may write.
    static constexpr std::size_t OutputBound(std::size_t size) {
        return (size + kMaxHeld) * nMaxEncodedSize;
    }

    /// Escapes `in` into `out` (OutputBound(in.size()) bytes); returns the
    /// bytes written. A sequence left open at the end waits for the next block.
    std::size_t Feed(std::string_view in, char* out);
    /// Writes a sequence still open at the end of the text byte by byte.
    std::size_t Finish(char* out);

private:
    static constexpr std::size_t kMaxHeld = 3;

    char* PutByte(char* out, unsigned char byte) const;
    const unsigned char* FastRun(const unsigned char* p, const unsigned char* end, char*& out);
    char* PutCode(char* out, char32_t code) const;
    char* Step(char* out, unsigned char byte);
    char* Begin(char* out, unsigned char byte);
    char* FlushHeld(char* out);
    static std::size_t WholeSequence(const unsigned char* p, const unsigned char* end);
    char* PutSequence(char* out, const unsigned char* p, std::size_t length);

    const ByteEncodings& m_codes;
    /// Made on the first character that needs it: a text that turns out to be
    /// Latin-1 never pays for it.
    mutable const NumericTable* m_numerics = nullptr;
    /// Per value below 256: whether the table writes a reference for it
    /// rather than the byte itself.
    std::array<bool, 256> m_tableOwns{};
    bool m_strict = false;
    bool m_failed = false;
    bool m_sawUtf8 = false;
    unsigned char m_held[kMaxHeld] = {};
    std::size_t m_heldCount = 0;
    int m_pending = 0; ///< continuation bytes still expected
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    char32_t m_code = 0;
    bool m_atStart = true;
};

} // namespace varnolet::convert
