#include "settings/TextEncoding.h"

#include "tests/hive/HiveTestHome.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace varnolet::settings {
namespace {

// Line ends as a user typing into the file by hand leaves them.
const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kProductKey = "[HKEY_CURRENT_USER\\Software\\Orvanta\\Varnolet]\n";

/// A hive whose product key holds a history value and the given line.
std::string ProductKeyWith(const std::string& line) {
    return kHeader + kProductKey + "\"cboOutput\"=\"/tmp/out|\"\n" + line + "\n";
}

struct ReadCase {
    const char* name;
    std::optional<std::string> hive; // no hive file at all when empty
    TextEncodingSetting expected;
};

TEST(ReadTextEncodingSetting, KnowsAutoAndLatin1AndTakesAllElseAsAuto) {
    using enum TextEncodingSetting;
    const ReadCase cases[] = {
        {"no hive file", std::nullopt, Auto},
        {"product key without the value", ProductKeyWith(""), Auto},
        {"auto", ProductKeyWith("\"Encoding\"=\"auto\""), Auto},
        {"AUTO", ProductKeyWith("\"Encoding\"=\"AUTO\""), Auto},
        {"latin1", ProductKeyWith("\"Encoding\"=\"latin1\""), Latin1},
        {"Latin1", ProductKeyWith("\"Encoding\"=\"Latin1\""), Latin1},
        {"LATIN1", ProductKeyWith("\"Encoding\"=\"LATIN1\""), Latin1},
        {"utf-8", ProductKeyWith("\"Encoding\"=\"utf-8\""), Auto},
        {"empty text", ProductKeyWith("\"Encoding\"=\"\""), Auto},
        {"latin1 with more after it", ProductKeyWith("\"Encoding\"=\"latin1x\""), Auto},
        {"dword", ProductKeyWith("\"Encoding\"=dword:00000001"), Auto},
        {"binary holding the bytes of latin1",
         ProductKeyWith("\"Encoding\"=hex:6c,61,74,69,6e,31,00"), Auto},
        {"value under the company key",
         kHeader + "[HKEY_CURRENT_USER\\Software\\Orvanta]\n\"Encoding\"=\"latin1\"\n\n" +
             kProductKey,
         Auto},
        {"key and value names in other letter case",
         kHeader + "[HKEY_CURRENT_USER\\SOFTWARE\\orvanta\\VARNOLET]\n\"ENCODING\"=\"latin1\"\n",
         Latin1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::HiveTestHome home;
        if (c.hive) {
            ASSERT_EQ(::mkdir(home.Folder().c_str(), 0700), 0);
            test::WriteFile(home.Hive(), *c.hive);
        }
        EXPECT_EQ(ReadTextEncodingSetting(), c.expected);
        // Reading never writes: no folder or hive appears, an existing hive keeps
        // its bytes and no lock file is left beside it.
        if (c.hive) {
            EXPECT_EQ(test::ReadFile(home.Hive()), *c.hive);
            EXPECT_EQ(test::ListFolder(home.Folder()), std::vector<std::string>{"user.reg"});
        } else {
            EXPECT_FALSE(test::Exists(home.Folder()));
        }
    }
}

} // namespace
} // namespace varnolet::settings
