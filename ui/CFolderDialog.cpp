/*
 * Runs the platform folder chooser modally and turns its answer into DoModal's three results,
 * storing a chosen path in m_szFolderPath.
 */
#include "ui/CFolderDialog.h"

#include "platform/qt/FileDialogs.h"

namespace varnolet::ui {

// A null title or initial path is stored as an empty string.
CFolderDialog::CFolderDialog(const char* lpszTitle, const char* lpszInitialPath,
                             QWidget* pParentWnd, unsigned long ulFlags)
    : m_szInitialPath(lpszInitialPath ? lpszInitialPath : ""),
      m_strTitle(lpszTitle ? lpszTitle : ""), m_pParentWnd(pParentWnd), m_ulFlags(ulFlags) {}

int CFolderDialog::DoModal() {
    const platform::DialogAnswer answer =
        platform::ShowFolderDialog(m_pParentWnd, m_strTitle, m_szInitialPath);
    if (!answer.accepted) {
        return CANCELLED;
    }
    if (answer.path.empty()) {
        return platform::IDCANCEL;
    }
    // The chooser may hand back "dir/"; keep the separator only on the root.
    m_szFolderPath = answer.path;
    // Trailing separators are trimmed but one character is kept: "/a/b//" becomes "/a/b", while
    // "/" stays "/".
    while (m_szFolderPath.size() > 1 && m_szFolderPath.back() == '/') {
        m_szFolderPath.pop_back();
    }
    return platform::IDOK;
}

} // namespace varnolet::ui
