/*
 * Tests the text form of a history list, in which every entry is followed by a '|'.
 * SplitHistoryText cuts at each bar and also keeps a last entry that has no bar, while
 * GetHistoryText adds a bar after every entry. As a result "" means no entries and "|" means one
 * empty entry.
 */
#include "settings/HistoryText.h"

#include <gtest/gtest.h>

namespace varnolet::settings {
namespace {

struct SplitCase {
    const char* name;
    std::string_view text;
    std::vector<std::string> entries;
};

// Blanks around entries are kept, so callers see each entry byte for byte.
TEST(SplitHistoryText, CutsAtEveryBar) {
    const SplitCase cases[] = {
        {"empty text has no entries", "", {}},
        {"terminated entries", "C:\\Web|D:\\Out|", {"C:\\Web", "D:\\Out"}},
        {"empty entry between bars", "a||b|", {"a", "", "b"}},
        {"last entry without its bar", "a|b", {"a", "b"}},
        {"a lone bar is one empty entry", "|", {""}},
        {"leading bar gives an empty first entry", "|a|", {"", "a"}},
        {"no bar at all", "only", {"only"}},
        {"blanks are kept", " a | b ", {" a ", " b "}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitHistoryText(c.text), c.entries);
    }
}

TEST(GetHistoryText, TerminatesEveryEntry) {
    EXPECT_EQ(GetHistoryText({}), "");
    EXPECT_EQ(GetHistoryText({"C:\\Web", "D:\\Out"}), "C:\\Web|D:\\Out|");
    // A single empty entry must become "|", not "", or it would read back as an empty list.
    EXPECT_EQ(GetHistoryText({""}), "|");
}

// Each list avoids '|', since a bar inside an entry would be split into two entries on the way
// back.
TEST(HistoryText, RoundTripsAnyListWithoutBars) {
    const std::vector<std::vector<std::string>> lists = {
        {}, {""}, {"", ""}, {"a", "", "b"}, {"/home/ann/texts", "\xE9t\xE9"}};
    for (const auto& list : lists) {
        EXPECT_EQ(SplitHistoryText(GetHistoryText(list)), list);
    }
}

} // namespace
} // namespace varnolet::settings
