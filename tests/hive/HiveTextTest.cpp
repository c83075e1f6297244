/*
 * Tests the text form of a hive. FormatHive writes a HiveKey tree as registry-editor text, and
 * ParseHive reads such text back into a tree. Key builds nested keys from a backslash path through
 * SplitKeyPath and MakeSubkey. Reparsed formats a tree and parses it again, so a test can compare
 * the result with the original. The cases cover exact output, lenient reading of hand-written
 * text, exact round trips over every byte, wrapping of long hex data, empty input, malformed
 * inputs that must be refused, and case-insensitive names.
 */
#include "hive/HiveKey.h"
#include "hive/HiveText.h"

#include <gtest/gtest.h>

namespace varnolet::hive {
namespace {

// Appends each byte from first up to 255 once, in ascending order, so byte b sits at index b -
// first; AllBytesFrom(0) has 256 bytes including a null, AllBytesFrom(1) has 255.
std::string AllBytesFrom(int first) {
    std::string bytes;
    for (int b = first; b <= 255; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// Descends one name at a time, creating each missing subkey and reusing an existing one, since
// MakeSubkey's created flag is ignored; returns the deepest key, or root itself for an empty path.
HiveKey& Key(HiveKey& root, std::string_view path) {
    std::vector<std::string_view> names;
    EXPECT_TRUE(SplitKeyPath(path, names));
    HiveKey* key = &root;
    for (std::string_view name : names) {
        bool created = false;
        key = &key->MakeSubkey(name, created);
    }
    return *key;
}

// Parses the formatted text into a fresh tree; if the parse fails, the formatted text is printed
// with the failure so the bad output can be seen.
HiveKey Reparsed(const HiveKey& root) {
    HiveKey back;
    EXPECT_TRUE(ParseHive(FormatHive(root), back)) << FormatHive(root);
    return back;
}

TEST(HiveText, WritesTheReadableFormsARegFileUses) {
    HiveKey root;
    HiveKey& product = Key(root, "Software\\Orvanta\\Varnolet");
    // Type 1 data ending in one null is written as a quoted string without that null, with
    // backslash and quote escaped; the length 17 keeps the trailing null in the data.
    product.SetValue("cboOutput", {1, std::string("C:\\Web|say \"hi\"|\0", 17)});
    // Four bytes of type 4 are written as dword; the bytes 01 00 00 00 give 00000001, so the first
    // byte is the lowest.
    product.SetValue("chkSpaces", {4, std::string("\x01\0\0\0", 4)});
    product.SetValue("", {1, std::string("default\0", 8)});
    product.SetValue("raw", {3, "\x01\xFF"});
    // Type 1 data without a trailing null cannot be a quoted string, so it falls back to hex(1).
    product.SetValue("cut", {1, "no null"});
    // Every ancestor key gets its own header even without values, each header follows a blank
    // line, the empty name prints as @, and values come out sorted by name ("cut" before "raw"),
    // not in the order they were set.
    EXPECT_EQ(FormatHive(root), "Windows Registry Editor Version 5.00\r\n"
                                "\r\n[HKEY_CURRENT_USER\\Software]\r\n"
                                "\r\n[HKEY_CURRENT_USER\\Software\\Orvanta]\r\n"
                                "\r\n[HKEY_CURRENT_USER\\Software\\Orvanta\\Varnolet]\r\n"
                                "@=\"default\"\r\n"
                                "\"cboOutput\"=\"C:\\\\Web|say \\\"hi\\\"|\"\r\n"
                                "\"chkSpaces\"=dword:00000001\r\n"
                                "\"cut\"=hex(1):6e,6f,20,6e,75,6c,6c\r\n"
                                "\"raw\"=hex:01,ff\r\n");
}

TEST(HiveText, ReadsAHandWrittenFile) {
    // Starts with a UTF-8 byte-order mark, uses LF endings, a comment line, a lowercase root,
    // spaces around '=', a hex line continued with a backslash, a second header for the same key
    // in other case, and no final newline.
    const std::string text = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
                             "; settings\n"
                             "[hkey_current_user\\Software\\Orvanta\\Varnolet]\n"
                             "  \"cboTemplate\" = \"C:\\Web\\t.html|\"\n"
                             "\"chkPre\"=dword:0000000A\n"
                             "\"list\"=hex(7):61,00,\\\n"
                             "    00,00\n"
                             "[HKEY_CURRENT_USER\\SOFTWARE\\orvanta\\varnolet]\n"
                             "\"chkPre\"=dword:ffffffff";
    HiveKey root;
    ASSERT_TRUE(ParseHive(text, root));
    // Lookup in another case reaches the key the parser made, because key names match without
    // case.
    const HiveKey& key = Key(root, "software\\orvanta\\varnolet");
    // An unknown escape keeps its backslash, so a path typed by hand survives.
    EXPECT_EQ(*key.FindValue("CBOTEMPLATE"), (HiveValue{1, std::string("C:\\Web\\t.html|\0", 15)}));
    // The second section's ffffffff replaces 0000000A: both headers fill the same key and the
    // later value wins.
    EXPECT_EQ(*key.FindValue("chkPre"), (HiveValue{4, "\xFF\xFF\xFF\xFF"}));
    // The continuation joins 61,00 with 00,00 into four bytes of type 7.
    EXPECT_EQ(*key.FindValue("list"), (HiveValue{7, std::string("a\0\0\0", 4)}));
    // The key keeps the spelling it was first read with, not the later "SOFTWARE".
    EXPECT_EQ(root.Subkeys().begin()->second.name, "Software");
}

TEST(HiveText, EveryValueRoundTripsExactly) {
    HiveKey root;
    // Byte b sits at index b - 1, so this removes the backslash, the path separator, leaving one
    // key named by every other byte 1..255.
    HiveKey& key = Key(root, AllBytesFrom(1).erase('\\' - 1, 1));
    const std::string allData = AllBytesFrom(0);
    // Covers strings with and without a trailing null, a lone null, empty data, type 2, dwords,
    // two-byte type 4 data that cannot be a dword, empty binary, unusual type numbers, and 1 MiB
    // payloads.
    const HiveValue values[] = {
        {1, allData},
        {1, allData + '\0'},
        {1, std::string(1, '\0')},
        {1, ""},
        {2, std::string("%HOME%\0", 7)},
        {4, std::string(4, '\0')},
        {4, "\xFF\xFF\xFF\xFF"},
        {4, "\x01\x02"},
        {3, ""},
        {0x12345678, "\r\n"},
        {0xFFFFFFFF, allData},
        {1, std::string(1 << 20, 'x') + '\0'},
        {1, std::string(1 << 20, '\n')},
        {1, "\\\"" + std::string(1, '\0')},
    };
    std::string names = AllBytesFrom(1);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // Names cover every byte 1..255, the empty name and a lone "@".
        const std::string name = i == 0   ? names
                                 : i == 1 ? ""
                                 : i == 2 ? "@"
                                          : "v" + std::to_string(i);
        key.SetValue(name, values[i]);
    }
    // A leaf with no values and its empty parent must also come back.
    Key(root, "empty\\leaf");
    // Splits into the names "a\r\nb", "]c[" and " d ", testing line breaks, brackets and edge
    // spaces in key names.
    Key(root, "a\r\nb\\]c[\\ d ");
    // A value held by the root itself must also survive the round trip.
    root.SetValue("at the root", {1, std::string("r\0", 2)});
    const HiveKey back = Reparsed(root);
    EXPECT_TRUE(back == root);
    // Comparing the texts as well checks that formatting is stable, not only that the trees are
    // equal.
    EXPECT_EQ(FormatHive(back), FormatHive(root));
}

TEST(HiveText, LongHexValuesWrapLikeRegedit) {
    HiveKey root;
    // 100 bytes of hex need several lines, which forces wrapping.
    Key(root, "k").SetValue("b", {3, std::string(100, '\x7F')});
    const std::string text = FormatHive(root);
    std::size_t start = 0;
    // Walks each CRLF-terminated line; text after the last CRLF is not measured.
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         start = end + 2, end = text.find("\r\n", start)) {
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
    }
    // A wrapped line ends in ",\" and the next one starts with two spaces.
    EXPECT_NE(text.find(",\\\r\n  7f,"), std::string::npos);
}

TEST(HiveText, EmptyTextIsAnEmptyHive) {
    HiveKey root;
    EXPECT_TRUE(ParseHive("", root));
    EXPECT_TRUE(root == HiveKey());
    // Parses into the same root again; a header with no keys still leaves it empty.
    EXPECT_TRUE(ParseHive("Windows Registry Editor Version 5.00\r\n", root));
    EXPECT_TRUE(root == HiveKey());
}

TEST(HiveText, RefusesWhatIsNotACompleteHive) {
    const std::string header = "Windows Registry Editor Version 5.00\r\n";
    const std::string key = "[HKEY_CURRENT_USER\\k]\r\n";
    // The loop runs for i = 0..kMaxKeyDepth, so the header holds kMaxKeyDepth + 1 names, one more
    // than allowed.
    const std::string deep = [] {
        std::string path = "[HKEY_CURRENT_USER";
        for (std::size_t i = 0; i <= kMaxKeyDepth; ++i) {
            path += "\\k";
        }
        return path + "]\r\n";
    }();
    // Each case's name says why its text must be refused; explicit lengths keep embedded nulls in
    // the text.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"wrong header", "REGEDIT4\r\n" + key},
        {"header cut off", "Windows Registry Ed"},
        {"binary file", std::string("\x7F"
                                    "ELF\x02\x01\x01\0\0\0",
                                    10)},
        {"null byte in a value", header + key + std::string("\"a\"=\"b\0\"\r\n", 10)},
        {"value before any key", header + "\"a\"=\"b\"\r\n"},
        {"other root", header + "[HKEY_LOCAL_MACHINE\\k]\r\n"},
        {"key header cut off", header + "[HKEY_CURRENT_USER\\So"},
        {"empty key name", header + "[HKEY_CURRENT_USER\\a\\\\b]\r\n"},
        {"too deep", header + deep},
        {"string cut off", header + key + "\"a\"=\"some te"},
        {"string ends on an escaped quote", header + key + "\"a\"=\"x\\\"\r\n"},
        {"name cut off", header + key + "\"na"},
        {"no data", header + key + "\"a\"=\r\n"},
        {"dword cut off", header + key + "\"a\"=dword:0000"},
        {"dword too long", header + key + "\"a\"=dword:000000001\r\n"},
        {"hex cut between bytes", header + key + "\"a\"=hex:01,02"},
        {"hex cut after a comma", header + key + "\"a\"=hex:01,02,"},
        {"hex cut after its type", header + key + "\"a\"=hex(1):"},
        {"hex cut in a byte", header + key + "\"a\"=hex:01,0\r\n"},
        {"hex continued past the end", header + key + "\"a\"=hex:01,\\\r\n"},
        {"hex continued into nothing", header + key + "\"a\"=hex:01,\\"},
        {"junk after a string", header + key + "\"a\"=\"b\" c\r\n"},
        {"unknown data form", header + key + "\"a\"=qword:00\r\n"},
        {"deletion form", header + key + "\"a\"=-\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root per case; only the refusal is checked, not what the tree holds afterwards.
        HiveKey root;
        EXPECT_FALSE(ParseHive(c.text, root));
    }
}

TEST(HiveKey, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    HiveKey root;
    bool created = false;
    root.MakeSubkey("Software", created);
    EXPECT_TRUE(created);
    // The second spelling finds the existing key, so created turns false.
    root.MakeSubkey("SOFTWARE", created);
    EXPECT_FALSE(created);
    root.SetValue("Name", {1, "a"});
    // Replaces the data of "Name" but keeps the first spelling, leaving one value.
    root.SetValue("NAME", {1, "b"});
    ASSERT_EQ(root.Values().size(), 1u);
    EXPECT_EQ(root.Values().begin()->second.name, "Name");
    EXPECT_EQ(root.FindValue("name")->data, "b");
    // Only ASCII letters fold: bytes above 0x7F are compared as they are.
    root.SetValue("\xC9", {1, "c"});
    EXPECT_EQ(root.FindValue("\xE9"), nullptr);
}

TEST(SplitKeyPath, CutsAtBackslashes) {
    std::vector<std::string_view> names;
    // An empty path succeeds with no names, while a leading, trailing, doubled or lone backslash
    // is refused below.
    EXPECT_TRUE(SplitKeyPath("", names));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(SplitKeyPath("Software\\Orvanta", names));
    EXPECT_EQ(names, (std::vector<std::string_view>{"Software", "Orvanta"}));
    for (std::string_view bad : {"\\a", "a\\", "a\\\\b", "\\"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SplitKeyPath(bad, names));
    }
}

} // namespace
} // namespace varnolet::hive
