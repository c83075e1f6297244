/*
 * Compares, lowers and trims byte strings, using the ASCII-only folding and the whitespace set
 * from the header. The view-returning trim is the core that the copying trim wraps.
 */
#include "base/StringUtils.h"

#include <algorithm>

namespace varnolet::base {

bool StrEqualNoCase(std::string_view a, std::string_view b) {
    // The sizes are checked first because std::equal with three iterators would read past b's end
    // if b were shorter.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool StrStartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && StrEqualNoCase(text.substr(0, prefix.size()), prefix);
}

void StrMakeLower(std::string& text) {
    for (char& ch : text) {
        ch = AsciiLower(ch);
    }
}

std::string StrLower(std::string_view text) {
    std::string lowered(text);
    StrMakeLower(lowered);
    return lowered;
}

void StrTrimLeft(std::string& text) {
    const auto first = text.find_first_not_of(szWhitespace);
    // When the text is all whitespace, everything is erased; otherwise only the leading run goes,
    // so "  ab" loses 2 bytes.
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void StrTrimRight(std::string& text) {
    const auto last = text.find_last_not_of(szWhitespace);
    // npos means the text is only whitespace, so erasing from 0 empties it.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void StrTrim(std::string& text) {
    // Trimming the right end first leaves fewer bytes for the left erase to shift.
    StrTrimRight(text);
    StrTrimLeft(text);
}

std::string StrTrimmed(std::string_view text) {
    return std::string(StrTrimmedView(text));
}

std::string_view StrTrimmedView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(szWhitespace);
    if (first == std::string_view::npos) {
        return text.substr(text.size());
    }
    // Example: " a b\n" gives first 1 and last 3, so the length is 3 and the result is "a b".
    return text.substr(first, text.find_last_not_of(szWhitespace) - first + 1);
}

} // namespace varnolet::base
