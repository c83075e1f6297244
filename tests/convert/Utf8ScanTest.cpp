#include "convert/Utf8Scan.h"

#include "convert/RowPlan.h"

#include <string>

#include <gtest/gtest.h>

namespace varnolet::convert {
namespace {

struct ScanCase {
    const char* name;
    std::string text;
    bool wellFormed;
    bool multiByte;
    bool bom;
};

const ScanCase kCases[] = {
    {"empty", "", true, false, false},
    {"ASCII longer than a word", "plain ASCII text, more than eight bytes", true, false, false},
    {"e acute", "caf\xC3\xA9 au lait", true, true, false},
    {"three and four bytes", "\xE2\x82\xAC and \xF0\x9F\x98\x80", true, true, false},
    {"highest code point", "\xF4\x8F\xBF\xBF", true, true, false},
    {"byte-order mark", "\xEF\xBB\xBFhello", true, true, true},
    {"Latin-1 e acute", "caf\xE9", false, false, false},
    {"overlong two bytes", "\xC0\x80", false, false, false},
    {"overlong three bytes", "\xE0\x80\xAF", false, false, false},
    {"surrogate", "\xED\xA0\x80", false, false, false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false, false, false},
    {"lone continuation", "a\x80z", false, false, false},
    {"cut off at the end", "abcdefghij\xE2\x82", false, false, false},
    {"ASCII after a bad byte", "\xFFplain ASCII text", false, false, false},
    {"mark only in part", "\xEF\xBB", false, false, false},
    {"stray byte after good ones", "\xC3\xA9 ASCII long enough \xE9 more ASCII", false, true,
     false},
    {"broken by ASCII", "0123456789\xE2\x82 0123456789", false, false, false},
};

// Every text is fed whole and in two pieces cut at every place, so that a
// sequence split between two reads is judged as one.
TEST(Utf8Scan, JudgesTextsFedInAnyPieces) {
    for (const ScanCase& c : kCases) {
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
            Utf8Scan scan;
            scan.Feed(std::string_view(c.text).substr(0, cut));
            scan.Feed(std::string_view(c.text).substr(cut));
            EXPECT_EQ(scan.WellFormed(), c.wellFormed);
            EXPECT_EQ(scan.HasMultiByte(), c.multiByte);
            EXPECT_EQ(scan.StartsWithByteOrderMark(), c.bom);
            EXPECT_EQ(ReadsAsUtf8(Encoding::Auto, scan), c.wellFormed && (c.multiByte || c.bom));
        }
    }
}

} // namespace
} // namespace varnolet::convert
