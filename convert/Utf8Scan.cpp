#include "convert/Utf8Scan.h"

#include <cstring>

#include "convert/Utf8Lead.h"

namespace varnolet {
namespace {

constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

} // namespace

void Utf8Scan::Feed(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (m_seen < sizeof kBom) {
            m_bom = (m_seen == 0 || m_bom) && byte == kBom[m_seen];
            ++m_seen;
        } else {
            // Only the first bytes are looked at one by one: from here on just
            // the ASCII runs are skipped, eight bytes at a time.
            const std::size_t run = AsciiRun(bytes.substr(at));
            m_seen += run;
            at += run;
            if (at == bytes.size()) {
                break;
            }
            ++m_seen;
        }
        if (m_valid) {
            Step(static_cast<unsigned char>(bytes[at]));
        }
    }
}

// The length of the ASCII run at the start of `bytes` that can be skipped
// while no sequence is open (and the whole of `bytes` once one is invalid).
std::size_t Utf8Scan::AsciiRun(std::string_view bytes) const {
    if (!m_valid) {
        return bytes.size();
    }
    if (m_pending != 0) {
        return 0;
    }
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t run = 0;
    for (std::uint64_t word; run + sizeof word <= bytes.size(); run += sizeof word) {
        std::memcpy(&word, bytes.data() + run, sizeof word);
        if (word & kHighBits) {
            break;
        }
    }
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) {
        ++run;
    }
    return run;
}

void Utf8Scan::Step(unsigned char byte) {
    if (m_pending > 0) {
        if (byte < m_low || byte > m_high) {
            m_valid = false;
            return;
        }
        --m_pending;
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
    m_multiByte = true;
}

} // namespace varnolet
