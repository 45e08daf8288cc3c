#include "designer/database/VRptWizLinkPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "designer/database/VRptWizTablesPage.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VReportWizardPageRegistry.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(VRptWizLinkPage, VReportWizardPage)

VRptWizLinkPage::VRptWizLinkPage(VReportWizardDlg& sheet) : VReportWizardPage(sheet, LinkPageId)
{
}

DBDataInterface* VRptWizLinkPage::data() const
{
    RDReportDefinition* definition = getInfo().document ? getInfo().document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

BOOL VRptWizLinkPage::OnSetActive()
{
    fillLinks();
    return VReportWizardPage::OnSetActive();
}

void VRptWizLinkPage::fillLinks()
{
    HWND list = GetDlgItem(LinkList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    DBDataInterface* report = data();
    const DBDatabaseLinkList* links = report ? &report->getLinks() : nullptr;
    for (int32_t index = 0; links && index < links->getSize(); ++index) {
        DBDatabaseField from;
        DBDatabaseField to;
        const DBDatabaseLink* link = links->getLink(index);
        if (link->getFromField(from) || link->getToField(to))
            continue;
        const CString line = from.getTableAlias() + u"." + from.getName() + u" = " + to.getTableAlias() + u"."
            + to.getName();
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
    }
}

int32_t VRptWizLinkPage::countStartingPoints() const
{
    DBDataInterface* report = data();
    if (!report)
        return 0;
    std::vector<CString> reached;
    const DBDatabaseLinkList& links = report->getLinks();
    for (int32_t index = 0; index < links.getSize(); ++index) {
        DBDatabaseField to;
        if (links.getLink(index)->getToField(to) == 0)
            reached.push_back(to.getTableAlias());
    }
    int32_t starts = 0;
    for (int32_t index = 0; index < report->getNumberOfTables(); ++index) {
        const CString alias = report->getTableAlias(index);
        const bool isReached = std::any_of(reached.begin(), reached.end(),
            [&](const CString& each) { return each.CompareNoCase(alias) == 0; });
        starts += isReached ? 0 : 1;
    }
    return starts;
}

void VRptWizLinkPage::store()
{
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
