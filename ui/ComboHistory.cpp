/*
 * Keeps the drop-down histories of the main window's combo boxes. Text passes in and out as bytes
 * through the display conversion, lookups compare with A to Z folded, and a text already present
 * is selected in place rather than entered twice.
 */
#include "ui/ComboHistory.h"

#include "base/StringUtils.h"
#include "platform/qt/DisplayText.h"

#include <QComboBox>
#include <QLineEdit>

namespace varnolet::ui {

std::string ComboText(const QComboBox* combo) {
    return platform::FromDisplay(combo->currentText());
}

int FindComboEntry(const QComboBox* combo, const std::string& text) {
    const std::string wanted = base::StrLower(text);
    for (int i = 0; i < combo->count(); ++i) {
        if (base::StrLower(platform::FromDisplay(combo->itemText(i))) == wanted) {
            return i;
        }
    }
    return -1;
}

void AddComboHistory(QComboBox* combo, const std::string& text, int position) {
    // A blank row in a drop-down list is noise: an empty text never enters a history.
    if (text.empty()) {
        return;
    }
    if (const int found = FindComboEntry(combo, text); found >= 0) {
        combo->setCurrentIndex(found);
        combo->setEditText(combo->itemText(found));
        return;
    }
    // An out-of-range position appends. With 3 entries, position 7 or -1 both become 3.
    if (position < 0 || position > combo->count()) {
        position = combo->count();
    }
    combo->insertItem(position, platform::ToDisplay(text));
    combo->setCurrentIndex(position);
    combo->setEditText(combo->itemText(position));
}

void AddFieldToHistory(QComboBox* combo, int position) {
    AddComboHistory(combo, ComboText(combo), position);
}

} // namespace varnolet::ui
