/*
 * Connects the controls of the "Reporting" page to the model's values. OnInitDialog fills the
 * language list and settles the values, DoDataExchange moves them in both directions, and
 * OnSetActive applies the grouping rule each time the page is shown.
 */
#include "designer/formula/VFileOptReportingPage.h"

#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VFileOptReportingPage, CSPropertyPage)

VFileOptReportingPage::VFileOptReportingPage() : CSPropertyPage(TemplateId) {}

BOOL VFileOptReportingPage::OnInitDialog()
{
    const HWND list = GetDlgItem(FormulaLanguageList);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // The order matters: an entry's index is used directly as the syntax value, 0 for LumoraSyntax
    // and 1 for BasicSyntax.
    for (const UINT id : {LumoraSyntaxText, BasicSyntaxText}) {
        CString text;
        text.LoadString(id);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    // Both values are settled before the base OnInitDialog, since MFC's dialog start moves the
    // members into the controls.
    fitSyntaxToList();
    loadReimportFlag();
    CSPropertyPage::OnInitDialog();
    return TRUE;
}

BOOL VFileOptReportingPage::OnSetActive()
{
    // Must come before UpdateData(FALSE), so that a value cleared by grouping also shows as an
    // unticked box.
    onActivated();
    UpdateData(FALSE);
    ::EnableWindow(GetDlgItem(ConvertDatabaseNullsBox), !isGroupingOnServer());
    return CSPropertyPage::OnSetActive();
}

void VFileOptReportingPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    // DDX_CBIndex needs an int reference, so a local carries the 16-bit member both ways.
    int syntax = m_formulaSyntax;
    DDX_CBIndex(exchange, FormulaLanguageList, syntax);
    m_formulaSyntax = static_cast<int16_t>(syntax);
    DDX_Check(exchange, ConvertDatabaseNullsBox, m_convertDatabaseNulls);
    DDX_Check(exchange, ConvertOtherNullsBox, m_convertOtherNulls);
    DDX_Check(exchange, AlwaysSortLocallyBox, m_alwaysSortLocally);
    DDX_Check(exchange, DiscardSavedDataBox, m_discardSavedData);
    DDX_Check(exchange, ReimportSubreportsBox, m_reimportSubreports);
    DDX_Check(exchange, ShowAllHeadersBox, m_showAllHeadersOnDrillDown);
    DDX_Check(exchange, SavePreviewPictureBox, m_saveThumbnail);
    DDX_Check(exchange, KeepImageColourDepthBox, m_keepImageColourDepth);
}

BOOL VFileOptReportingPage::OnCmdMsg(UINT id, int code)
{
    if (code == CBN_SELCHANGE && id == FormulaLanguageList) {
        const LRESULT chosen = ::SendMessageW(GetDlgItem(FormulaLanguageList), CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected; the previous syntax is then kept.
        if (chosen >= 0)
            m_formulaSyntax = static_cast<int16_t>(chosen);
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
