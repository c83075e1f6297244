/*
 * Tests the registry calls against a hive kept as text in .reg format. A call on
 * HKEY_LOCAL_MACHINE is refused, and a call on a missing key fails while leaving its output alone
 * unless a fallback is given. Key and value names match without regard to letter case but keep the
 * case they were first written in, and a value's stored type decides what a read returns. A key is
 * removed only when it has no subkeys, and names are listed in byte order. The fixture creates the
 * product key before each test, and WriteProductKey can replace the whole hive with hand-written
 * lines.
 */
#include "settings/Registry.h"

#include "settings/SettingsKeys.h"
#include "tests/hive/HiveTestHome.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace varnolet::settings {
namespace {

// The product key, written with backslashes as on Windows.
constexpr std::string_view kKey = "Software\\Orvanta\\Varnolet";
// The line every .reg hive begins with, ended with CRLF.
const std::string kHeader = "Windows Registry Editor Version 5.00\r\n";

class RegistryTest : public ::testing::Test {
protected:
    // m_home is a member, so it is built before SetUp runs and the key goes into the hive of this
    // test's home.
    void SetUp() override { ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS); }

    /// Replaces the hive with a hand-written product key holding these value lines.
    void WriteProductKey(const std::string& lines) {
        // The whole hive is overwritten, so the key created in SetUp is replaced by these lines.
        test::WriteFile(m_home.Hive(),
                        kHeader + "[HKEY_CURRENT_USER\\Software\\Orvanta\\Varnolet]\r\n" + lines);
    }

    test::HiveTestHome m_home;
};

// Every call on HKEY_LOCAL_MACHINE answers ERROR_ACCESS_DENIED, and the outputs keep the values
// they had before.
TEST_F(RegistryTest, MachineHiveAnswersAccessDenied) {
    std::string text = "kept";
    std::uint32_t number = 7;
    RegType type = 0;
    std::uint32_t size = 0;
    RegNameSet names;
    const RegRoot lm = HKEY_LOCAL_MACHINE;
    EXPECT_EQ(RegCreateKeyPath(lm, g_strCompanyKey), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegReadString(lm, kKey, "a", text), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegReadNumber(lm, kKey, "a", number), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegWriteString(lm, kKey, "a", "b"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegWriteNumber(lm, kKey, "a", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValueInfo(lm, kKey, "a", type, size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegRemoveValue(lm, kKey, "a"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegRemoveKey(lm, kKey), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegTestKey(lm, kKey, KEY_READ), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegListValueNames(lm, kKey, names), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegListSubkeyNames(lm, kKey, names), ERROR_ACCESS_DENIED);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 7u);
}

TEST_F(RegistryTest, MissingKeyFailsEveryOperationButCreate) {
    const std::string_view missing = "Software\\Nobody";
    std::string text = "kept";
    const std::string fallback = "fallback";
    std::uint32_t number = 7;
    const std::uint32_t fallbackNumber = 9;
    RegType type = 0;
    std::uint32_t size = 0;
    RegNameSet names;
    std::string name;
    const RegRoot cu = HKEY_CURRENT_USER;
    // Without a fallback the output is left as it was. With one, the output takes the fallback
    // even though the call fails.
    EXPECT_EQ(RegReadString(cu, missing, "a", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(RegReadString(cu, missing, "a", text, &fallback), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(text, "fallback");
    EXPECT_EQ(RegReadNumber(cu, missing, "a", number), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(RegReadNumber(cu, missing, "a", number, &fallbackNumber), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(number, 9u);
    EXPECT_EQ(RegWriteString(cu, missing, "a", "b"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegWriteNumber(cu, missing, "a", 1), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueInfo(cu, missing, "a", type, size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegRemoveValue(cu, missing, "a"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegRemoveKey(cu, missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegTestKey(cu, missing, KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegListValueNames(cu, missing, names), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegListSubkeyNames(cu, missing, names), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegEnumValueName(cu, missing, 0, name), ERROR_FILE_NOT_FOUND);
    // Writing into a missing key must not create it.
    EXPECT_EQ(RegTestKey(cu, missing, KEY_READ), ERROR_FILE_NOT_FOUND);
}

// "a\\b\\c" names the keys that "A\\B\\C" created, so the second call opens them. The listing
// still shows "B", in the case of the first creation.
TEST_F(RegistryTest, CreateMakesEveryKeyOnThePathAndReportsWhatItDid) {
    RegDisposition disposition = 0;
    EXPECT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, "A\\B\\C", KEY_ALL_ACCESS, nullptr, 0, nullptr,
                               &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, "a\\b\\c", KEY_ALL_ACCESS, nullptr, 0, nullptr,
                               &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegTestKey(HKEY_CURRENT_USER, "A\\B", KEY_READ), ERROR_SUCCESS);
    RegNameSet names;
    EXPECT_EQ(RegListSubkeyNames(HKEY_CURRENT_USER, "a", names), ERROR_SUCCESS);
    EXPECT_EQ(names, RegNameSet{"B"});
    // A doubled backslash makes an empty path segment, and a NUL inside the path is refused the
    // same way.
    EXPECT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, "A\\\\B"), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, std::string_view("A\0B", 3)), ERROR_BAD_PATHNAME);
    // A NUL inside a value name is ERROR_INVALID_PARAMETER rather than a path error.
    EXPECT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, std::string_view("a\0b", 3), "x"),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, "V", KEY_ALL_ACCESS, nullptr, 1),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegTestKey(HKEY_CURRENT_USER, "V", KEY_READ), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ReadStringFollowsTheStoredBytesAndType) {
    // In C++ source each backslash is doubled once more, so the .reg line holds C:\\Web| and the
    // value is C:\Web|.
    WriteProductKey("\"plain\"=\"C:\\\\Web|\"\r\n"
                    "\"empty\"=hex(1):\r\n"
                    "\"bare\"=hex(1):61,62\r\n"
                    "\"inner\"=hex(1):61,00,62,00\r\n"
                    "\"expand\"=hex(2):25,48,4f,4d,45,25,00\r\n"
                    "\"number\"=dword:00000001\r\n"
                    "\"binary\"=hex:61,00\r\n");
    const std::string fallback = "fallback";
    // What the stored type gives: "bare" has no terminating NUL and still reads as "ab", and
    // "inner" stops at its first NUL. An expand-string comes back unexpanded. A stored empty
    // string wins over the fallback. A DWORD or binary value returns success but leaves text
    // alone, or sets it to the fallback when one is given.
    const struct {
        const char* name;
        const std::string* fallback;
        RegStatus status;
        std::string text;
    } cases[] = {
        {"plain", nullptr, ERROR_SUCCESS, "C:\\Web|"},
        {"empty", &fallback, ERROR_SUCCESS, ""},
        {"bare", nullptr, ERROR_SUCCESS, "ab"},
        {"inner", nullptr, ERROR_SUCCESS, "a"},
        {"expand", nullptr, ERROR_SUCCESS, "%HOME%"},
        {"number", nullptr, ERROR_SUCCESS, "unchanged"},
        {"number", &fallback, ERROR_SUCCESS, "fallback"},
        {"binary", nullptr, ERROR_SUCCESS, "unchanged"},
        {"missing", nullptr, ERROR_FILE_NOT_FOUND, "unchanged"},
        {"missing", &fallback, ERROR_FILE_NOT_FOUND, "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fallback ? " with a default" : ""));
        std::string text = "unchanged";
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, c.name, text, c.fallback), c.status);
        EXPECT_EQ(text, c.text);
    }
}

// A hex(4) value is taken as a DWORD whatever its length. The two bytes 02,01 read little-endian
// give 0x0102. Five bytes give ERROR_MORE_DATA, and number takes the fallback 42. A string value
// returns success and leaves number at 7, or at the fallback when one is given.
TEST_F(RegistryTest, ReadNumberTakesOnlyDwordValues) {
    WriteProductKey("\"one\"=dword:00000001\r\n"
                    "\"max\"=dword:ffffffff\r\n"
                    "\"short\"=hex(4):02,01\r\n"
                    "\"long\"=hex(4):01,00,00,00,00\r\n"
                    "\"text\"=\"1\"\r\n");
    const std::uint32_t fallback = 42;
    const struct {
        const char* name;
        const std::uint32_t* fallback;
        RegStatus status;
        std::uint32_t number;
    } cases[] = {
        {"one", nullptr, ERROR_SUCCESS, 1},
        {"max", nullptr, ERROR_SUCCESS, 0xFFFFFFFF},
        {"short", nullptr, ERROR_SUCCESS, 0x0102},
        {"long", &fallback, ERROR_MORE_DATA, 42},
        {"text", nullptr, ERROR_SUCCESS, 7},
        {"text", &fallback, ERROR_SUCCESS, 42},
        {"missing", nullptr, ERROR_FILE_NOT_FOUND, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fallback ? " with a default" : ""));
        std::uint32_t number = 7;
        EXPECT_EQ(RegReadNumber(HKEY_CURRENT_USER, kKey, c.name, number, c.fallback), c.status);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(RegistryTest, WrittenValuesReadBackExactly) {
    std::string allBytes;
    // Bytes 1 to 255 only: NUL is left out, since a stored string stops at its first NUL.
    for (int b = 1; b <= 255; ++b) {
        allBytes += static_cast<char>(b);
    }
    // The texts cover empty, history-style, every byte, and 1 << 20 bytes (1 MiB).
    const std::string texts[] = {"", "C:\\Web|D:\\Out|", allBytes, std::string(1 << 20, 'q')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        // Names: every byte, the empty (default) name, a plain one.
        for (const std::string& name : {allBytes, std::string(), std::string("cboOutput")}) {
            ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, name, text), ERROR_SUCCESS);
            std::string back;
            EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, name, back), ERROR_SUCCESS);
            EXPECT_EQ(back, text);
            RegType type = 0;
            std::uint32_t size = 0;
            EXPECT_EQ(RegQueryValueInfo(HKEY_CURRENT_USER, kKey, name, type, size), ERROR_SUCCESS);
            EXPECT_EQ(type, REG_SZ);
            // The size reported counts the terminating NUL, so "" has size 1.
            EXPECT_EQ(size, text.size() + 1);
        }
    }
    for (const std::uint32_t number : {0u, 1u, 0x80000000u, 0xFFFFFFFFu}) {
        ASSERT_EQ(RegWriteNumber(HKEY_CURRENT_USER, kKey, "chkPre", number), ERROR_SUCCESS);
        std::uint32_t back = 7;
        EXPECT_EQ(RegReadNumber(HKEY_CURRENT_USER, kKey, "chkPre", back), ERROR_SUCCESS);
        EXPECT_EQ(back, number);
    }
    // Replacing a value with one of another type is a plain replacement.
    ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, "CHKPRE", "now text"), ERROR_SUCCESS);
    std::string text;
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, "chkpre", text), ERROR_SUCCESS);
    EXPECT_EQ(text, "now text");
}

TEST_F(RegistryTest, RemovesValuesAndLeafKeys) {
    ASSERT_EQ(RegWriteNumber(HKEY_CURRENT_USER, kKey, "chkLocal", 1), ERROR_SUCCESS);
    // Removal matches the name without regard to case, and removing the same value again gives
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegRemoveValue(HKEY_CURRENT_USER, kKey, "CHKLOCAL"), ERROR_SUCCESS);
    EXPECT_EQ(RegRemoveValue(HKEY_CURRENT_USER, kKey, "chkLocal"), ERROR_FILE_NOT_FOUND);
    std::uint32_t number = 0;
    EXPECT_EQ(RegReadNumber(HKEY_CURRENT_USER, kKey, "chkLocal", number), ERROR_FILE_NOT_FOUND);

    // A key with subkeys stays, as on Windows; its leaf goes, with its values.
    EXPECT_EQ(RegRemoveKey(HKEY_CURRENT_USER, g_strCompanyKey), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegTestKey(HKEY_CURRENT_USER, kKey, KEY_READ), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteNumber(HKEY_CURRENT_USER, kKey, "chkLocal", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegRemoveKey(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
    EXPECT_EQ(RegTestKey(HKEY_CURRENT_USER, kKey, KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegTestKey(HKEY_CURRENT_USER, g_strCompanyKey, KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(RegRemoveKey(HKEY_CURRENT_USER, kKey), ERROR_FILE_NOT_FOUND);
    // An empty path names the root, and the root cannot be removed.
    EXPECT_EQ(RegRemoveKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, ListsNamesInByteOrderOnceEach) {
    RegNameSet names{"kept"};
    EXPECT_EQ(RegListValueNames(HKEY_CURRENT_USER, kKey, names), ERROR_SUCCESS);
    EXPECT_EQ(names, RegNameSet{"kept"});

    for (const char* name : {"b", "a", "B", "\xE9", "Z"}) {
        ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, name, "x"), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegWriteNumber(HKEY_CURRENT_USER, kKey, "n", 1), ERROR_SUCCESS);
    names.clear();
    EXPECT_EQ(RegListValueNames(HKEY_CURRENT_USER, kKey, names), ERROR_SUCCESS);
    // "B" names the value "b" already holds; 0xE9 sorts after every ASCII byte.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Z", "a", "b", "n", "\xE9"}));
    names.clear();
    const RegType dword = REG_DWORD;
    // With a type filter only REG_DWORD names are listed, which here is just "n".
    EXPECT_EQ(RegListValueNames(HKEY_CURRENT_USER, kKey, names, &dword), ERROR_SUCCESS);
    EXPECT_EQ(names, RegNameSet{"n"});

    std::string name;
    RegType type = 0;
    std::uint32_t count = 0;
    // Indexes 0 to 4 succeed, and the first index past the last value stops the loop at 5.
    while (RegEnumValueName(HKEY_CURRENT_USER, kKey, count, name, &type) == ERROR_SUCCESS) {
        ++count;
    }
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(RegEnumValueName(HKEY_CURRENT_USER, kKey, 99, name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumSubkeyName(HKEY_CURRENT_USER, kKey, 0, name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumSubkeyName(HKEY_CURRENT_USER, g_strCompanyKey, 0, name), ERROR_SUCCESS);
    // The subkey name comes back in the case it was created in.
    EXPECT_EQ(name, "Varnolet");
}

// A key with very many values lists them all in one pass over the hive.
TEST_F(RegistryTest, ListsAHundredThousandValues) {
    // 100000 lines make a hive text of a few megabytes. "v99999" is the last name written.
    constexpr int kCount = 100000;
    std::string lines;
    for (int i = 0; i < kCount; ++i) {
        lines += "\"v" + std::to_string(i) + "\"=dword:00000001\r\n";
    }
    WriteProductKey(lines);
    RegNameSet names;
    const RegType dword = REG_DWORD;
    EXPECT_EQ(RegListValueNames(HKEY_CURRENT_USER, kKey, names, &dword), ERROR_SUCCESS);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kCount));
    EXPECT_TRUE(names.contains("v99999"));
}

// Runs without the fixture, so the hive starts empty. The product key header must appear with CRLF
// line ends, and the new key holds no values.
TEST(EnsureSettingsKeys, CreatesBothKeysOnAFirstRun) {
    test::HiveTestHome home;
    EnsureSettingsKeys();
    EXPECT_EQ(RegTestKey(HKEY_CURRENT_USER, g_strCompanyKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(RegTestKey(HKEY_CURRENT_USER, g_strProductKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
    const std::string text = test::ReadFile(home.Hive());
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Orvanta\\Varnolet]\r\n"), std::string::npos);
    RegNameSet values;
    EXPECT_EQ(RegListValueNames(HKEY_CURRENT_USER, g_strProductKey, values), ERROR_SUCCESS);
    EXPECT_TRUE(values.empty());
}

} // namespace
} // namespace varnolet::settings
