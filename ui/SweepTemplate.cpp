/*
 * Describes the main window's controls as one constant table. Each entry gives the control's kind,
 * id, caption, position and size in dialog units, object name, and the SweepDialogControls member
 * that receives it. SweepTemplate hands the table out as a span, in the order the header calls the
 * tab order. A compile-time check requires that each entry's slot is empty for frames and labels
 * and otherwise points at a member of the control's own type, so a mismatch stops the build.
 */
#include "ui/SweepTemplate.h"

#include <algorithm>
#include <iterator>

namespace varnolet::ui {
namespace {

using K = ControlKind;
using C = SweepDialogControls;

// The visible height of a combo box's field; the template's 30 units include
// the dropped-down list.
constexpr int kComboField = 13;

// Frames and labels use IDC_NONE and an empty slot. Moving an entry changes the tab order, which
// is why grpList sits last. Captions follow the Qt mnemonic rule: "&Browse" marks B, and "&&nbsp;"
// shows a literal "&nbsp;". The rows fit inside their frames: cboOutput runs from x 57 to 191,
// Browse from 193 to 247, and X from 249 to 262, all within grpSweepOptions, which spans x 4 to
// 266.
constexpr ControlEntry kControls[] = {
    {K::GroupBox, IDC_NONE, "", 356, 40, 40, 214, "grpButtons", {}},
    {K::GroupBox, IDC_NONE, "Folder Options", 4, 254, 392, 52, "grpFolderOptions", {}},
    {K::Label, IDC_NONE, "Keywords --->", 9, 266, 53, 8, "lblKeywords", {}},
    {K::Label, IDC_NONE, "Extensions ->", 9, 279, 53, 8, "lblExtensions", {}},
    {K::GroupBox, IDC_NONE, "", 270, 0, 126, 40, "grpOptions", {}},
    {K::GroupBox, IDC_NONE, "Sweep Options", 4, 0, 262, 40, "grpSweepOptions", {}},
    {K::Label, IDC_NONE, "Output --->", 9, 11, 45, 8, "lblOutput", {}},
    {K::Label, IDC_NONE, "Template ->", 9, 25, 45, 8, "lblTemplate", {}},
    {K::ComboBox, IDC_OUTPUT, "", 57, 9, 134, kComboField, "cboOutput", &C::m_cboOutput},
    {K::PushButton, IDC_BROWSE_OUTPUT, "&Browse (F5)", 193, 9, 54, 13, "btnBrowseOutput",
     &C::m_btnBrowseOutput},
    {K::PushButton, IDC_CLEAR_OUTPUT, "X", 249, 9, 13, 13, "btnClearOutput", &C::m_btnClearOutput},
    {K::ComboBox, IDC_TEMPLATE, "", 57, 23, 134, kComboField, "cboTemplate", &C::m_cboTemplate},
    {K::PushButton, IDC_BROWSE_TEMPLATE, "B&rowse (F6)", 193, 23, 54, 13, "btnBrowseTemplate",
     &C::m_btnBrowseTemplate},
    {K::PushButton, IDC_CLEAR_TEMPLATE, "X", 249, 23, 13, 13, "btnClearTemplate",
     &C::m_btnClearTemplate},
    {K::CheckBox, IDC_SPACES, "Preserve &Spaces (&&nbsp;)", 276, 9, 108, 8, "chkSpaces",
     &C::m_chkSpaces},
    {K::CheckBox, IDC_NUMERIC, "Use &Numeric Values (&&#?;)", 276, 18, 113, 8, "chkNumeric",
     &C::m_chkNumeric},
    {K::CheckBox, IDC_PRE, "Preserve Layout with <&PRE>", 276, 27, 116, 8, "chkPre", &C::m_chkPre},
    {K::ListView, IDC_LIST_FILES, "", 8, 48, 339, 202, "lstFiles", &C::m_lstFiles},
    {K::ComboBox, IDC_KEYWORDS, "", 65, 263, 311, kComboField, "cboKeywords", &C::m_cboKeywords},
    {K::PushButton, IDC_CLEAR_KEYWORDS, "X", 378, 263, 13, 13, "btnClearKeywords",
     &C::m_btnClearKeywords},
    {K::ComboBox, IDC_EXTENSIONS, "", 65, 277, 311, kComboField, "cboExtensions",
     &C::m_cboExtensions},
    {K::PushButton, IDC_CLEAR_EXTENSIONS, "X", 378, 277, 13, 13, "btnClearExtensions",
     &C::m_btnClearExtensions},
    {K::CheckBox, IDC_LOCAL,
     "&Local sweep. Sweep only the files found in the selected folder and ignore all/any "
     "subfolders",
     11, 292, 384, 10, "chkLocal", &C::m_chkLocal},
    {K::IconButton, IDC_ADD_FILE, "", 360, 48, 32, 32, "btnAddFile", &C::m_btnAddFile},
    {K::IconButton, IDC_ADD_FOLDER, "", 360, 82, 32, 32, "btnAddFolder", &C::m_btnAddFolder},
    {K::IconButton, IDC_REMOVE_ITEM, "1", 360, 116, 32, 32, "btnRemoveItem", &C::m_btnRemoveItem},
    {K::IconButton, IDC_REMOVE_ALL, "", 360, 150, 32, 32, "btnRemoveAll", &C::m_btnRemoveAll},
    {K::IconButton, IDC_SWEEP, "", 360, 184, 32, 32, "btnSweep", &C::m_btnSweep},
    {K::IconButton, IDC_EXIT, "", 360, 218, 32, 32, "btnExit", &C::m_btnExit},
    {K::GroupBox, IDC_NONE, "", 4, 40, 348, 214, "grpList", {}},
};

// A control whose slot does not hold its own type would stay unbound.
constexpr bool SlotFitsKind(const ControlEntry& entry) {
    // Every ControlKind has a case. IconButton shares PushButton's QPushButton slot type.
    switch (entry.kind) {
    case K::GroupBox:
    case K::Label:
        return std::holds_alternative<std::monostate>(entry.slot);
    case K::ComboBox:
        return std::holds_alternative<QComboBox * C::*>(entry.slot);
    case K::PushButton:
    case K::IconButton:
        return std::holds_alternative<QPushButton * C::*>(entry.slot);
    case K::CheckBox:
        return std::holds_alternative<QCheckBox * C::*>(entry.slot);
    case K::ListView:
        return std::holds_alternative<FileListView * C::*>(entry.slot);
    }
    // Reached only for a value outside the enum, which then fails the static_assert.
    return false;
}

// std::all_of is constexpr in C++20, so the whole table is checked while compiling. An entry such
// as K::CheckBox with &C::m_btnSweep will not compile.
static_assert(std::all_of(std::begin(kControls), std::end(kControls), SlotFitsKind));

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ControlEntry> SweepTemplate() {
    return kControls;
}

} // namespace varnolet::ui
