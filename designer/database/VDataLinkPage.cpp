#include "designer/database/VDataLinkPage.h"

#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/LinkListText.h"
#include "designer/database/LinkTablesByName.h"
#include "designer/experts/VWizardSheet.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VDataLinkPage, VWizardPage)

VDataLinkPage::VDataLinkPage(VWizardSheet& sheet)
    : VWizardPage(sheet, TemplateId, CaptionId, 0, TemplateId, HeaderBitmapId)
{
}

DBDataInterface* VDataLinkPage::data() const
{
    return getSheet().getDataInterface();
}

BOOL VDataLinkPage::OnInitDialog()
{
    VWizardPage::OnInitDialog();
    (void)addControl(LinkList, 1.0, 1.0, 0.0, 0.0);
    for (int id : {LinkButton, ClearButton, DeleteButton})
        (void)addControl(id, 0.0, 0.0, 1.0, 0.0);
    fillLinks();
    return TRUE;
}

BOOL VDataLinkPage::OnSetActive()
{
    getSheet().linksShown();
    change(LinkAddedTablesIfDue(data(), m_autoLinkPending));
    if (!VWizardPage::OnSetActive())
        return FALSE;
    m_heading.apply(m_hWnd, Heading);
    return TRUE;
}

uint32_t VDataLinkPage::linkByName()
{
    DBDataInterface* report = data();
    return report ? LinkTopLevelTablesByName(*report) : Status::Ok;
}

uint32_t VDataLinkPage::clearLinks()
{
    DBDataInterface* report = data();
    return report ? report->removeTopLevelLinks() : Status::Ok;
}

uint32_t VDataLinkPage::deleteSelectedLinks()
{
    DBDataInterface* report = data();
    const auto chosen = static_cast<int32_t>(::SendMessageW(GetDlgItem(LinkList), LB_GETCURSEL, 0, 0));
    const auto place = static_cast<int32_t>(::SendMessageW(GetDlgItem(LinkList), LB_GETITEMDATA, chosen, 0));
    if (!report || chosen < 0 || place < 0 || place >= report->getLinks().getSize())
        return Status::Ok;
    const DBDatabaseLink& link = *report->getLinks().getLink(place);
    DBDatabaseTable from(report);
    DBDatabaseTable to(report);
    if (const uint32_t status = link.getFromTable(from))
        return status;
    if (const uint32_t status = link.getToTable(to))
        return status;
    report->removeLinksBetween(from, to);
    return Status::Ok;
}

void VDataLinkPage::fillLinks()
{
    HWND list = GetDlgItem(LinkList);
    if (!list)
        return;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const DBDataInterface* report = data();
    for (int32_t index = 0; report && index < report->getLinks().getSize(); ++index) {
        CString line;
        if (!LinkListText(*report->getLinks().getLink(index), line))
            continue;
        const LRESULT item = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
        ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(item), index);
    }
    updateButtons();
}

void VDataLinkPage::updateButtons()
{
    HWND list = GetDlgItem(LinkList);
    const auto count = static_cast<int32_t>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    ::EnableWindow(GetDlgItem(ClearButton), count > 0);
    ::EnableWindow(GetDlgItem(DeleteButton), ::SendMessageW(list, LB_GETCURSEL, 0, 0) >= 0);
}

void VDataLinkPage::change(uint32_t status)
{
    if (status != Status::Ok)
        (void)ShowError(status, m_hWnd);
    fillLinks();
}

BOOL VDataLinkPage::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(LinkList) && code == LBN_SELCHANGE) {
        updateButtons();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return VWizardPage::OnCmdMsg(id, code);
    switch (id) {
    case LinkButton:
        change(linkByName());
        return TRUE;
    case ClearButton:
        change(clearLinks());
        return TRUE;
    case DeleteButton:
        change(deleteSelectedLinks());
        return TRUE;
    default:
        return VWizardPage::OnCmdMsg(id, code);
    }
}
