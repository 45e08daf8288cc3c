/*
 * Keeps the page's texts between load and save and lets the user pick the data folder in a folder
 * browser. The dialog exchange moves three of the texts between members and edits, while the two
 * carried ones have no control and go round untouched. Browsing works on the directory edit alone,
 * without a full exchange, so text typed in the other edits is not disturbed.
 */
#include "designer/database/VFileOptSQLPage.h"

#include "automation/shared/DBManagerOptions.h"
#include "foundation/strings/TextComparison.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/browse/CSBrowseFolder.h"

IMPLEMENT_DYNAMIC(VFileOptSQLPage, CSPropertyPage)

VFileOptSQLPage::VFileOptSQLPage() : CSPropertyPage(TemplateId) {}

void VFileOptSQLPage::load()
{
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    if (!options)
        return;
    m_dataDirectory = options->dataDirectory;
    m_fileFilter = options->databaseSelector;
    m_defaultDictionary = options->defaultDictionary;
    m_carried[0] = options->carriedTexts[0];
    m_carried[1] = options->carriedTexts[1];
}

void VFileOptSQLPage::save()
{
    DBManagerOptions* options = DBManagerOptions::getInstance();
    if (!options)
        return;
    // This must run while the options still hold the old directory. "Data" against "DATA" counts
    // as unchanged and keeps the remembered folder, but even an added trailing separator counts as
    // a change and clears it.
    if (CompareStringsNoCase(m_dataDirectory.GetString(), options->dataDirectory.GetString()) != 0)
        GetOptionGroups().setLastDataDirectory(CString());
    options->dataDirectory = m_dataDirectory;
    options->databaseSelector = m_fileFilter;
    options->defaultDictionary = m_defaultDictionary;
    options->carriedTexts[0] = m_carried[0];
    options->carriedTexts[1] = m_carried[1];
}

BOOL VFileOptSQLPage::OnInitDialog()
{
    CSPropertyPage::OnInitDialog();
    // The dictionary controls are hidden but must stay in the template, because DoDataExchange
    // still moves the default dictionary through its edit.
    for (int id : {DictionaryLabel, DictionaryEdit, DictionaryBrowseButton})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    return TRUE;
}

void VFileOptSQLPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    DDX_Text(exchange, DataDirectoryEdit, m_dataDirectory);
    DDX_Text(exchange, FileFilterEdit, m_fileFilter);
    DDX_Text(exchange, DictionaryEdit, m_defaultDictionary);
}

void VFileOptSQLPage::onBrowse()
{
    HWND edit = ::GetDlgItem(m_hWnd, DataDirectoryEdit);
    // The edit may hold newer text than the member, so it is read first and the browser gets what
    // the user sees.
    m_dataDirectory = CString(ControlText(edit).c_str());
    CString title;
    title.LoadString(BrowseTitle);
    CSBrowseFolder browser(m_dataDirectory, title, this);
    // An empty path is treated like a cancelled browse, so the edit keeps its text.
    if (!browser.browse() || browser.getPath().IsEmpty())
        return;
    m_dataDirectory = browser.getPath();
    ::SetWindowTextW(edit, m_dataDirectory.GetString());
}

BOOL VFileOptSQLPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED && static_cast<int>(id) == BrowseButton) {
        onBrowse();
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
