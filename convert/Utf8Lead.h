#pragma once

namespace varnolet::convert {

/// What a byte announces when it begins a UTF-8 sequence.
struct Utf8Lead {
    int continuations;  ///< bytes still to come; -1 for a byte that can begin nothing
    unsigned char low;  ///< the first continuation byte's range, which rules out
    unsigned char high; ///< overlong forms, surrogates and code points past U+10FFFF
};

/// The lead of a byte from 0x80 up; ASCII bytes stand alone and are not asked.
constexpr Utf8Lead Utf8LeadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {1, 0x80, 0xBF};
    }
    if (byte == 0xE0) {
        return {2, 0xA0, 0xBF};
    }
    if (byte == 0xED) {
        return {2, 0x80, 0x9F};
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return {2, 0x80, 0xBF};
    }
    if (byte == 0xF0) {
        return {3, 0x90, 0xBF};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {3, 0x80, 0xBF};
    }
    if (byte == 0xF4) {
        return {3, 0x80, 0x8F};
    }
    return {-1, 0, 0};
}

} // namespace varnolet::convert
