#include "convert/Utf8Scan.h"

#include "convert/Utf8Lead.h"

namespace varnolet {
namespace {

constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

} // namespace

void Utf8Scan::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (m_seen < sizeof kBom) {
            m_bom = (m_seen == 0 || m_bom) && byte == kBom[m_seen];
        }
        ++m_seen;
        if (!m_valid) {
            continue;
        }
        Step(byte);
    }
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
