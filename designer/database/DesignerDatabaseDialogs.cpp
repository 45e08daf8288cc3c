/*
 * Answers the designer's database dialog calls with real windows. The methods either run a modal
 * dialog object under the caller's window or forward to a free function, and hand its result back
 * where there is one. Installing gives one process-wide object to the automation side.
 */
#include "designer/database/DesignerDatabaseDialogs.h"

#include "designer/database/DBEPropertiesDlg.h"
#include "designer/database/DbExplorerDlg.h"
#include "designer/database/DbSetLocationDialog.h"
#include "designer/database/DbShowSQLQueryDialog.h"
#include "designer/database/VDataExpertSheet.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/MessageBox.h"

SetLocationOutcome DesignerDatabaseDialogs::runSetLocationDialog(HWND parent, RDReportDefinition& definition)
{
    DbSetLocationDialog dialog(&definition, CWnd::FromHandle(parent));
    const int answer = static_cast<int>(dialog.DoModal());
    // Status and changed flag live in the dialog object, so they are read before it goes out of
    // scope.
    return SetLocationOutcome{answer, dialog.getLastStatus(), dialog.isChanged()};
}

uint32_t DesignerDatabaseDialogs::runDatabaseExplorer(HWND, RDReportDocument&, int32_t)
{
    // Parent, report and mode are unused here.
    return RunLogOnServerExplorer();
}

void DesignerDatabaseDialogs::runShowSQLQueryDialog(HWND parent, const CString& text)
{
    // The caller hands the text alone: Reset has no data source to reset.
    DbShowSQLQueryDialog dialog(text, nullptr, CWnd::FromHandle(parent));
    dialog.DoModal();
}

int DesignerDatabaseDialogs::runDataExpertSheet(HWND parent, RDReportDocument& document, int32_t mode,
    int32_t setupFlag)
{
    return RunDataExpertSheet(parent, document, mode, setupFlag);
}

void InstallDesignerDatabaseDialogs()
{
    // Static, because its address must stay valid after this function returns.
    static DesignerDatabaseDialogs dialogs;
    SetDatabaseOptionsDialogs(&dialogs);
    DbTreeCtrl::setPropertiesRunner(RunDBEPropertiesDialog);
}
