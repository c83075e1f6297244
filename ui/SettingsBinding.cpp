/*
 * Moves the main window's four combo histories and four check boxes to and from the settings store
 * under the product key. Loading takes a value only when its stored type fits and splits history
 * text into entries. It cleans keyword and extension entries the way the fields are cleaned on
 * losing focus, then shows the first entry. Saving joins every current entry back into one text
 * and writes each box as 1 or 0. Both directions make sure the settings keys exist first.
 */
#include "ui/SettingsBinding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>

#include "discovery/FilterText.h"
#include "base/StringUtils.h"
#include "platform/qt/DisplayText.h"
#include "settings/HistoryText.h"
#include "settings/Registry.h"
#include "settings/SettingsKeys.h"
#include "ui/ComboHistory.h"

namespace varnolet::ui {
namespace {

using EntryCleanUp = std::function<std::string(const std::string&)>;

// A value of another type than expected is taken as missing: the reads would
// report success without delivering anything.
std::optional<std::string> ReadHistory(const char* name) {
    settings::RegType type = settings::REG_NONE;
    std::uint32_t size = 0;
    // Plain and expandable string types both count as a history.
    if (settings::RegQueryValueInfo(settings::HKEY_CURRENT_USER, settings::g_strProductKey, name,
                                    type, size) != settings::ERROR_SUCCESS ||
        (type != settings::REG_SZ && type != settings::REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::string text;
    if (settings::RegReadString(settings::HKEY_CURRENT_USER, settings::g_strProductKey, name,
                                text) != settings::ERROR_SUCCESS) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::uint32_t> ReadBoxState(const char* name) {
    settings::RegType type = settings::REG_NONE;
    std::uint32_t size = 0;
    // Only a 32-bit number is taken as a box state; any other type leaves the box as it is.
    if (settings::RegQueryValueInfo(settings::HKEY_CURRENT_USER, settings::g_strProductKey, name,
                                    type, size) != settings::ERROR_SUCCESS ||
        type != settings::REG_DWORD) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    if (settings::RegReadNumber(settings::HKEY_CURRENT_USER, settings::g_strProductKey, name,
                                number) != settings::ERROR_SUCCESS) {
        return std::nullopt;
    }
    return number;
}

// Each stored entry enters like a value the user used: case-insensitive
// duplicates collapse into the first. An empty entry is kept too, once, so
// the list is saved back as it was read; only a new text that is empty never
// enters a history (AddComboHistory).
void AppendStoredEntry(QComboBox* combo, const std::string& entry) {
    if (!entry.empty()) {
        AddComboHistory(combo, entry, combo->count());
    } else if (FindComboEntry(combo, entry) < 0) {
        // Added directly because AddComboHistory drops empty text; the lookup keeps it to a single
        // blank row.
        combo->addItem(QString());
    }
}

void FillCleanedHistory(const std::string& text, QComboBox* combo, const EntryCleanUp& cleanUp) {
    if (!combo) {
        return;
    }
    for (const std::string& stored : settings::SplitHistoryText(text)) {
        // Cleaning happens before the duplicate test, so stored entries that clean to the same
        // text collapse into one.
        AppendStoredEntry(combo, cleanUp ? cleanUp(stored) : stored);
    }
    // The first entry becomes the field's text; a history that adds nothing leaves the field as it
    // was.
    if (combo->count() > 0) {
        combo->setCurrentIndex(0);
        combo->setEditText(combo->itemText(0));
    }
}

void FillHistory(const std::string& text, QComboBox* combo) {
    FillCleanedHistory(text, combo, {});
}

void FillKeywordsHistory(const std::string& text, QComboBox* combo) {
    // Invalid characters become spaces before the keywords are normalized, the same steps
    // OnKillfocusKeywords applies.
    FillCleanedHistory(text, combo, [](const std::string& entry) {
        return discovery::NormalizeKeywords(
            discovery::ReplaceChars(entry, ' ', base::szInvalidChars));
    });
}

void FillExtensionsHistory(const std::string& text, QComboBox* combo) {
    FillCleanedHistory(text, combo, [](const std::string& entry) {
        return discovery::NormalizeExtensions(entry);
    });
}

// A missing or mistyped value leaves the combo box untouched, keeping its current items and text.
void LoadHistory(const char* name, QComboBox* combo, void (*fill)(const std::string&, QComboBox*)) {
    if (const auto text = ReadHistory(name)) {
        fill(*text, combo);
    }
}

void LoadBox(const char* name, QAbstractButton* box) {
    if (const auto state = ReadBoxState(name); state && box) {
        // Any non-zero number counts as checked.
        box->setChecked(*state != 0);
    }
}

std::string HistoryTextOf(const QComboBox* combo) {
    std::vector<std::string> entries;
    // A null combo box saves the history text of no entries.
    if (combo) {
        for (int i = 0; i < combo->count(); ++i) {
            // Only the items are saved, not the edit text: typed text that never entered the
            // history is not kept.
            entries.push_back(platform::FromDisplay(combo->itemText(i)));
        }
    }
    return settings::GetHistoryText(entries);
}

void SaveHistory(const char* name, const QComboBox* combo) {
    settings::RegWriteString(settings::HKEY_CURRENT_USER, settings::g_strProductKey, name,
                             HistoryTextOf(combo));
}

void SaveBox(const char* name, const QAbstractButton* box) {
    settings::RegWriteNumber(settings::HKEY_CURRENT_USER, settings::g_strProductKey, name,
                             box && box->isChecked() ? 1 : 0);
}

} // namespace

void LoadSettings(const SettingsControls& controls) {
    settings::EnsureSettingsKeys();
    // Output and template entries are taken as stored; only keywords and extensions are cleaned.
    LoadHistory(settings::g_szCboOutput, controls.cboOutput, FillHistory);
    LoadHistory(settings::g_szCboTemplate, controls.cboTemplate, FillHistory);
    LoadHistory(settings::g_szCboKeywords, controls.cboKeywords, FillKeywordsHistory);
    LoadHistory(settings::g_szCboExtensions, controls.cboExtensions, FillExtensionsHistory);
    LoadBox(settings::g_szChkSpaces, controls.chkSpaces);
    LoadBox(settings::g_szChkNumeric, controls.chkNumeric);
    LoadBox(settings::g_szChkPre, controls.chkPre);
    LoadBox(settings::g_szChkLocal, controls.chkLocal);
}

void SaveSettings(const SettingsControls& controls) {
    // Every write is tried even when one fails: a lost value costs only itself.
    settings::EnsureSettingsKeys();
    SaveHistory(settings::g_szCboOutput, controls.cboOutput);
    SaveHistory(settings::g_szCboTemplate, controls.cboTemplate);
    SaveHistory(settings::g_szCboKeywords, controls.cboKeywords);
    SaveHistory(settings::g_szCboExtensions, controls.cboExtensions);
    SaveBox(settings::g_szChkSpaces, controls.chkSpaces);
    SaveBox(settings::g_szChkNumeric, controls.chkNumeric);
    SaveBox(settings::g_szChkPre, controls.chkPre);
    SaveBox(settings::g_szChkLocal, controls.chkLocal);
}

} // namespace varnolet::ui
