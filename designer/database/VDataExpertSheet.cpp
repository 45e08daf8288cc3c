/*
 * Runs the database expert as a tabbed sheet, with the Data page first and the Links page after
 * it. RunDataExpertSheet() sets the sheet up, shows it and rolls the tables back unless it closed
 * with OK. The OK click is caught in OnCmdMsg(), which may turn to the Links page instead of
 * closing and otherwise applies the links before the base class goes on.
 */
#include "designer/database/VDataExpertSheet.h"

#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/VDataLinkPage.h"
#include "designer/database/VDataTablesPage.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/MessageBox.h"

#include <memory>

IMPLEMENT_DYNAMIC(VDataExpertSheet, VWizardSheet)

VDataExpertSheet::VDataExpertSheet(int16_t aliasEditMode, CWnd* parent)
    : VWizardSheet(CaptionId, parent, nullptr, nullptr), m_aliasEditMode(aliasEditMode)
{
    // Tabs with OK and Cancel: the base's wizard mode is the report wizard's.
    m_psh.dwFlags &= ~static_cast<DWORD>(PSH_WIZARD97);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

uint32_t VDataExpertSheet::addPages()
{
    // The Data page is appended first, which puts the Links page at index 1; removeLinkPage() and
    // the SetActivePage(1) calls count on that.
    appendPage(std::make_unique<VDataTablesPage>(*this));
    if (countTopLevelTables() >= 2 && !isLinkPagePresent())
        addLinkPage();
    return Status::Ok;
}

void VDataExpertSheet::addLinkPage()
{
    appendPage(std::make_unique<VDataLinkPage>(*this));
    m_linkPagePresent = true;
}

void VDataExpertSheet::removeLinkPage()
{
    deletePage(1);
    m_linkPagePresent = false;
}

BOOL VDataExpertSheet::OnInitDialog()
{
    VWizardSheet::OnInitDialog();
    return TRUE;
}

BOOL VDataExpertSheet::OnCmdMsg(UINT id, int code)
{
    if (id != IDOK || code != BN_CLICKED)
        return VWizardSheet::OnCmdMsg(id, code);
    if (isLinkPagePresent() && haveTablesChanged()) {
        SetActivePage(1);
        // Returning here keeps the click from the base class, so the sheet stays open.
        return TRUE;
    }
    if (haveLinksBeenSeen()) {
        if (auto* page = dynamic_cast<VDataLinkPage*>(getLinkPage()); page && page->getHost()) {
            // A failure is shown but does not stop the closing: the layout is still saved and the
            // click still reaches the base class.
            if (const uint32_t status = page->applyLinks())
                (void)ShowError(status, m_hWnd);
            page->saveLayout();
        }
        applyLinksOnClose();
    }
    return VWizardSheet::OnCmdMsg(id, code);
}

int RunDataExpertSheet(HWND parent, RDReportDocument& document, int32_t mode, int32_t setupFlag)
{
    VDataExpertSheet sheet(static_cast<int16_t>(mode), CWnd::FromHandle(parent));
    if (const uint32_t status = sheet.setup(&document, static_cast<int16_t>(setupFlag), nullptr)) {
        (void)ShowError(status, parent);
        return IDCANCEL;
    }
    // The page is chosen before DoModal(), so the sheet opens on it.
    if (setupFlag == 1 && sheet.isLinkPagePresent())
        (void)sheet.SetActivePage(1);
    const int answer = static_cast<int>(sheet.DoModal());
    // Any answer but IDOK undoes the table changes, not just the Cancel button.
    if (answer != IDOK)
        sheet.rollBackTables();
    return answer;
}
