#include "convert/Utf8Escape.h"

#include <charconv>
#include <cstring>

#include "convert/Utf8Lead.h"

namespace varnolet::convert {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr unsigned char kLeadMasks[] = {0x7F, 0x1F, 0x0F, 0x07};

} // namespace

std::size_t Utf8Escaper::Feed(std::string_view in, char* out) {
    char* const start = out;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const end = p + in.size();
    while (p < end) {
        if (m_pending == 0 && *p < 0x80) {
            // The common case: a run of ASCII goes through the table as bytes do.
            m_atStart = false;
            do {
                out = PutByte(out, *p++);
            } while (p < end && *p < 0x80);
            continue;
        }
        if (m_pending == 0) {
            if (const std::size_t length = WholeSequence(p, end)) {
                out = PutSequence(out, p, length);
                p += length;
                continue;
            }
        }
        out = Step(out, *p++);
    }
    return static_cast<std::size_t>(out - start);
}

// The length of the well-formed sequence at `p` when all of it lies before
// `end`, 0 otherwise: the common case is decoded in one go, the rest (a
// sequence cut by the block's end, a broken one) byte by byte.
std::size_t Utf8Escaper::WholeSequence(const unsigned char* p, const unsigned char* end) {
    const Utf8Lead lead = Utf8LeadOf(*p);
    if (lead.continuations < 0 || end - p <= lead.continuations) {
        return 0;
    }
    if (p[1] < lead.low || p[1] > lead.high) {
        return 0;
    }
    for (int i = 2; i <= lead.continuations; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return static_cast<std::size_t>(lead.continuations) + 1;
}

char* Utf8Escaper::PutSequence(char* out, const unsigned char* p, std::size_t length) {
    char32_t code = p[0] & kLeadMasks[length - 1];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (p[i] & 0x3F);
    }
    const bool byteOrderMark = m_atStart && code == kByteOrderMark;
    m_atStart = false;
    return byteOrderMark ? out : PutCode(out, code);
}

std::size_t Utf8Escaper::Finish(char* out) {
    return static_cast<std::size_t>(FlushHeld(out) - out);
}

// Every slot is copied whole; only its own length counts.
char* Utf8Escaper::PutByte(char* out, unsigned char byte) const {
    std::memcpy(out, m_codes.text[byte].data(), nMaxEncodedSize);
    return out + m_codes.size[byte];
}

char* Utf8Escaper::PutCode(char* out, char32_t code) const {
    if (code < 0x100) {
        const auto byte = static_cast<unsigned char>(code);
        const std::string_view own = m_codes.Of(byte);
        if (own.size() != 1 || static_cast<unsigned char>(own.front()) != byte) {
            return PutByte(out, byte);
        }
    }
    *out++ = '&';
    *out++ = '#';
    out = std::to_chars(out, out + 8, static_cast<std::uint32_t>(code)).ptr;
    *out++ = ';';
    return out;
}

char* Utf8Escaper::Step(char* out, unsigned char byte) {
    if (m_pending == 0) {
        return Begin(out, byte);
    }
    if (byte < m_low || byte > m_high) {
        // The sequence broke off: its bytes were no character, and this one
        // may begin the next.
        return Begin(FlushHeld(out), byte);
    }
    m_code = (m_code << 6) | (byte & 0x3F);
    m_low = 0x80;
    m_high = 0xBF;
    if (--m_pending > 0) {
        m_held[m_heldCount++] = byte; // kept in case the sequence breaks off
        return out;
    }
    m_heldCount = 0;
    const bool byteOrderMark = m_atStart && m_code == kByteOrderMark;
    m_atStart = false;
    return byteOrderMark ? out : PutCode(out, m_code);
}

char* Utf8Escaper::Begin(char* out, unsigned char byte) {
    if (byte < 0x80) {
        m_atStart = false;
        return PutByte(out, byte);
    }
    const Utf8Lead lead = Utf8LeadOf(byte);
    if (lead.continuations < 0) {
        m_atStart = false;
        return PutByte(out, byte);
    }
    m_held[0] = byte;
    m_heldCount = 1;
    m_pending = lead.continuations;
    m_low = lead.low;
    m_high = lead.high;
    m_code = byte & kLeadMasks[lead.continuations];
    return out;
}

char* Utf8Escaper::FlushHeld(char* out) {
    for (std::size_t i = 0; i < m_heldCount; ++i) {
        out = PutByte(out, m_held[i]);
    }
    if (m_heldCount > 0) {
        m_atStart = false;
    }
    m_heldCount = 0;
    m_pending = 0;
    return out;
}

} // namespace varnolet::convert
