/*
 * Tests the byte-wise string helpers: ASCII lowering, trimming over a fixed five-character
 * whitespace set, the invalid-character table, and A-to-Z case-folded equality and prefix checks.
 */
#include "base/StringUtils.h"

#include <gtest/gtest.h>

namespace varnolet {
namespace {

TEST(StringUtils, LowerChangesOnlyAsciiLetters) {
    // Only 'A' to 'Z' change. High bytes such as 0xC4 come back untouched, and so do '@', '[', '`'
    // and '{', which sit just outside the letter ranges.
    EXPECT_EQ(base::StrLower("\xC4"
                             "BC"),
              "\xC4"
              "bc");
    EXPECT_EQ(base::StrLower("AZaz@[`{\xC0\xDE\xFF"), "azaz@[`{\xC0\xDE\xFF");
    std::string text = "MiXeD";
    base::StrMakeLower(text);
    EXPECT_EQ(text, "mixed");
}

TEST(StringUtils, TrimUsesTheFiveWhitespaceCharacters) {
    struct Case {
        const char* name;
        std::string input;
        std::string both, left, right;
    };
    // Vertical tab and NUL are not whitespace here, so trimming stops at them. StrTrimmed returns
    // a new string, while the other three change their argument in place.
    const Case cases[] = {
        {"only whitespace", "  \t\r\n\f", "", "", ""},
        {"vertical tab stays", "\vabc ", "\vabc", "\vabc ", "\vabc"},
        {"inner blanks stay", " a  b\t", "a  b", "a  b\t", " a  b"},
        {"nothing to trim", "abc", "abc", "abc", "abc"},
        {"empty", "", "", "", ""},
        {"nul is not whitespace", std::string("\0 ", 2), std::string("\0", 1),
         std::string("\0 ", 2), std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::StrTrimmed(c.input), c.both);
        std::string left = c.input, right = c.input, both = c.input;
        base::StrTrimLeft(left);
        base::StrTrimRight(right);
        base::StrTrim(both);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(both, c.both);
    }
}

TEST(StringUtils, InvalidCharsAreTheThirteenInOrder) {
    // Compared as a string_view, so all thirteen bytes are checked, their order included.
    EXPECT_EQ(base::szInvalidChars, std::string_view("\\/:*?\"<>|\t\r\f\n"));
    EXPECT_EQ(base::szInvalidChars.size(), 13u);
    EXPECT_EQ(base::szWhitespace, std::string_view(" \t\r\f\n"));
}

// Only A to Z fold: accented and other high bytes must match exactly.
TEST(StringUtils, ComparesWithAToZFolded) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
        bool prefix; // b begins a
    } cases[] = {
        {"File://x", "file://", false, true},
        {"ABC", "abc", true, true},
        {"\xC9t\xE9", "\xE9t\xE9", false, false},
        {"[x]", "{x}", false, false},
        {"ab", "abc", false, false},
        {"", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(base::StrEqualNoCase(c.a, c.b), c.equal);
        EXPECT_EQ(base::StrStartsWithNoCase(c.a, c.b), c.prefix);
    }
}

} // namespace
} // namespace varnolet
