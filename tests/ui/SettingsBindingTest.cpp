/*
 * Tests how the main window's four combo-box histories and four check boxes are saved to and
 * loaded from the settings registry. Each test points XDG_CONFIG_HOME at a fresh temporary folder,
 * so the settings start empty and the stored file can be found. A Window builds one run's
 * controls: LoadSettings fills them, SaveSettings stores them, and a second Window acts as a
 * restart. Other cases write raw values first, to check how loading cleans them and how empty
 * entries survive a load and a save.
 */
#include "ui/SettingsBinding.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/qt/DisplayText.h"
#include "settings/Registry.h"
#include "settings/SettingsKeys.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/QtTestSupport.h"
#include "ui/ComboHistory.h"

namespace varnolet::ui {
namespace {

using Entries = std::vector<std::string>;

// The controls of one run of the window.
struct Window {
    // The parent of all eight controls.
    QWidget owner;
    QComboBox output{&owner}, templ{&owner}, keywords{&owner}, extensions{&owner};
    QCheckBox spaces{&owner}, numeric{&owner}, pre{&owner}, local{&owner};

    // The combos are made editable, because their edit text is read and set; the boxes start
    // unchecked.
    Window() {
        for (QComboBox* combo : {&output, &templ, &keywords, &extensions}) {
            combo->setEditable(true);
        }
    }
    // Aggregate order must match SettingsControls: the four combos, then the four boxes.
    SettingsControls Controls() {
        return {&output, &templ, &keywords, &extensions, &spaces, &numeric, &pre, &local};
    }
};

// Converts each item's display text back to stored bytes, so non-ASCII entries compare byte for
// byte.
Entries EntriesOf(const QComboBox& combo) {
    Entries entries;
    for (int i = 0; i < combo.count(); ++i) {
        entries.push_back(platform::FromDisplay(combo.itemText(i)));
    }
    return entries;
}

void Fill(QComboBox& combo, const Entries& entries) {
    for (const std::string& entry : entries) {
        combo.addItem(platform::ToDisplay(entry));
    }
}

class SettingsBindingTest : public ::testing::Test {
protected:
    // Set in the body, after m_config is built, so the path is valid; the last argument overwrites
    // any earlier value.
    SettingsBindingTest() { ::setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1); }

    QApplication& m_app = test::EnsureApplication();
    // Built after m_app, by declaration order.
    test::TempDir m_config; // a fresh hive for every test
};

TEST_F(SettingsBindingTest, FirstRunLeavesEverythingEmptyAndOff) {
    Window window;
    // With nothing stored, the combos stay empty and every box stays off.
    LoadSettings(window.Controls());
    for (QComboBox* combo : {&window.output, &window.templ, &window.keywords, &window.extensions}) {
        EXPECT_EQ(combo->count(), 0);
        EXPECT_EQ(combo->currentText(), "");
    }
    for (QCheckBox* box : {&window.spaces, &window.numeric, &window.pre, &window.local}) {
        EXPECT_FALSE(box->isChecked());
    }
}

TEST_F(SettingsBindingTest, RestartShowsHistoriesAndBoxesAsTheyWere) {
    const Entries outputs = {"/web/", "/home/ann/out/", "/caf\xc3\xa9/"};
    {
        Window first;
        Fill(first.output, outputs);
        Fill(first.templ, {"/t/page.html"});
        Fill(first.keywords, {"Alpha, beta", "gamma"});
        Fill(first.extensions, {"-?, .htm, txt"});
        // This typed text is not in the history; after the reload the field shows the top entry,
        // not this text.
        first.output.setEditText("/typed/but/never/used/");
        first.spaces.setChecked(true);
        first.pre.setChecked(true);
        SaveSettings(first.Controls());
    }
    // The settings land under varnolet/user.reg in the folder set by the fixture.
    EXPECT_TRUE(test::Exists(m_config / "varnolet/user.reg"));

    Window second;
    LoadSettings(second.Controls());
    EXPECT_EQ(EntriesOf(second.output), outputs);
    EXPECT_EQ(second.output.currentText(), "/web/"); // the top entry is the field's text
    EXPECT_EQ(EntriesOf(second.templ), Entries{"/t/page.html"});
    EXPECT_EQ(EntriesOf(second.keywords), (Entries{"Alpha, beta", "gamma"}));
    EXPECT_EQ(EntriesOf(second.extensions), Entries{"-?, .htm, txt"});
    EXPECT_TRUE(second.spaces.isChecked());
    EXPECT_FALSE(second.numeric.isChecked());
    EXPECT_TRUE(second.pre.isChecked());
    EXPECT_FALSE(second.local.isChecked());
}

TEST_F(SettingsBindingTest, StoredValuesAreCleanedWhenLoaded) {
    // Values are written straight into the product key, without SaveSettings, so loading must cope
    // with any shape they have.
    ASSERT_EQ(settings::RegCreateKeyPath(settings::HKEY_CURRENT_USER, settings::g_strProductKey),
              settings::ERROR_SUCCESS);
    const auto put = [](const char* name, const char* text) {
        ASSERT_EQ(settings::RegWriteString(settings::HKEY_CURRENT_USER, settings::g_strProductKey,
                                           name, text),
                  settings::ERROR_SUCCESS);
    };
    const auto putNumber = [](const char* name, std::uint32_t n) {
        ASSERT_EQ(settings::RegWriteNumber(settings::HKEY_CURRENT_USER, settings::g_strProductKey,
                                           name, n),
                  settings::ERROR_SUCCESS);
    };
    put(settings::g_szCboOutput, "C:\\Web|c:\\web|D:\\Out"); // case twins, no final "|"
    putNumber(settings::g_szCboTemplate, 7);                 // not a string: missing
    // Expected after loading: "Alpha, alpha, beta", with the empty item dropped, the blank
    // trimmed, the exact repeat "beta" kept once, and both case twins kept in sorted order.
    // "c:\temp" is expected back as "c  temp".
    put(settings::g_szCboKeywords, "beta, Alpha,,alpha , beta|c:\\temp|");
    // The first entry is expected as "-?, .htm, txt": TXT and txt merge in lower case and "*.doc"
    // is dropped. The second entry cleans to the same text and merges with it.
    put(settings::g_szCboExtensions, "TXT, .htm, -?, *.doc, txt|txt,.HTM,-?||-?x|");
    put(settings::g_szChkSpaces, "1"); // not a number: missing
    putNumber(settings::g_szChkNumeric, 1);
    putNumber(settings::g_szChkPre, 0);
    putNumber(settings::g_szChkLocal, 1);

    Window window;
    // The box is already off, so the check below shows that the string "1" did not switch it on.
    window.spaces.setChecked(false);
    LoadSettings(window.Controls());

    EXPECT_EQ(EntriesOf(window.output), (Entries{"C:\\Web", "D:\\Out"}));
    EXPECT_EQ(window.output.currentText(), "C:\\Web");
    EXPECT_EQ(window.templ.count(), 0);
    EXPECT_EQ(window.templ.currentText(), "");
    EXPECT_EQ(EntriesOf(window.keywords), (Entries{"Alpha, alpha, beta", "c  temp"}));
    // The stored empty entry stays, and "-?x", empty once cleaned, joins it.
    EXPECT_EQ(EntriesOf(window.extensions), (Entries{"-?, .htm, txt", ""}));
    EXPECT_FALSE(window.spaces.isChecked());
    // Only numbers count: 1 turns a box on and 0 leaves it off.
    EXPECT_TRUE(window.numeric.isChecked());
    EXPECT_FALSE(window.pre.isChecked());
    EXPECT_TRUE(window.local.isChecked());
}

TEST_F(SettingsBindingTest, EmptyEntriesSurviveLoadAndSave) {
    struct Case {
        const char* name;
        const char* stored;
        Entries loaded;
        const char* saved;
    };
    // Each entry ends with "|", so a saved list always ends with one; repeated empty entries load
    // as one, like repeated texts.
    const Case cases[] = {
        {"an empty entry between two", "t1||t2|", {"t1", "", "t2"}, "t1||t2|"},
        {"an empty first entry", "|t1|", {"", "t1"}, "|t1|"},
        {"empty entries are one, like equal texts", "a||b||", {"a", "", "b"}, "a||b|"},
    };
    ASSERT_EQ(settings::RegCreateKeyPath(settings::HKEY_CURRENT_USER, settings::g_strProductKey),
              settings::ERROR_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(settings::RegWriteString(settings::HKEY_CURRENT_USER, settings::g_strProductKey,
                                           settings::g_szCboOutput, c.stored),
                  settings::ERROR_SUCCESS);
        Window window;
        LoadSettings(window.Controls());
        EXPECT_EQ(EntriesOf(window.output), c.loaded);
        // A new empty text still never enters a history.
        AddComboHistory(&window.output, "", 0);
        AddComboHistory(&window.templ, "", 0);
        EXPECT_EQ(EntriesOf(window.output), c.loaded);
        EXPECT_EQ(window.templ.count(), 0);
        SaveSettings(window.Controls());
        std::string saved;
        // The raw stored string is read back, to check the exact form SaveSettings wrote.
        ASSERT_EQ(settings::RegReadString(settings::HKEY_CURRENT_USER, settings::g_strProductKey,
                                          settings::g_szCboOutput, saved),
                  settings::ERROR_SUCCESS);
        EXPECT_EQ(saved, c.saved);
    }
}

} // namespace
} // namespace varnolet::ui
