// The main window's commands: adding files and folders, the list commands,
// the fields, and the commands other parts of the program supply.
#include "ui/CSweepDialog.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include "convert/SweepMessages.h"
#include "discovery/CFileFinder.h"
#include "discovery/FilterText.h"
#include "discovery/FoundFiles.h"
#include "discovery/PathUtils.h"
#include "base/StringUtils.h"
#include "platform/MessageBeep.h"
#include "platform/qt/DisplayText.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Shell.h"
#include "platform/qt/UriList.h"
#include "platform/qt/WaitCursor.h"
#include "ui/CFolderDialog.h"
#include "ui/ComboHistory.h"
#include "ui/FileListModel.h"
#include "ui/FileListView.h"
#include "ui/FolderSearch.h"
#include "ui/HelpCommands.h"
#include "ui/SweepCommand.h"

namespace varnolet::ui {
namespace {

constexpr char kInvalidFilters[] = "The Keywords/Extensions fields contain invalid characters.";
constexpr char kRemoveAllQuestion[] = "Remove all items?";

/// The folder path as the commands pass it on: ending in the separator.
std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != base::kPathSeparator) {
        folder += base::kPathSeparator;
    }
    return folder;
}

// Marks the window busy while a command that runs an event loop of its own is
// under way, so that nothing else starts meanwhile.
class BusyScope final {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

void ClearField(QComboBox* combo) {
    combo->clear();
    combo->clearEditText();
}

/// Asks the folder picker the way both folder commands do; empty on cancel.
std::optional<std::string> ChooseFolder(QWidget* owner) {
    CFolderDialog dialog(nullptr, nullptr, owner, BIF_RETURNONLYFSDIRS);
    if (dialog.DoModal() != platform::IDOK) {
        return std::nullopt;
    }
    return WithTrailingSeparator(dialog.m_szFolderPath);
}

} // namespace

void CSweepDialog::ConnectCommands() {
    connect(m_btnAddFile, &QPushButton::clicked, this, &CSweepDialog::OnAddFile);
    connect(m_btnAddFolder, &QPushButton::clicked, this, &CSweepDialog::OnAddFolder);
    connect(m_btnRemoveItem, &QPushButton::clicked, this, &CSweepDialog::OnRemoveItem);
    connect(m_btnRemoveAll, &QPushButton::clicked, this, &CSweepDialog::OnRemoveAll);
    connect(m_btnSweep, &QPushButton::clicked, this, &CSweepDialog::OnSweep);
    connect(m_btnExit, &QPushButton::clicked, this, &CSweepDialog::OnCancel);
    connect(m_btnBrowseOutput, &QPushButton::clicked, this, &CSweepDialog::OnBrowseOutput);
    connect(m_btnBrowseTemplate, &QPushButton::clicked, this, &CSweepDialog::OnBrowseTemplate);
    connect(m_btnClearOutput, &QPushButton::clicked, this, [this] { ClearField(m_cboOutput); });
    connect(m_btnClearTemplate, &QPushButton::clicked, this, [this] { ClearField(m_cboTemplate); });
    connect(m_btnClearKeywords, &QPushButton::clicked, this, [this] { ClearField(m_cboKeywords); });
    connect(m_btnClearExtensions, &QPushButton::clicked, this,
            [this] { ClearField(m_cboExtensions); });
    connect(m_lstFiles, &FileListView::LeftDoubleClicked, this, &CSweepDialog::OnRemoveItem);
    connect(m_lstFiles, &FileListView::RightDoubleClicked, this, &CSweepDialog::OnRdblclkList);
    m_cboKeywords->installEventFilter(this);
    m_cboExtensions->installEventFilter(this);
}

bool CSweepDialog::eventFilter(QObject* watched, QEvent* event) {
    // Opening the field's own drop-down list is not leaving the field.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == m_cboKeywords) {
            OnKillfocusKeywords();
        } else if (watched == m_cboExtensions) {
            OnKillfocusExtensions();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CSweepDialog::LocalSweep() const {
    return m_chkLocal->isChecked();
}

bool CSweepDialog::AddListItem(const std::string& path) {
    return m_model->AddListItem(path);
}

void CSweepDialog::AddFile(const std::string& path) {
    if (!platform::PathIsRegularFile(path)) {
        return;
    }
    const platform::WaitCursor wait;
    AddListItem(path);
}

void CSweepDialog::AddFolderFiles(const std::string& folder) {
    if (m_bBusy) {
        return;
    }
    const BusyScope busy(m_bBusy);
    const std::string keywords = ComboText(m_cboKeywords);
    const std::string extensions = ComboText(m_cboExtensions);
    const discovery::FinderMode mode =
        LocalSweep() ? discovery::FM_FILES_LOCAL : discovery::FM_FILES_RECURSIVE;
    std::optional<std::vector<std::string>> files;
    try {
        files = SearchFolderFiles(this, folder, extensions, keywords, mode);
    } catch (...) {
        // One message stands for every failure of the search, whatever its cause.
        platform::MessageBox(this, kInvalidFilters, "Warning", platform::MessageKind::Warning);
        return;
    }
    if (!files) {
        return; // cancelled: nothing is added and the histories stay as they were
    }
    {
        // One insertion for the whole folder keeps a large add linear.
        const platform::WaitCursor wait;
        m_model->AddListItems(std::move(*files));
    }
    AddFieldToHistory(m_cboKeywords, 0);
    AddFieldToHistory(m_cboExtensions, 0);
}

void CSweepDialog::OnAddFile() {
    const platform::DialogAnswer answer = platform::ShowOpenFileDialog(this);
    if (answer.accepted && !answer.path.empty()) {
        AddFile(answer.path);
    }
}

void CSweepDialog::OnAddFolder() {
    const std::optional<std::string> folder = ChooseFolder(this);
    if (!folder) {
        return;
    }
    AddFolderFiles(*folder);
    platform::MessageBeep(platform::MB_ICONINFORMATION);
}

void CSweepDialog::OnDropFiles(const std::string& name) {
    if (m_bBusy) {
        return; // a command started before the drop got its turn
    }
    if (platform::PathIsRegularFile(name)) {
        AddFile(name);
        return;
    }
    AddFolderFiles(WithTrailingSeparator(name));
    platform::MessageBeep(platform::MB_ICONINFORMATION);
}

void CSweepDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_bBusy && event->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) {
        event->acceptProposedAction();
    }
}

void CSweepDialog::dropEvent(QDropEvent* event) {
    const std::optional<std::string> name = platform::FirstDroppedPath(*event->mimeData());
    if (m_bBusy || !name) {
        return;
    }
    event->acceptProposedAction();
    // The program the item came from waits until the drop has ended, which is
    // when this returns: the search and any message it brings come after.
    QMetaObject::invokeMethod(
        this, [this, path = *name] { OnDropFiles(path); }, Qt::QueuedConnection);
}

void CSweepDialog::OnRemoveItem() {
    const int row = m_lstFiles->SelectedRow();
    if (m_model->Count() == 0 || row < 0) {
        return;
    }
    m_model->RemoveListRow(row);
    m_lstFiles->clearSelection();
}

void CSweepDialog::OnRemoveAll() {
    if (platform::MessageBox(this, kRemoveAllQuestion, "Question",
                             platform::MessageKind::Question) == platform::IDYES) {
        m_model->RemoveAllRows();
    }
}

void CSweepDialog::OnRdblclkList() {
    const int row = m_lstFiles->SelectedRow();
    if (m_model->Count() == 0 || row < 0) {
        return;
    }
    const std::string folder = base::PathFolder(m_model->Path(row));
    if (platform::PathFolderExists(folder)) {
        platform::ShellExecute(platform::ShellVerb::Explore, folder);
    }
}

void CSweepDialog::OnBrowseOutput() {
    if (const std::optional<std::string> folder = ChooseFolder(this)) {
        m_cboOutput->setEditText(platform::ToDisplay(*folder));
    }
}

void CSweepDialog::OnBrowseTemplate() {
    const platform::DialogAnswer answer = platform::ShowOpenFileDialog(this);
    if (answer.accepted && !answer.path.empty()) {
        m_cboTemplate->setEditText(platform::ToDisplay(answer.path));
    }
}

void CSweepDialog::OnKillfocusKeywords() {
    const std::string cleaned = discovery::NormalizeKeywords(
        discovery::ReplaceChars(ComboText(m_cboKeywords), ' ', base::szInvalidChars));
    m_cboKeywords->setEditText(platform::ToDisplay(cleaned));
}

void CSweepDialog::OnKillfocusExtensions() {
    m_cboExtensions->setEditText(
        platform::ToDisplay(discovery::NormalizeExtensions(ComboText(m_cboExtensions))));
}

void CSweepDialog::OnSweep() {
    if (m_bBusy) {
        return;
    }
    const BusyScope busy(m_bBusy);
    // The sweep works on a copy: the boxes it shows run an event loop, and the
    // list must not change under it.
    const std::vector<std::string> rows = m_model->Paths();
    // Whatever a sweep throws (memory running out, say) ends here: each page
    // is named only once whole and every scratch copy goes with its owner, so
    // nothing is left half done, and the user is told.
    try {
        OnSweepCommand({this, m_cboOutput, m_cboTemplate, m_chkSpaces, m_chkNumeric, m_chkPre},
                       rows);
    } catch (const std::exception& error) {
        platform::MessageBox(this, convert::kSweepSomeFailed, "Warning",
                             platform::MessageKind::Warning,
                             std::string("The sweep stopped: ") + error.what());
    } catch (...) {
        platform::MessageBox(this, convert::kSweepSomeFailed, "Warning",
                             platform::MessageKind::Warning,
                             "The sweep stopped on an unknown error.");
    }
}

void CSweepDialog::OnManual() {
    OpenManual(this);
}

void CSweepDialog::OnAbout() {
    ShowAbout(this);
}

} // namespace varnolet::ui
