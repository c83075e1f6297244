/*
 * Tests EncodeChar, which turns one input byte into its HTML text under three flags (spaces,
 * breaks, numeric), and the EntityTable it reads. Reference restates the rules by scanning the
 * table. Every byte under every flag combination is checked against it, both through EncodeChar
 * and through TextModeEncodingsFor, which gives the same text with "\n" written as "\r\n". Rows
 * whose texts are written out by hand catch table errors that the Reference comparison would
 * share. The table's named references are checked against an HTML 4.01 entity file found through
 * VARNOLET_TEST_DATA.
 */
#include "convert/EncodeChar.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "convert/EntityTable.h"

namespace varnolet::convert {
namespace {

// The rules written out plainly, scanning the table row by row.
std::string Reference(unsigned ch, bool bSpaces, bool bBreaks, bool bNumeric) {
    // A space stays a space unless spaces are asked for. When they are, it falls through to the
    // table row.
    if (ch == 0x20 && !bSpaces) {
        return " ";
    }
    // Without breaks, CR, FF and LF all become a bare "\n". With breaks they fall through to the
    // table, whose rows give "<br />\n".
    if (!bBreaks && (ch == 0x0D || ch == 0x0C || ch == 0x0A)) {
        return "\n";
    }
    // Only the low byte of nCode is compared with ch, and the first matching row wins. The
    // uniqueness test below keeps that row the only match.
    for (std::size_t row = 0; row < nEntityCount; ++row) {
        if (static_cast<unsigned>(EntityTable[row].nCode & 0xFF) == ch) {
            return bNumeric ? EntityTable[row].szNumeric : EntityTable[row].szNamed;
        }
    }
    // A byte with no table row passes through unchanged, for example NUL, tab, 0x80 or 0xA0.
    return std::string(1, static_cast<char>(ch));
}

TEST(EncodeChar, EveryByteUnderEveryFlagCombinationFollowsTheRules) {
    // Flags 0 to 7 cover every combination: bit 0 is spaces, bit 1 breaks, bit 2 numeric. For
    // example, 5 means spaces and numeric.
    for (unsigned flags = 0; flags < 8; ++flags) {
        const bool s = flags & 1, b = flags & 2, n = flags & 4;
        for (unsigned ch = 0; ch < 256; ++ch) {
            SCOPED_TRACE(testing::Message() << "byte " << ch << " flags " << flags);
            EXPECT_EQ(EncodeChar(static_cast<unsigned char>(ch), s, b, n), Reference(ch, s, b, n));
            // Text mode writes each "\n" as "\r\n". So LF under breaks must give "<br />\r\n" from
            // TextModeEncodingsFor(...).Of.
            std::string textMode;
            for (char c : Reference(ch, s, b, n)) {
                textMode += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            EXPECT_EQ(TextModeEncodingsFor(s, b, n).Of(static_cast<unsigned char>(ch)), textMode);
        }
    }
}

TEST(EncodeChar, Examples) {
    struct Case {
        const char* name;
        unsigned char ch;
        bool s, b, n;
        std::string expected;
    } cases[] = {
        {"plain space", ' ', false, false, false, " "},
        {"kept space", ' ', true, false, false, "&nbsp;"},
        {"kept space numeric", ' ', true, false, true, "&#160;"},
        {"less-than", '<', false, false, false, "&lt;"},
        {"less-than numeric", '<', false, false, true, "&#60;"},
        {"apostrophe", '\'', false, false, false, "&#39;"},
        {"e acute", 0xE9, false, false, false, "&eacute;"},
        {"e acute numeric", 0xE9, false, false, true, "&#233;"},
        {"0xFF is a character", 0xFF, false, false, false, "&yuml;"},
        {"0xA0 unchanged", 0xA0, true, true, true, "\xA0"},
        {"0x80 unchanged", 0x80, false, false, false, "\x80"},
        {"tab unchanged", '\t', true, true, true, "\t"},
        {"NUL unchanged", 0, false, false, false, std::string(1, '\0')},
        {"LF as break", '\n', false, true, true, "<br />\n"},
        {"FF as plain line end", '\f', false, false, false, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeChar(c.ch, c.s, c.b, c.n), c.expected);
    }
}

// The same rows with their texts written out, so that a wrong table row shows
// here even though the test above reads its expectations from the table.
TEST(EncodeChar, PinnedRowsUnderEveryFlagCombination) {
    // Under Gate::None a row always applies. Under the other two, the row applies only while the
    // named flag is set, and otherwise `off` is expected.
    enum class Gate { None, Spaces, Breaks }; // the flag that turns the row on
    struct Row {
        const char* name;
        unsigned char ch;
        Gate gate;
        const char* off; // while the gate's flag is clear
        const char* named;
        const char* numeric;
    } rows[] = {
        {"space", ' ', Gate::Spaces, " ", "&nbsp;", "&#160;"},
        {"CR", '\r', Gate::Breaks, "\n", "<br />\n", "<br />\n"},
        {"FF", '\f', Gate::Breaks, "\n", "<br />\n", "<br />\n"},
        {"LF", '\n', Gate::Breaks, "\n", "<br />\n", "<br />\n"},
        {"quote", '"', Gate::None, nullptr, "&quot;", "&#34;"},
        {"ampersand", '&', Gate::None, nullptr, "&amp;", "&#38;"},
        {"apostrophe, no name of its own", '\'', Gate::None, nullptr, "&#39;", "&#39;"},
        {"less-than", '<', Gate::None, nullptr, "&lt;", "&#60;"},
        {"greater-than", '>', Gate::None, nullptr, "&gt;", "&#62;"},
        {"first Latin-1 row", 0xA1, Gate::None, nullptr, "&iexcl;", "&#161;"},
        {"AE ligature", 0xC6, Gate::None, nullptr, "&AElig;", "&#198;"},
        {"times", 0xD7, Gate::None, nullptr, "&times;", "&#215;"},
        {"e acute", 0xE9, Gate::None, nullptr, "&eacute;", "&#233;"},
        {"last Latin-1 row", 0xFF, Gate::None, nullptr, "&yuml;", "&#255;"},
        // The no-break space comes from the space row; the byte 0xA0 passes through.
        {"0xA0", 0xA0, Gate::None, nullptr, "\xA0", "\xA0"},
        {"tab", '\t', Gate::None, nullptr, "\t", "\t"},
    };
    for (unsigned flags = 0; flags < 8; ++flags) {
        const bool s = flags & 1, b = flags & 2, n = flags & 4;
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << row.name << ", spaces " << s << " breaks " << b << " numeric " << n);
            // For example, CR with breaks clear expects "\n" whatever numeric is. With breaks set,
            // it expects "<br />\n" in both forms.
            const bool on = row.gate == Gate::None || (row.gate == Gate::Spaces ? s : b);
            EXPECT_EQ(EncodeChar(row.ch, s, b, n), on ? (n ? row.numeric : row.named) : row.off);
        }
    }
}

TEST(EntityTable, HoldsEachCodeOnceAndTheLatin1RowsInOrder) {
    // Checks that nEntityCount really is the array's length before it is used as a loop bound.
    ASSERT_EQ(std::size(EntityTable), nEntityCount);
    EXPECT_EQ(nEntityCount, 104u);
    std::set<int> codes;
    for (std::size_t row = 0; row < nEntityCount; ++row) {
        // Codes are compared by their low byte, as Reference and EncodeChar look them up, so no
        // two rows can match the same byte.
        EXPECT_TRUE(codes.insert(EntityTable[row].nCode & 0xFF).second) << "row " << row;
    }
    // The first 95 rows hold 0xA1 to 0xFF in order, each with its decimal form. For example, row 0
    // is 161 with "&#161;", and row 94 is 255.
    for (int row = 0; row < 95; ++row) {
        EXPECT_EQ(EntityTable[row].nCode, 0xA1 + row);
        EXPECT_EQ(EntityTable[row].szNumeric, "&#" + std::to_string(0xA1 + row) + ";");
    }
}

// Checked against the HTML 4.01 entity set, not against a copy of our table.
TEST(EntityTable, NamedReferencesAreTheHtml4Latin1Set) {
    // The test needs VARNOLET_TEST_DATA to point at the folder holding HTMLlat1.ent, and fails at
    // once if it is unset.
    const char* data = std::getenv("VARNOLET_TEST_DATA");
    ASSERT_NE(data, nullptr);
    std::ifstream in(std::string(data) + "/HTMLlat1.ent");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::map<int, std::string> byCode;
    // Captures each declaration's name and its decimal code from lines of the form <!ENTITY name
    // CDATA "&#N;".
    const std::regex entity(R"(<!ENTITY\s+(\w+)\s+CDATA\s+"&#(\d+);")");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), entity);
         it != std::sregex_iterator(); ++it) {
        byCode[std::stoi((*it)[2])] = (*it)[1];
    }
    // The file declares 96 codes, but only 161 to 255 are compared below, because the table's rows
    // start at 0xA1.
    ASSERT_EQ(byCode.size(), 96u); // 160 to 255
    for (int code = 0xA1; code <= 0xFF; ++code) {
        SCOPED_TRACE(code);
        // Indexing by code - 0xA1 relies on the row order checked in the test above.
        EXPECT_EQ(EntityTable[code - 0xA1].szNamed, "&" + byCode[code] + ";");
    }
}

} // namespace
} // namespace varnolet::convert
