#pragma once

class QCheckBox;
class QComboBox;
class QPushButton;

namespace varnolet::ui {

class FileListView;

/// The main window's controls, each kept as the template creates it (see the
/// slots of SweepTemplate), so a new control is added in one place.
struct SweepDialogControls {
    FileListView* m_lstFiles = nullptr;
    QComboBox* m_cboOutput = nullptr;
    QComboBox* m_cboTemplate = nullptr;
    QComboBox* m_cboKeywords = nullptr;
    QComboBox* m_cboExtensions = nullptr;
    QCheckBox* m_chkSpaces = nullptr;
    QCheckBox* m_chkNumeric = nullptr;
    QCheckBox* m_chkPre = nullptr;
    QCheckBox* m_chkLocal = nullptr;
    QPushButton* m_btnBrowseOutput = nullptr;
    QPushButton* m_btnBrowseTemplate = nullptr;
    QPushButton* m_btnAddFile = nullptr;
    QPushButton* m_btnAddFolder = nullptr;
    QPushButton* m_btnRemoveItem = nullptr;
    QPushButton* m_btnRemoveAll = nullptr;
    QPushButton* m_btnSweep = nullptr;
    QPushButton* m_btnExit = nullptr;
    QPushButton* m_btnClearOutput = nullptr;
    QPushButton* m_btnClearTemplate = nullptr;
    QPushButton* m_btnClearKeywords = nullptr;
    QPushButton* m_btnClearExtensions = nullptr;
};

} // namespace varnolet::ui
