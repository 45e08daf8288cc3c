/*
 * Carries the page's values between its controls and the members inherited from the model. One
 * exchange routine serves both directions, and the click handling builds on it: the controls are
 * read into the members, a model handler changes one of them, and the members are shown again.
 * Nothing here copies the values into the options, which is the model's separate store step; the
 * options only have their change counter raised.
 */
#include "designer/database/VFileOptDatabasePage.h"

#include "automation/shared/DBManagerOptions.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VFileOptDatabasePage, CSPropertyPage)

VFileOptDatabasePage::VFileOptDatabasePage() : CSPropertyPage(TemplateId) {}

BOOL VFileOptDatabasePage::OnInitDialog()
{
    // The hidden asynchronous query box still takes part in the exchange, so its option makes the
    // round trip. The enabling reads m_indexSpeed, which must therefore be loaded before the
    // dialog is created.
    CSPropertyPage::OnInitDialog();
    ::ShowWindow(GetDlgItem(AsyncQueryBox), SW_HIDE);
    ::EnableWindow(GetDlgItem(GroupingOnServerBox), m_indexSpeed != 0);
    return TRUE;
}

void VFileOptDatabasePage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    // The value is a position in the radio group: 0 for name, 1 for description, 2 for both and -1
    // for none, the same numbers the click handlers set.
    int mode = m_displayMode;
    DDX_Radio(exchange, ShowNameId, mode);
    m_displayMode = mode;
    DDX_Check(exchange, SortTablesBox, m_sortTableNames);
    DDX_Check(exchange, SortFieldsBox, m_sortFieldNames);
    DDX_Check(exchange, TablesBox, m_includeBaseTable);
    DDX_Check(exchange, ViewsBox, m_includeView);
    DDX_Check(exchange, SystemTablesBox, m_includeSystemTable);
    DDX_Check(exchange, SynonymsBox, m_includeSynonym);
    DDX_Check(exchange, StoredProceduresBox, m_includeStoredProcedure);
    DDX_Text(exchange, TableNameLikeEdit, m_tableNameLike);
    DDX_Text(exchange, OwnerLikeEdit, m_ownerNameLike);
    DDX_Check(exchange, IndexSpeedBox, m_indexSpeed);
    DDX_Check(exchange, GroupingOnServerBox, m_groupingOnServer);
    DDX_Check(exchange, CaseInsensitiveBox, m_caseInsensitive);
    DDX_Check(exchange, BrowseDistinctBox, m_browseDistinct);
    DDX_Check(exchange, AsyncQueryBox, m_doAsyncQuery);
    DDX_Check(exchange, VerifyOnFirstRefreshBox, m_verifyOnFirstRefresh);
    DDX_Check(exchange, VerifyStoredProceduresBox, m_verifyStoredProcedures);
    DDX_Check(exchange, VerifyWhenUpgradedBox, m_verifyWhenDriverUpgraded);
    // This runs on every saving pass, so a click on the index box raises the counter too, before
    // the sheet is confirmed.
    if (exchange->m_bSaveAndValidate) {
        if (DBManagerOptions* options = DBManagerOptions::getInstance())
            options->raiseChangeCounter();
    }
}

BOOL VFileOptDatabasePage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case ShowNameId:
            onShowName();
            return TRUE;
        case ShowDescriptionId:
            onShowDescription();
            return TRUE;
        case ShowBothId:
            onShowBoth();
            return TRUE;
        case IndexSpeedBox:
            // Saving comes first so that edits in the other controls survive the UpdateData(FALSE)
            // below, which rewrites them all from the members. The grouping value is cleared
            // between the two passes, and the second one shows it unchecked.
            UpdateData(TRUE);
            ::EnableWindow(GetDlgItem(GroupingOnServerBox), m_indexSpeed != 0);
            onIndexSpeedClicked();
            UpdateData(FALSE);
            return TRUE;
        default:
            break;
        }
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
