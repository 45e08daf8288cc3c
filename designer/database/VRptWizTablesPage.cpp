/*
 * Offers tables from a database explorer and keeps a list box in step with the tables of the
 * report. The list box holds no state of its own: a change goes to the report's data interface,
 * and fillTables then rebuilds the list, the explorer's marks and the button states. Additions end
 * in tablesAdded and removals go through removeReportTable, whether they start at a button or in
 * the explorer. The explorer window may be absent when its creation failed, so the refresh and
 * focus code tests m_hWnd first.
 */
#include "designer/database/VRptWizTablesPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/ExplorerSelection.h"
#include "designer/database/OfferedDatabaseFile.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/TreeView.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"


IMPLEMENT_DYNAMIC(VRptWizTablesPage, VReportWizardPage)

namespace {

// Null when there is no document or definition, or when the data interface is of another type. The
// constructor hands the result to the explorer once, while data() looks it up again on each call.
DBDataInterface* tablesPageData(const ReportWizardInfo& info)
{
    RDReportDefinition* definition = info.document ? info.document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

} // namespace

// Ids and actions are matched by position: add, add all, remove, remove all. The explorer gets
// this page as its DbTreeOwner and calls back through itemsMarked and removeTableFromReport.
VRptWizTablesPage::VRptWizTablesPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, DataPageId), m_explorer(tablesPageData(*sheet.getInfo()),
                                               DbTreeCtrl::DatabaseExpertMode, this),
      m_transfer(WizardTransferButtonIds{AddButton, AddAllButton, RemoveButton, RemoveAllButton},
          WizardTransferActions{[this] { addSelected(); }, [this] { addAllSelected(); }, [this] { removeSelected(); },
              [this] { removeAll(); }})
{
}

VRptWizTablesPage::~VRptWizTablesPage() = default;

CString VRptWizTablesPage::setOfferedDatabaseFile(const CString& path)
{
    return SetOfferedDatabaseFile(path);
}

DBDataInterface* VRptWizTablesPage::data() const
{
    return tablesPageData(getInfo());
}

BOOL VRptWizTablesPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    HWND frame = GetDlgItem(ExplorerFrame);
    // The frame control only marks the place. Its screen rectangle is mapped to the page's client
    // coordinates, which a child window is created in, and the frame is then hidden.
    RECT place{};
    ::GetWindowRect(frame, &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    ::ShowWindow(frame, SW_HIDE);
    if (m_explorer.create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_HASLINES
                | TVS_SHOWSELALWAYS,
            place, this, ExplorerTree, FALSE)) {
        // In the tab order where the frame stands, before the buttons.
        ::SetWindowPos(m_explorer.m_hWnd, frame, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_explorer.enableMultiSelect();
        (void)m_explorer.fillTree();
        OpenOfferedDatabaseFile(m_explorer);
        (void)addControl(ExplorerTree, 0.5, 1.0, 0.0, 0.0);
    }
    (void)addControl(TableList, 0.5, 1.0, 0.5, 0.0);
    for (int id : {AddButton, AddAllButton, RemoveButton, RemoveAllButton})
        (void)addControl(id, 0.0, 0.0, 0.5, 0.0);
    fillTables();
    return TRUE;
}

// Refilling on each activation picks up tables that changed while another page was shown.
BOOL VRptWizTablesPage::OnSetActive()
{
    fillTables();
    const BOOL result = VReportWizardPage::OnSetActive();
    if (m_explorer.m_hWnd)
        (void)::SetFocus(m_explorer.m_hWnd);
    return result;
}

// Strings are added in table order because removeSelected takes the selected position as the table
// index. This holds only while the list box does not sort its strings.
void VRptWizTablesPage::fillTables()
{
    HWND list = GetDlgItem(TableList);
    if (!list)
        return;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    if (DBDataInterface* report = data()) {
        for (int32_t index = 0; index < report->getNumberOfTables(); ++index) {
            const CString alias = report->getTableAlias(index);
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(alias.GetString()));
        }
    }
    // The explorer shows which of its tables the report now has.
    if (m_explorer.m_hWnd)
        m_explorer.markReportTables();
    // Resetting the list also dropped its selection, so the remove button stays disabled until a
    // table is picked again.
    updateButtons();
}

// With three tables and no selection, LB_GETCURSEL gives -1: the flag for removing one table is
// false and the one for removing all is true. Without a list control both messages give 0, and 0 <
// 0 keeps both flags false.
void VRptWizTablesPage::updateButtons()
{
    HWND list = GetDlgItem(TableList);
    const auto tables = static_cast<int32_t>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    const auto chosen = static_cast<int32_t>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    const bool explorer = m_explorer.m_hWnd != nullptr;
    m_transfer.enable(m_hWnd, WizardTransferState{explorer && ExplorerSelectionHolds(m_explorer, false),
        explorer && ExplorerSelectionHolds(m_explorer, true), chosen >= 0 && chosen < tables, tables > 0});
    // fillTables also runs while the page is being set up, so the wizard's buttons are changed
    // only while this page is the active one.
    if (getInfo().kind == ReportWizardInfo::CrossTabKind && getSheet().GetActivePage() == this)
        setButtons(activeButtons());
}

// Called by the explorer as its owner's callback. Nothing is added here; it only runs the same
// follow-up as the add buttons.
void VRptWizTablesPage::itemsMarked()
{
    tablesAdded();
}

void VRptWizTablesPage::tablesAdded()
{
    // The Link page links what came in by name when it is shown next.
    if (VWizardPage* links = getSheet().findWizardPage(LinkPageId))
        links->setAutoLinkPending();
    fillTables();
}

// The flag false here, and true in addAllSelected, is the one updateButtons passes to
// ExplorerSelectionHolds for the matching button.
void VRptWizTablesPage::addSelected()
{
    AddExplorerSelection(m_explorer, false);
    tablesAdded();
}

// The wizard's record is asked first, by alias; if it refuses, the report is left untouched. A
// result of 0 from the report means the table was removed. The list is not refilled here, so
// callers must do it, which lets removeAll refill once for all its removals.
bool VRptWizTablesPage::removeReportTable(DBDatabaseTable& table)
{
    DBDataInterface* report = data();
    if (!report || !getInfo().removeTable(table.getAlias()))
        return false;
    bool askFirst = false;
    return report->removeTable(&table, 1, askFirst) == 0;
}

bool VRptWizTablesPage::removeTableFromReport(DBDatabaseTable& table)
{
    const bool removed = removeReportTable(table);
    fillTables();
    return removed;
}

void VRptWizTablesPage::removeSelected()
{
    DBDataInterface* report = data();
    // LB_GETCURSEL gives -1 without a selection, and the range check keeps that from reaching
    // getTable.
    const auto chosen = static_cast<int32_t>(::SendMessageW(GetDlgItem(TableList), LB_GETCURSEL, 0, 0));
    if (!report || chosen < 0 || chosen >= report->getNumberOfTables())
        return;
    (void)removeReportTable(*report->getTables().getTable(chosen));
    fillTables();
}

void VRptWizTablesPage::removeAll()
{
    // With three tables the indices run 2, 1, 0, so a removal never shifts one still to be
    // visited. Going upwards, removing 0 would move table 1 into its place and the loop would skip
    // it. A refusal does not end the loop.
    DBDataInterface* report = data();
    // Last to first; a table the record keeps stays.
    for (int32_t index = report ? report->getNumberOfTables() - 1 : -1; index >= 0; --index)
        (void)removeReportTable(*report->getTables().getTable(index));
    fillTables();
}

// A selection change in the list is consumed here; other commands are offered to the transfer
// buttons before the base class sees them.
BOOL VRptWizTablesPage::OnCmdMsg(UINT id, int code)
{
    if (id == TableList && code == LBN_SELCHANGE) {
        updateButtons();
        return TRUE;
    }
    if (m_transfer.handle(id, code))
        return TRUE;
    return VReportWizardPage::OnCmdMsg(id, code);
}

void VRptWizTablesPage::addAllSelected()
{
    AddExplorerSelection(m_explorer, true);
    tablesAdded();
}

// The tree reports its selection changes by this message with its control id in wParam. They
// affect only the add buttons, but updateButtons works out all four.
BOOL VRptWizTablesPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == CSTN_SELCHANGED && static_cast<int>(wParam) == ExplorerTree) {
        updateButtons();
        *result = 0;
        return TRUE;
    }
    return VReportWizardPage::OnWndMsg(message, wParam, lParam, result);
}
