/*
 * Backs the report wizard's link step, working on the data interface of the wizard's current
 * document. Each activation first links newly added tables if due and then rebuilds the list, so
 * the rows reflect the links as they stand at that moment. The page keeps no copy of the links:
 * listing and counting both fetch the interface again through one lookup that may give null.
 */
#include "designer/database/VRptWizLinkPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "designer/database/LinkListText.h"
#include "designer/database/LinkTablesByName.h"
#include "designer/database/VRptWizTablesPage.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VReportWizardPageRegistry.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"


IMPLEMENT_DYNAMIC(VRptWizLinkPage, VReportWizardPage)

VRptWizLinkPage::VRptWizLinkPage(VReportWizardDlg& sheet) : VReportWizardPage(sheet, LinkPageId)
{
}

// Null when there is no document, no definition, or a data interface of another type, so callers
// must test the result.
DBDataInterface* VRptWizLinkPage::data() const
{
    RDReportDefinition* definition = getInfo().document ? getInfo().document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

BOOL VRptWizLinkPage::OnSetActive()
{
    getSheet().linksShown();
    // Has to run before fillLinks(), or links made here would be missing from the list. A nonzero
    // status is shown, but the page still opens.
    if (const uint32_t status = LinkAddedTablesIfDue(data(), m_autoLinkPending))
        (void)ShowError(status, m_hWnd);
    fillLinks();
    return VReportWizardPage::OnSetActive();
}

void VRptWizLinkPage::fillLinks()
{
    HWND list = GetDlgItem(LinkList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    DBDataInterface* report = data();
    const DBDatabaseLinkList* links = report ? &report->getLinks() : nullptr;
    // A link that yields no text is skipped, so row numbers can differ from link indexes: if link
    // 0 is skipped, link 1 is added first.
    for (int32_t index = 0; links && index < links->getSize(); ++index) {
        CString line;
        if (!LinkListText(*links->getLink(index), line))
            continue;
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
    }
}

int32_t VRptWizLinkPage::countStartingPoints() const
{
    DBDataInterface* report = data();
    return report ? VWizardSheet::countLinkStartingPoints(*report) : 0;
}

void VRptWizLinkPage::store()
{
    // A missing report counts as 0 and stays silent, as does a single start. With tables A, B and
    // C and only A linked to B, A and C are starts, so the count is 2 and the warning appears. It
    // only informs: nothing is returned to hold the user here.
    if (!getWizard().isLinkPageWanted() || countStartingPoints() <= 1)
        return;
    (void)MessageBoxFromResourcesForWindow(m_hWnd, MultipleStartsCaption, MultipleStartsText,
        MB_OK | MB_ICONEXCLAMATION);
}

UINT VRptWizLinkPage::wizardNext()
{
    const UINT next = VReportWizardPage::wizardNext();
    if (HWND button = getSheet().GetDlgItem(VWizardSheet::NextButton))
        (void)::SetFocus(button);
    return next;
}

UINT VRptWizLinkPage::wizardBack()
{
    // Focus moves before the base class handles Back, whereas wizardNext() moves it afterwards.
    if (HWND button = getSheet().GetDlgItem(VWizardSheet::BackButton))
        (void)::SetFocus(button);
    return VReportWizardPage::wizardBack();
}

void RegisterReportWizardDataPages()
{
    VReportWizardPageRegistry& registry = VReportWizardPageRegistry::instance();
    (void)registry.registerPage(DataPageId,
        [](VReportWizardDlg& sheet) { return std::make_unique<VRptWizTablesPage>(sheet); });
    (void)registry.registerPage(LinkPageId,
        [](VReportWizardDlg& sheet) { return std::make_unique<VRptWizLinkPage>(sheet); });
}
