/*
 * Checks, piece by piece, that a text is well-formed UTF-8, and notes a leading byte-order mark
 * and any multi-byte sequence. Feed runs the first three bytes of the text one at a time, then
 * passes ASCII runs over and hands every other byte to Step, which keeps the open sequence across
 * pieces.
 */
#include "convert/Utf8Scan.h"

#include <cstring>

#include "convert/Utf8Lead.h"

namespace varnolet::convert {
namespace {

constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

} // namespace

void Utf8Scan::Feed(std::string_view bytes) {
    std::size_t at = 0;
    for (; at < bytes.size() && m_seen < sizeof kBom; ++at, ++m_seen) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // Stays true only while every byte so far matches the mark, even when the mark is split
        // across pieces.
        m_bom = (m_seen == 0 || m_bom) && byte == kBom[m_seen];
        if (m_valid) {
            Step(byte);
        }
    }
    m_seen += bytes.size() - at;
    // Past the first bytes, an ill-formed text has nothing more to tell.
    while (m_valid && at < bytes.size()) {
        at = SkipAscii(bytes, at);
        if (at < bytes.size()) {
            Step(static_cast<unsigned char>(bytes[at++]));
        }
    }
}

// Plain ASCII, most of any text, is passed over eight bytes at a time.
std::size_t Utf8Scan::SkipAscii(std::string_view bytes, std::size_t at) const {
    // Inside an open sequence, an ASCII byte must reach Step, which rejects it.
    if (m_pending != 0) {
        return at;
    }
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (at + sizeof(std::uint64_t) <= bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if (word & kHighBits) {
            break;
        }
        at += sizeof word;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) {
        ++at;
    }
    return at;
}

void Utf8Scan::Step(unsigned char byte) {
    if (m_pending > 0) {
        if (byte < m_low || byte > m_high) {
            m_valid = false;
            return;
        }
        --m_pending;
        // Set only when the last continuation byte closes the sequence.
        m_multiByte = m_multiByte || m_pending == 0;
        m_low = 0x80;
        m_high = 0xBF;
        return;
    }
    if (byte < 0x80) {
        return;
    }
    const Utf8Lead lead = Utf8LeadOf(byte);
    if (lead.continuations < 0) {
        m_valid = false;
        return;
    }
    m_pending = lead.continuations;
    m_low = lead.low;
    m_high = lead.high;
}

} // namespace varnolet::convert
