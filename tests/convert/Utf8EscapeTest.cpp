#include "convert/Utf8Escape.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/EncodeChar.h"

namespace varnolet::convert {
namespace {

struct Flags {
    bool spaces = false;
    bool breaks = false;
    bool numeric = false;
};

const ByteEncodings& Codes(const Flags& flags) {
    return TextModeEncodingsFor(flags.spaces, flags.breaks, flags.numeric);
}

// Feeds the text in the pieces given by `cuts` (positions in increasing order).
std::string Escape(std::string_view text, const Flags& flags = {},
                   const std::vector<std::size_t>& cuts = {}) {
    Utf8Escaper escaper(Codes(flags));
    std::string result;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(text.size());
    for (std::size_t end : ends) {
        const std::string_view piece = text.substr(from, end - from);
        std::string out(Utf8Escaper::OutputBound(piece.size()), '\0');
        out.resize(escaper.Feed(piece, out.data()));
        result += out;
        from = end;
    }
    std::string tail(Utf8Escaper::OutputBound(0), '\0');
    tail.resize(escaper.Finish(tail.data()));
    return result + tail;
}

TEST(Utf8Escape, DecodesWellFormedSequencesAndKeepsStrayBytes) {
    const struct {
        const char* name;
        std::string in;
        Flags flags;
        std::string out;
    } cases[] = {
        {"ASCII through the table", "<a & 'b'>", {}, "&lt;a &amp; &#39;b&#39;&gt;"},
        {"table value, named", "caf\xC3\xA9", {}, "caf&eacute;"},
        {"table value, numeric", "caf\xC3\xA9", {.numeric = true}, "caf&#233;"},
        {"value below 256 the table leaves alone", "\xC2\x80\xC2\xA0", {}, "&#128;&#160;"},
        {"three bytes", "\xE2\x82\xAC", {}, "&#8364;"},
        {"four bytes, the last code point", "\xF4\x8F\xBF\xBF", {}, "&#1114111;"},
        {"spaces kept", "a b", {.spaces = true}, "a&nbsp;b"},
        {"line ends as bytes", "a\nb", {.breaks = true}, "a<br />\r\nb"},
        {"line ends in pre", "a\nb\r", {}, "a\r\nb\r\n"},
        {"byte-order mark at the start dropped", "\xEF\xBB\xBFx", {}, "x"},
        {"byte-order mark later kept", "x\xEF\xBB\xBF", {}, "x&#65279;"},
        {"only the first mark dropped", "\xEF\xBB\xBF\xEF\xBB\xBF", {}, "&#65279;"},
        {"lone lead at the end", "a\xC3", {}, "a&Atilde;"},
        {"sequence broken by ASCII", "\xE2\x82(", {}, "&acirc;\x82("},
        {"broken, then a good one", "\xC3\xC3\xA9", {}, "&Atilde;&eacute;"},
        {"stray continuation", "\xA9", {}, "&copy;"},
        {"overlong form", "\xC0\xAF", {}, "&Agrave;&macr;"},
        {"surrogate", "\xED\xA0\x80", {}, "&iacute;\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {}, "&ocirc;\x90\x80\x80"},
        {"mark cut short is no mark", "\xEF\xBB", {}, "&iuml;&raquo;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Escape(c.in, c.flags), c.out);
    }
}

TEST(Utf8Escape, GivesTheSameTextWhereverTheBlocksAreCut) {
    const std::string text = "\xEF\xBB\xBF"
                             "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82(\xF4\x90\n\xC3";
    const std::string whole = Escape(text);
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); ++second) {
            SCOPED_TRACE(std::to_string(first) + "," + std::to_string(second));
            EXPECT_EQ(Escape(text, {}, {first, second}), whole);
        }
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < text.size(); ++at) {
        everyByte.push_back(at);
    }
    EXPECT_EQ(Escape(text, {}, everyByte), whole);
}

TEST(Utf8Escape, WellFormedTextComesOutAsAscii) {
    std::string text;
    for (char32_t code : {0x7Fu, 0x80u, 0xFFu, 0x100u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu,
                          0x10000u, 0x10FFFFu}) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    for (unsigned flags = 0; flags < 8; ++flags) {
        const std::string out =
            Escape(text, {(flags & 1u) != 0, (flags & 2u) != 0, (flags & 4u) != 0});
        for (char c : out) {
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << out;
        }
    }
    EXPECT_EQ(Escape(text), "\x7F&#128;&yuml;&#256;&#2047;&#2048;&#55295;&#57344;&#65533;"
                            "&#65536;&#1114111;");
}

} // namespace
} // namespace varnolet::convert
