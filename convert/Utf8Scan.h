#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnolet::convert {

/// Follows a text fed in pieces of any size and tells whether all of it is
/// well-formed UTF-8: no overlong forms, no surrogates, nothing above
/// U+10FFFF, no sequence cut off at the end.
class Utf8Scan {
public:
    void Feed(std::string_view bytes);

    /// Every byte so far is part of a well-formed sequence and none is left open.
    bool WellFormed() const { return m_valid && m_pending == 0; }
    /// Some byte belongs to no well-formed sequence: nothing later can mend it.
    bool Broken() const { return !m_valid; }
    /// At least one complete well-formed sequence of two bytes or more was seen.
    bool HasMultiByte() const { return m_multiByte; }
    /// The text starts with the byte-order mark EF BB BF.
    bool StartsWithByteOrderMark() const { return m_bom && m_seen >= 3; }

private:
    void Step(unsigned char byte);
    std::size_t SkipAscii(std::string_view bytes, std::size_t at) const;

    std::uint64_t m_seen = 0;
    int m_pending = 0;          ///< continuation bytes still expected
    unsigned char m_low = 0x80; ///< range of the next continuation byte
    unsigned char m_high = 0xBF;
    bool m_valid = true;
    bool m_multiByte = false;
    bool m_bom = false;
};

} // namespace varnolet::convert
