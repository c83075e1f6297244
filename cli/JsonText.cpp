#include "cli/JsonText.h"

#include "convert/Utf8Lead.h"

namespace varnolet::cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the well-formed sequence at the start of `bytes`, 0 for none.
std::size_t SequenceLength(std::string_view bytes) {
    const convert::Utf8Lead lead = convert::Utf8LeadOf(static_cast<unsigned char>(bytes.front()));
    // A negative count means the byte cannot start a sequence; too few bytes left means a sequence
    // cut off at the end, which also gives 0.
    if (lead.continuations < 0 || bytes.size() <= static_cast<std::size_t>(lead.continuations)) {
        return 0;
    }
    unsigned char low = lead.low;
    unsigned char high = lead.high;
    // The first continuation byte must lie in the lead's own range; every later one must lie in
    // the general range 0x80 to 0xBF.
    for (int i = 1; i <= lead.continuations; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        if (byte < low || byte > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return static_cast<std::size_t>(lead.continuations) + 1;
}

void AppendUnicodeEscape(std::string& out, unsigned code) {
    out += "\\u";
    // Emits exactly four hex digits, starting from the top nibble: 0x1F gives "001f".
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(code >> shift) & 0xF];
    }
}

void AppendAscii(std::string& out, char c) {
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        AppendUnicodeEscape(out, static_cast<unsigned char>(c));
    } else {
        out += c;
    }
}

} // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
    constexpr unsigned kByteEscapeBase = 0xDC00;
    out += '"';
    while (!bytes.empty()) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        std::size_t length = 1;
        if (byte < 0x80) {
            AppendAscii(out, bytes.front());
        } else if ((length = SequenceLength(bytes)) > 0) {
            out.append(bytes.substr(0, length));
        } else {
            length = 1;
            AppendUnicodeEscape(out, kByteEscapeBase + byte);
        }
        bytes.remove_prefix(length);
    }
    out += '"';
}

} // namespace varnolet::cli
