#include "convert/Utf8Escape.h"

#include <cstring>
#include <memory>

#include "convert/Utf8Lead.h"

namespace varnolet::convert {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr unsigned char kLeadMasks[] = {0x7F, 0x1F, 0x0F, 0x07};

// What each byte announces as the lead of a sequence, looked up rather than
// worked out: the escaper asks it once a character.
constexpr std::array<Utf8Lead, 256> kLeads = [] {
    std::array<Utf8Lead, 256> leads{};
    for (int byte = 0; byte < 256; ++byte) {
        leads[static_cast<std::size_t>(byte)] =
            byte < 0x80 ? Utf8Lead{0, 0, 0} : Utf8LeadOf(static_cast<unsigned char>(byte));
    }
    return leads;
}();

// "00" to "99", so that a number is written two digits a step.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// "&#N;" for a code point, written backwards from its known end.
char* PutNumeric(char* out, std::uint32_t code) {
    const int digits = code < 10        ? 1
                       : code < 100     ? 2
                       : code < 1000    ? 3
                       : code < 10000   ? 4
                       : code < 100000  ? 5
                       : code < 1000000 ? 6
                                        : 7;
    out[0] = '&';
    out[1] = '#';
    char* digit = out + 2 + digits;
    *digit = ';';
    while (code >= 100) {
        digit -= 2;
        std::memcpy(digit, &kDigitPairs[2 * (code % 100)], 2);
        code /= 100;
    }
    if (code >= 10) {
        std::memcpy(digit - 2, &kDigitPairs[2 * code], 2);
    } else {
        digit[-1] = static_cast<char>('0' + code);
    }
    return out + 3 + digits;
}

} // namespace

// "&#N;" for every code point from 0x100 to 0xFFFF, each in a fixed slot (none
// is longer than eight bytes), made once: most text outside Latin-1 is there.
struct NumericTable {
    static constexpr char32_t kFirst = 0x100;
    static constexpr char32_t kEnd = 0x10000;
    std::array<std::array<char, nMaxEncodedSize>, kEnd - kFirst> text;
    std::array<std::uint8_t, kEnd - kFirst> size;

    NumericTable() {
        for (char32_t code = kFirst; code < kEnd; ++code) {
            char slot[16];
            const auto length =
                static_cast<std::size_t>(PutNumeric(slot, static_cast<std::uint32_t>(code)) - slot);
            std::memcpy(text[code - kFirst].data(), slot, nMaxEncodedSize);
            size[code - kFirst] = static_cast<std::uint8_t>(length);
        }
    }
};

namespace {

const NumericTable& Numerics() {
    static const auto table = std::make_unique<NumericTable>();
    return *table;
}

} // namespace

Utf8Escaper::Utf8Escaper(const ByteEncodings& codes, bool strict)
    : m_codes(codes), m_strict(strict) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const std::string_view own = codes.Of(static_cast<unsigned char>(byte));
        m_tableOwns[byte] = own.size() != 1 || static_cast<unsigned char>(own.front()) != byte;
    }
}

// The common case in one tight loop: ASCII through the table, and whole
// well-formed sequences decoded in place. Returns where it stopped: the end,
// or a byte the careful path must take (a sequence cut by the block's end, a
// broken one).
const unsigned char* Utf8Escaper::FastRun(const unsigned char* p, const unsigned char* end,
                                          char*& out) {
    char* o = out;
    const NumericTable* numerics = m_numerics;
    bool sawUtf8 = false;
    while (p < end) {
        const unsigned char byte = *p;
        if (byte < 0x80) {
            std::memcpy(o, m_codes.text[byte].data(), nMaxEncodedSize);
            o += m_codes.size[byte];
            ++p;
            continue;
        }
        const Utf8Lead lead = kLeads[byte];
        const int more = lead.continuations;
        if (more <= 0 || end - p <= more || p[1] < lead.low || p[1] > lead.high) {
            break;
        }
        char32_t code = static_cast<char32_t>(byte & kLeadMasks[more]) << 6 | (p[1] & 0x3F);
        if (more >= 2) {
            if ((p[2] & 0xC0) != 0x80) {
                break;
            }
            code = code << 6 | (p[2] & 0x3F);
            if (more == 3) {
                if ((p[3] & 0xC0) != 0x80) {
                    break;
                }
                code = code << 6 | (p[3] & 0x3F);
            }
        }
        p += more + 1;
        sawUtf8 = true;
        if (code >= NumericTable::kFirst && code < NumericTable::kEnd) {
            // Most text past Latin-1: its slot straight from the table.
            if (!numerics) {
                numerics = m_numerics = &Numerics();
            }
            const std::size_t slot = code - NumericTable::kFirst;
            std::memcpy(o, numerics->text[slot].data(), nMaxEncodedSize);
            o += numerics->size[slot];
        } else {
            o = PutCode(o, code);
        }
    }
    m_sawUtf8 = m_sawUtf8 || sawUtf8;
    out = o;
    return p;
}

std::size_t Utf8Escaper::Feed(std::string_view in, char* out) {
    char* const start = out;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const end = p + in.size();
    while (p < end && !m_failed) {
        if (m_pending == 0 && !m_atStart) {
            p = FastRun(p, end, out);
            if (p == end) {
                break;
            }
        }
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
    m_sawUtf8 = true;
    return byteOrderMark ? out : PutCode(out, code);
}

std::size_t Utf8Escaper::Finish(char* out) {
    if (m_strict && m_heldCount > 0) {
        m_failed = true;
        return 0;
    }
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
        if (m_tableOwns[byte]) {
            return PutByte(out, byte);
        }
        // Below 0x100 without a reference of its own: 0x80 to 0xA0.
        return PutNumeric(out, static_cast<std::uint32_t>(code));
    }
    if (code < NumericTable::kEnd) {
        if (!m_numerics) {
            m_numerics = &Numerics();
        }
        const std::size_t slot = code - NumericTable::kFirst;
        std::memcpy(out, m_numerics->text[slot].data(), nMaxEncodedSize);
        return out + m_numerics->size[slot];
    }
    return PutNumeric(out, static_cast<std::uint32_t>(code));
}

char* Utf8Escaper::Step(char* out, unsigned char byte) {
    if (m_pending == 0) {
        return Begin(out, byte);
    }
    if (byte < m_low || byte > m_high) {
        // The sequence broke off: its bytes were no character, and this one
        // may begin the next.
        if (m_strict) {
            m_failed = true;
            return out;
        }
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
    m_sawUtf8 = true;
    return byteOrderMark ? out : PutCode(out, m_code);
}

char* Utf8Escaper::Begin(char* out, unsigned char byte) {
    if (byte < 0x80) {
        m_atStart = false;
        return PutByte(out, byte);
    }
    const Utf8Lead lead = Utf8LeadOf(byte);
    if (lead.continuations < 0) {
        if (m_strict) {
            m_failed = true;
            return out;
        }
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
