/*
 * Tests the text clean-up applied to the keywords and extensions filter fields: ReplaceChars first
 * turns each byte of the invalid-character set into a space, then NormalizeKeywords or
 * NormalizeExtensions splits the text at commas, trims each piece, drops empty and repeated
 * pieces, and joins the rest with ", " in byte order. The table tests pin down edge cases, and the
 * later tests check that a second clean-up changes nothing and that long input is kept whole.
 */
#include "discovery/FilterText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/StringUtils.h"

namespace varnolet::discovery {
namespace {

// One table row: name labels the failing case through SCOPED_TRACE, typed is the raw field text,
// and expected is the cleaned result.
struct CleanUpCase {
    const char* name;
    std::string typed;
    std::string expected;
};

// Keywords keep their case and are sorted by byte value, so "Alpha" sorts before "alpha" and
// "beta". Duplicates are removed only when they match exactly, which keeps both "Alpha" and
// "alpha".
TEST(FilterTextTest, KeywordsFieldCleanUp) {
    // What leaving the keywords field does: bad characters become spaces first.
    const CleanUpCase cases[] = {
        {"case counts, repeats and empty pieces go, upper case first", "beta, Alpha,,alpha , beta",
         "Alpha, alpha, beta"},
        {"colon and backslash each become a space, inner spaces stay", "c:\\temp", "c  temp"},
        {"nothing but commas and blanks", ", ,  ,", ""},
        {"empty stays empty", "", ""},
        {"every invalid character", "a\\b/c:d*e?f\"g<h>i|j", "a b c d e f g h i j"},
        {"tab and line feed inside a piece become spaces, ends trimmed", "\tx\ny\t", "x y"},
        {"vertical tab is not whitespace", "\va", "\va"},
        {"bytes above 0x7F sort after ASCII", "\xc3\xa9t\xc3\xa9, zoo", "zoo, \xc3\xa9t\xc3\xa9"},
    };
    for (const CleanUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The replacement runs before normalizing, so "c:\\temp" becomes "c  temp" and its two
        // inner spaces survive, because trimming only touches the ends of a piece.
        EXPECT_EQ(NormalizeKeywords(ReplaceChars(c.typed, ' ', base::szInvalidChars)), c.expected);
    }
}

// Extensions fold ASCII letters to lower case, then deduplicate. A piece holding an invalid
// character is dropped unless it is exactly "-?". In the first case, "*.doc" goes and the two
// spellings of "TXT" merge, and "-" (0x2D) sorts before "." (0x2E).
TEST(FilterTextTest, ExtensionsFieldCleanUp) {
    const CleanUpCase cases[] = {
        {"asterisk piece dropped, case folded, hyphen sorts before dot",
         "TXT, .htm, -?, *.doc, txt", "-?, .htm, txt"},
        {"only the exact no-extension token may hold a question mark", "-?x", ""},
        {"the token survives blanks around it", "  -?  ", "-?"},
        {"a slash or colon drops the piece", "a/b, c:d, ok", "ok"},
        {"bytes above 0x7F are not folded", "\xc3\x89X", "\xc3\x89x"},
        {"empty", "", ""},
        {"only empty pieces", " , ,", ""},
        {"a leading dot stays", ".TXT", ".txt"},
    };
    for (const CleanUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeExtensions(c.typed), c.expected);
    }
}

// Each clean-up must give the same text when run again on its own output, since leaving the field
// a second time runs it again.
TEST(FilterTextTest, CleanUpsAreStableOnTheirOwnOutput) {
    // Leaving the field twice must not change the text the second time.
    const std::string keywords = NormalizeKeywords("b ,a, A,a");
    EXPECT_EQ(NormalizeKeywords(keywords), keywords);
    const std::string extensions = NormalizeExtensions("HTM,txt,-?");
    EXPECT_EQ(NormalizeExtensions(extensions), extensions);
}

TEST(FilterTextTest, LongTextStaysWhole) {
    // 10,000 characters of pieces: every distinct piece kept once, in order.
    std::string typed;
    // 2000 pieces cycle through only 500 distinct values, each repeated four times, so the result
    // must hold exactly 500 pieces joined by 499 commas.
    for (int i = 0; i < 2000; ++i) {
        typed += "k" + std::to_string(i % 500) + ",";
    }
    const std::string cleaned = NormalizeKeywords(typed);
    // Byte-order sorting puts "k10" and "k100" before "k2", so the result starts "k0, k1, k10,
    // k100".
    EXPECT_EQ(cleaned.find("k0, k1, k10, k100"), 0U);
    EXPECT_EQ(std::count(cleaned.begin(), cleaned.end(), ','), 499);
}

TEST(FilterTextTest, ReplaceCharsReplacesEveryByteOfTheSet) {
    // Each byte found in the set is replaced, including a trailing one. An empty input or an empty
    // set returns the text unchanged.
    EXPECT_EQ(ReplaceChars("a-b_c-", '.', "-_"), "a.b.c.");
    EXPECT_EQ(ReplaceChars("", '.', "-"), "");
    EXPECT_EQ(ReplaceChars("abc", '.', ""), "abc");
}

} // namespace
} // namespace varnolet::discovery
