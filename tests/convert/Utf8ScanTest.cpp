#include "convert/Utf8Scan.h"

#include <string>

#include <gtest/gtest.h>

namespace varnolet {
namespace {

struct Verdict {
    bool wellFormed;
    bool multiByte;
    bool mark;

    bool operator==(const Verdict&) const = default;
};

Verdict Scan(std::string_view text, std::size_t cut) {
    Utf8Scan scan;
    scan.Feed(text.substr(0, cut));
    scan.Feed(text.substr(cut));
    return {scan.WellFormed(), scan.HasMultiByte(), scan.StartsWithByteOrderMark()};
}

TEST(Utf8Scan, JudgesTheWholeTextWhereverItIsCut) {
    // Long ASCII runs put the sequences at every offset within a word.
    const std::string ascii = "0123456789abcdefghij";
    const struct {
        const char* name;
        std::string text;
        Verdict verdict;
    } cases[] = {
        {"empty", "", {true, false, false}},
        {"ASCII", ascii + ascii, {true, false, false}},
        {"two bytes late", ascii + "x\xC3\xA9" + ascii, {true, true, false}},
        {"four bytes", ascii.substr(3) + "\xF0\x9F\x98\x80", {true, true, false}},
        {"mark and ASCII", "\xEF\xBB\xBF" + ascii, {true, true, true}},
        {"mark cut short", "\xEF\xBB", {false, true, false}},
        {"open at the end", ascii + "\xE2\x82", {false, true, false}},
        {"stray byte after good ones", "\xC3\xA9" + ascii + "\xE9" + ascii, {false, true, false}},
        {"surrogate", ascii.substr(5) + "\xED\xA0\x80", {false, true, false}},
        {"overlong", ascii.substr(1) + "\xC0\xAF", {false, false, false}},
        {"past the last code point", "\xF4\x90\x80\x80", {false, true, false}},
        {"broken by ASCII", ascii.substr(2) + "\xE2\x82" + ascii, {false, true, false}},
    };
    for (const auto& c : cases) {
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            EXPECT_EQ(Scan(c.text, cut), c.verdict);
        }
    }
}

} // namespace
} // namespace varnolet
