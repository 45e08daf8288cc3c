/*
 * Runs a wizard over a report document and keeps the state needed to undo its changes to the
 * tables. setup must come first: it settles the document, makes sure there is a data interface,
 * records the tables, links and parameter groups, and then adds the pages. While the wizard runs,
 * onTablesChanged adds or removes the link page as the number of top-level tables changes.
 * rollBackTables returns the data interface to the recorded state. The sheet owns its pages
 * through m_pages, while the property sheet works with plain pointers to them.
 */
#include "designer/experts/VWizardSheet.h"

#include "automation/designer/ReportWizardInfo.h"
#include "automation/shared/DBManagerOptions.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "designer/experts/VWizardPage.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "widgets/dialogs/CSDialogFontSettings.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(VWizardSheet, CSResizePropSheet)

namespace {

// One observer serves all sheets of the process. As a local static it is built on first use, so it
// does not depend on the order in which other statics are initialized.
VWizardSheet::PageLeaveObserver& wizardPageLeaveObserver()
{
    static VWizardSheet::PageLeaveObserver observer;
    return observer;
}

} // namespace

VWizardSheet::PageLeaveObserver VWizardSheet::setPageLeaveObserver(PageLeaveObserver observer)
{
    // The previous observer goes back to the caller, who can set it again afterwards.
    return std::exchange(wizardPageLeaveObserver(), std::move(observer));
}

void VWizardSheet::notifyPageLeft(VWizardPage& page)
{
    // An empty observer tests false, so nothing is called when none is set.
    if (const PageLeaveObserver& observer = wizardPageLeaveObserver())
        observer(*this, page);
}

VWizardSheet::VWizardSheet(UINT captionId, CWnd* parent, HBITMAP watermark, HBITMAP header)
    : CSResizePropSheet(captionId, parent, 0, watermark, nullptr, header, FALSE, nullptr, nullptr, TRUE)
{
    // The property sheet reads these flags when its window is created, so they have to be settled
    // in the constructor.
    m_psh.dwFlags &= ~(PSH_HASHELP | PSH_MODELESS);
    m_psh.dwFlags |= PSH_WIZARD97;
}

VWizardSheet::~VWizardSheet()
{
    // A failed release can only be shown, since a destructor has no status to return.
    if (const uint32_t status = m_removedObjects.release())
        (void)ShowError(status, nullptr);
}

BOOL VWizardSheet::OnInitDialog()
{
    const BOOL result = CSResizePropSheet::OnInitDialog();
    // A sheet of tabs has no page header and no wizard buttons.
    if (!IsWizard())
        return result;
    // The page header shows each page's title and subtitle; the sheet made
    // it already when it put its own font on the pages.
    if (!CSDialogFontSettings::substitutionOn()) {
        const SystemDialogFont font = GetSystemDialogFont();
        setUpPageHeader(CString(font.face.c_str()), font.pointSize);
    }
    // Gives the front page the same icon and buttons as VWizardPage::OnSetActive does. A page of
    // another class fails the cast and is left as it is.
    if (auto* page = dynamic_cast<VWizardPage*>(GetActivePage())) {
        setHeaderIcon(page->getHeaderIconId());
        page->setButtons(page->activeButtons());
    }
    // Keys and clicks reach the wizard, not its owner, from the start.
    if (!::GetFocus())
        (void)::SetFocus(GetDlgItem(NextButton));
    return result;
}

void VWizardSheet::setHeaderIcon(UINT bitmapId)
{
    m_headerIcon = bitmapId;
}

// Returns 0 or the first error status. Either argument may be null, but not both; the pages are
// added only when all the checks have passed.
uint32_t VWizardSheet::setup(RDReportDocument* document, int16_t flag, ReportWizardInfo* info)
{
    m_document = document;
    m_setupFlag = flag;
    m_info = info;
    if (!m_info && !m_document)
        return ReportError(Status::NotSupported);
    // A document passed in takes precedence over the record's own. Further down the choice is
    // written back, so that the record and the sheet name the same document.
    if (!m_document)
        m_document = m_info->document;
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::MemoryFull);
    if (!definition->getDataInterface()) {
        if (const uint32_t status = definition->createDataInterface())
            return status;
    }
    if (definition->getDataInterface() && !definition->getFieldManager())
        return ReportError(Status::NotSupported);
    // The record takes the definition's margins only when they could be read; otherwise it keeps
    // its own.
    std::array<int32_t, 4> margins{};
    if (m_info && definition->getPageMargins(margins))
        m_info->margins = margins;
    if (m_info)
        m_info->document = m_document;
    m_tablesAtSetup = countTables();
    m_topLevelTables = countTopLevelTables();
    // Cleared first, so that a second setup does not add to the lists of an earlier one.
    m_setupTables.clear();
    m_setupLinks.clear();
    m_setupGroups.clear();
    if (const DBDataInterface* data = getDataInterface()) {
        // The references held here keep a table that is removed later available to rollBackTables.
        for (int32_t index = 0; index < data->getNumberOfTables(); ++index)
            m_setupTables.emplace_back(data->getTables().getTable(index)->get());
        for (int32_t index = 0; index < data->getLinks().getSize(); ++index)
            m_setupLinks.emplace_back(data->getLinks().getLink(index)->get());
        m_setupGroups = data->copyPromptingVarGroups();
    }
    // Has to precede addPages, so that the recorded state is the one from before any page could
    // change it.
    m_removedObjects.keepFrom(*definition);
    return addPages();
}

// The order matters: added tables go first, then missing ones return, and only then are the links
// and parameter groups that refer to them put back. A failing step is shown and the remaining ones
// still run.
void VWizardSheet::rollBackTables()
{
    DBDataInterface* data = getDataInterface();
    if (!data)
        return;
    // Tables are matched by interface pointer and not by alias, so a table renamed in the meantime
    // still counts as the same one.
    const auto holds = [](const std::vector<ComPtr<IQETable>>& tables, IQETable* table) {
        return std::any_of(tables.begin(), tables.end(), [&](const ComPtr<IQETable>& each) { return each.get() == table; });
    };
    // Runs from the end because a removal shifts the indexes of the tables behind it.
    for (int32_t index = data->getNumberOfTables() - 1; index >= 0; --index) {
        DBDatabaseTable* table = data->getTables().getTable(index);
        if (holds(m_setupTables, table->get()))
            continue;
        // Its parameter group is kept under its alias.
        const CString alias = table->getAlias();
        // The parameter group goes only if its table really went; a table that could not be
        // removed keeps its group.
        if (data->removeTable(table) == 0 && !alias.IsEmpty())
            data->removePromptingVarGroup(alias);
    }
    std::vector<ComPtr<IQETable>> present;
    for (int32_t index = 0; index < data->getNumberOfTables(); ++index)
        present.emplace_back(data->getTables().getTable(index)->get());
    for (size_t place = 0; place < m_setupTables.size(); ++place) {
        if (holds(present, m_setupTables[place].get()))
            continue;
        // Setup order A, B, C with B removed and D added: the loop above leaves A, C, and B with
        // place 1 goes in at 1, giving A, B, C again. The minimum matters when an earlier table
        // could not be put back and the place would lie beyond the end of the list.
        const auto at = static_cast<int32_t>(std::min(place, static_cast<size_t>(data->getNumberOfTables())));
        if (const uint32_t status = data->addTable(m_setupTables[place].get(), at))
            (void)ShowError(status, m_hWnd);
    }
    if (const uint32_t status = data->replaceAllLinks(m_setupLinks))
        (void)ShowError(status, m_hWnd);
    if (const uint32_t status = data->restorePromptingVarGroups(m_setupGroups))
        (void)ShowError(status, m_hWnd);
    // Their fields are the restored tables' now.
    if (const uint32_t status = m_removedObjects.restore())
        (void)ShowError(status, m_hWnd);
}

bool VWizardSheet::hasDatabase() const
{
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    return definition && definition->getDataInterface();
}

// Uses the base interface, so it can count tables even where getDataInterface answers null because
// the interface is of another class.
int32_t VWizardSheet::countTables() const
{
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    RDDataInterfaceBase* data = definition ? definition->getDataInterface() : nullptr;
    return data ? data->getNumberOfTables() : 0;
}

VWizardPage* VWizardSheet::getWizardPage(int index) const
{
    return index >= 0 && index < getWizardPageCount() ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

VWizardPage* VWizardSheet::findWizardPage(UINT pageId) const
{
    for (const std::unique_ptr<VWizardPage>& page : m_pages) {
        if (page->getPageId() == pageId)
            return page.get();
    }
    return nullptr;
}

bool VWizardSheet::activateWizardPage(UINT pageId)
{
    VWizardPage* page = findWizardPage(pageId);
    // False both for an unknown identifier and when the property sheet refuses the change of page.
    return page && SetActivePage(page);
}

void VWizardSheet::appendPage(std::unique_ptr<VWizardPage> page)
{
    // The pointer is taken before the move, which leaves `page` empty.
    VWizardPage* added = page.get();
    m_pages.push_back(std::move(page));
    addPage(added);
}

void VWizardSheet::deletePage(int index)
{
    if (index < 0 || index >= getWizardPageCount())
        return;
    // The window is destroyed first, then the property sheet lets go of the page, and the erase
    // deletes the object last. Erasing earlier would leave the property sheet with a dangling
    // pointer.
    VWizardPage* page = m_pages[static_cast<size_t>(index)].get();
    if (page->m_hWnd)
        page->DestroyWindow();
    RemovePage(page);
    m_pages.erase(m_pages.begin() + index);
}

DBDataInterface* VWizardSheet::getDataInterface() const
{
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

bool VWizardSheet::isTopLevelTable(const DBDataInterface& data, int32_t index)
{
    const DBDatabaseTable* table = data.getTables().getTable(index);
    DBDatabaseTable parent;
    // A table counts as top-level when the lookup of its parent fails or finds an empty one. A
    // null table does not count.
    return table && (table->findParentTable(parent, false) != Status::Ok || !parent.get());
}

int32_t VWizardSheet::countTopLevelTables() const
{
    const DBDataInterface* data = getDataInterface();
    int32_t count = 0;
    for (int32_t index = 0; data && index < data->getNumberOfTables(); ++index)
        count += isTopLevelTable(*data, index) ? 1 : 0;
    return count;
}

VWizardPage* VWizardSheet::getLinkPage() const
{
    // The link page is found by position, so addLinkPage has to place it second, at index 1.
    return m_linkPagePresent ? getWizardPage(1) : nullptr;
}

void VWizardSheet::onTablesChanged(bool keepLinkPending)
{
    // Going from one top-level table to two adds the link page, from two to three keeps it, and
    // from three to one removes it and repaints the page in front. Unless `keepLinkPending` is
    // set, the link page is also told to make its links when next shown.
    m_topLevelTables = countTopLevelTables();
    if (m_topLevelTables > 1) {
        if (!m_linkPagePresent)
            addLinkPage();
        if (VWizardPage* links = getLinkPage(); links && !keepLinkPending)
            links->setAutoLinkPending();
    } else if (m_linkPagePresent) {
        removeLinkPage();
        if (CWnd* page = GetActivePage(); page && page->m_hWnd) {
            (void)::InvalidateRect(page->m_hWnd, nullptr, TRUE);
            (void)::UpdateWindow(page->m_hWnd);
        }
    }
    m_tablesChanged = true;
}

void VWizardSheet::linksShown()
{
    m_tablesChanged = false;
    m_linksSeen = true;
}

// Counts the tables that no link leads to. Links A to B and C to B reach only B, so A and C give
// 2; the chain A to B to C gives 1. A table without links counts as a start, and two tables linked
// in a circle give 0.
int32_t VWizardSheet::countLinkStartingPoints(const DBDataInterface& data)
{
    std::vector<CString> reached;
    const DBDatabaseLinkList& links = data.getLinks();
    for (int32_t index = 0; index < links.getSize(); ++index) {
        DBDatabaseField to;
        // A link whose target field cannot be read is skipped, so it does not mark its table as
        // reached.
        if (links.getLink(index)->getToField(to) == 0)
            reached.push_back(to.getTableAlias());
    }
    int32_t starts = 0;
    for (int32_t index = 0; index < data.getNumberOfTables(); ++index) {
        const CString alias = data.getTableAlias(index);
        // Aliases are compared without regard to case, so "Orders" and "ORDERS" are the same
        // table.
        const bool isReached = std::any_of(reached.begin(), reached.end(),
            [&](const CString& each) { return each.CompareNoCase(alias) == 0; });
        starts += isReached ? 0 : 1;
    }
    return starts;
}

void VWizardSheet::applyLinksOnClose()
{
    const DBDataInterface* data = getDataInterface();
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    if (!m_linkPagePresent || !data || !options || options->allowMultipleLinkPaths)
        return;
    // Only a warning: no links are changed, and the caller gets no result that could stop the
    // closing. One starting point or none passes silently.
    if (countLinkStartingPoints(*data) > 1)
        (void)MessageBoxFromResourcesForWindow(m_hWnd, MultipleStartsCaption, MultipleStartsText,
            MB_OK | MB_ICONEXCLAMATION);
}
