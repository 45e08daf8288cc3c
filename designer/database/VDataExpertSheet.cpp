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

#include <algorithm>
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

uint32_t VDataExpertSheet::setup(RDReportDocument* document, int16_t flag, ReportWizardInfo* info)
{
    m_tablesAtSetup.clear();
    m_linksAtSetup.clear();
    const uint32_t status = VWizardSheet::setup(document, flag, info);
    const DBDataInterface* data = getDataInterface();
    for (int32_t index = 0; data && index < data->getNumberOfTables(); ++index)
        m_tablesAtSetup.emplace_back(data->getTables().getTable(index)->get());
    for (int32_t index = 0; data && index < data->getLinks().getSize(); ++index)
        m_linksAtSetup.emplace_back(data->getLinks().getLink(index)->get());
    return status;
}

void VDataExpertSheet::restoreTablesAndLinks()
{
    DBDataInterface* data = getDataInterface();
    if (!data)
        return;
    const auto holds = [](const std::vector<ComPtr<IQETable>>& tables, IQETable* table) {
        return std::any_of(tables.begin(), tables.end(), [&](const ComPtr<IQETable>& each) { return each.get() == table; });
    };
    for (int32_t index = data->getNumberOfTables() - 1; index >= 0; --index) {
        DBDatabaseTable* table = data->getTables().getTable(index);
        if (!holds(m_tablesAtSetup, table->get()))
            (void)data->removeTable(table);
    }
    std::vector<ComPtr<IQETable>> present;
    for (int32_t index = 0; index < data->getNumberOfTables(); ++index)
        present.emplace_back(data->getTables().getTable(index)->get());
    for (size_t place = 0; place < m_tablesAtSetup.size(); ++place) {
        if (holds(present, m_tablesAtSetup[place].get()))
            continue;
        const auto at = static_cast<int32_t>(std::min(place, static_cast<size_t>(data->getNumberOfTables())));
        if (const uint32_t status = data->addTable(m_tablesAtSetup[place].get(), at))
            (void)ShowError(status, m_hWnd);
    }
    if (const uint32_t status = data->replaceAllLinks(m_linksAtSetup))
        (void)ShowError(status, m_hWnd);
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
        return TRUE;
    }
    if (haveLinksBeenSeen()) {
        if (auto* page = dynamic_cast<VDataLinkPage*>(getLinkPage()); page && page->getHost()) {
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
    if (setupFlag == 1 && sheet.isLinkPagePresent())
        (void)sheet.SetActivePage(1);
    const int answer = static_cast<int>(sheet.DoModal());
    if (answer != IDOK)
        sheet.restoreTablesAndLinks();
    return answer;
}
