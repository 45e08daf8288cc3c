/*
 * Runs a tabbed dialog over a private copy of a group options record and fits its pages to the
 * sort direction. prepare makes all the pages and adds the first ones; the order and others pages
 * wait until sortDirectionChanged or namedGroupCountChanged adds them. Which pages are present is
 * judged from the page count against m_fullPageCount, so pages must be added and removed in a
 * fixed order. applyTo finally writes the pages into the caller's record.
 */
#include "designer/experts/VGroupPropertySheet.h"

#include "fields/lists/RDFieldItemLists.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDGroupOptions.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(VGroupPropertySheet, CSPropertySheet)
IMPLEMENT_DYNAMIC(VGroupOptionsSheet, VGroupPropertySheet)
IMPLEMENT_DYNAMIC(VChartGroupOptionsSheet, VGroupPropertySheet)
IMPLEMENT_DYNAMIC(VCrossTabGroupOptionsSheet, VGroupPropertySheet)

namespace {

// Common, Options, Specified Order and Others; the chart sheet has no Options page and so counts
// one fewer.
constexpr int32_t groupSheetFullPageCount = 4;
constexpr int32_t chartSheetFullPageCount = 3;

// Null when the definition's manager is not an RDFieldManager; buildFieldList then returns
// NotSupported.
RDFieldManager* groupSheetFieldManager(RDReportDefinition& definition)
{
    return dynamic_cast<RDFieldManager*>(definition.getFieldManager());
}

CString groupSheetCaption(UINT id)
{
    CString caption;
    caption.LoadString(id);
    return caption;
}

} // namespace

VGroupPropertySheet::VGroupPropertySheet(const CString& caption, RDReportDefinition& definition,
    const RDGroupOptions& record, int32_t fullPageCount)
    : CSPropertySheet(caption.GetString()), m_definition(definition),
      m_fieldManager(groupSheetFieldManager(definition)), m_record(std::make_unique<RDGroupOptions>(record)),
      m_previousDirection(record.getSortDirection()), m_fullPageCount(fullPageCount)
{
}

// Defined here, where RDGroupOptions is complete, because the header only declares the type and
// the unique_ptr must be able to delete it.
VGroupPropertySheet::~VGroupPropertySheet() = default;

void VGroupPropertySheet::createPages()
{
    m_commonPage = std::make_unique<RVGroupCommonPage>();
    m_optionsPage = std::make_unique<RVGroupOptionsPage>();
    m_orderPage = std::make_unique<VGroupOrderPage>();
    m_othersPage = std::make_unique<VGroupOthersPage>();
}

uint32_t VGroupPropertySheet::buildFieldList()
{
    m_fieldList.deleteAll();
    if (!m_fieldManager)
        return Status::NotSupported;
    FieldCollectOptions options;
    options.recurringOnly = 1;
    return m_fieldSource.fill(m_definition, *m_fieldManager, options, false, m_fieldList);
}

uint32_t VGroupPropertySheet::prepare(bool repeatHeader, bool keepTogether)
{
    createPages();
    AddPage(m_commonPage.get());
    AddPage(m_optionsPage.get());
    // The order and others pages are loaded now but not added, so that they are ready when the
    // sort direction calls for them.
    m_orderPage->setup(this, m_record.get(), &m_definition);
    m_othersPage->load(*m_record);
    m_optionsPage->setup(this, m_record.get(), m_fieldManager);
    m_optionsPage->model().repeatHeader = repeatHeader;
    m_optionsPage->model().keepTogether = keepTogether;
    m_commonPage->setSheet(this, m_record.get());
    return buildFieldList();
}

bool VGroupPropertySheet::hasPage(CPropertyPage* page) const
{
    return page && const_cast<VGroupPropertySheet*>(this)->GetPageIndex(page) >= 0;
}

int32_t VGroupPropertySheet::applyTo(RDGroupOptions& record)
{
    // A 0 from the common page stops the others before they write. The order page must come before
    // the others page, which changes a copy of the list the order page has just set.
    if (!m_commonPage->applyTo(record))
        return 0;
    (void)m_optionsPage->applyTo(record);
    m_orderPage->applyTo(record);
    m_othersPage->applyTo(record);
    return 1;
}

BOOL VGroupPropertySheet::OnInitDialog()
{
    const BOOL result = CSPropertySheet::OnInitDialog();
    m_initialised = true;
    // The pending value is put back to -1, meaning none, before the call. m_initialised is already
    // true, so the direction is now acted on and not stored again.
    if (m_pendingDirection >= 0)
        sortDirectionChanged(std::exchange(m_pendingDirection, -1));
    return result;
}

void VGroupPropertySheet::sortDirectionChanged(int32_t direction)
{
    if (!m_initialised) {
        m_pendingDirection = direction;
        if (m_optionsPage)
            m_optionsPage->setEnabled(direction != RDGroupOptions::SpecifiedOrder);
        return;
    }
    const bool specified = direction == RDGroupOptions::SpecifiedOrder;
    if (m_optionsPage)
        m_optionsPage->setEnabled(!specified);
    if (!specified) {
        // With a full count of 4, the sheet has 2 pages without the order page, 3 with it and 4
        // with Others too; for a chart these are 1, 2 and 3. Others is the last page and goes
        // first.
        if (GetPageCount() > m_fullPageCount - 2) {
            if (GetPageCount() == m_fullPageCount)
                RemovePage(m_othersPage.get());
            RemovePage(m_orderPage.get());
        }
    } else {
        // Adds the order page only when it is absent, then Others if the working record already
        // holds groups, which keeps Others last.
        if (GetPageCount() < m_fullPageCount - 1) {
            AddPage(m_orderPage.get());
            const RDValueRangeList* groups = m_record->getValueRangeList();
            if (groups && groups->getCount() > 0)
                AddPage(m_othersPage.get());
        }
        showOrderPage(direction);
    }
    // Set last, because showOrderPage compares the new direction with the old one.
    m_previousDirection = direction;
}

// The common page is written to the working record first, so that the order page's setup reads its
// current settings. The order page is brought to the front only on a change of direction; its
// zero-based index is 2 of 4 pages, or 1 of 3 for a chart.
void VGroupPropertySheet::showOrderPage(int32_t direction)
{
    (void)m_commonPage->applyTo(*m_record);
    m_orderPage->setup(this, m_record.get(), &m_definition);
    if (m_previousDirection != direction)
        SetActivePage(m_fullPageCount - 2);
}

// The page count tells whether Others is present, so repeated reports of the same count do
// nothing. While the order page is absent neither test matches.
void VGroupPropertySheet::namedGroupCountChanged(int32_t count)
{
    if (count >= 1 && GetPageCount() == m_fullPageCount - 1)
        AddPage(m_othersPage.get());
    else if (count == 0 && GetPageCount() == m_fullPageCount)
        RemovePage(m_othersPage.get());
}

VGroupOptionsSheet::VGroupOptionsSheet(UINT captionId, RDReportDefinition& definition, const RDGroupOptions& record)
    : VGroupPropertySheet(groupSheetCaption(captionId), definition, record, groupSheetFullPageCount)
{
}

VChartGroupOptionsSheet::VChartGroupOptionsSheet(RDReportDefinition& definition, const RDGroupOptions& record)
    : VGroupPropertySheet(CString(Caption), definition, record, chartSheetFullPageCount)
{
}

// Both arguments are ignored, since they belong to the options page. That page is made by
// createPages and then dropped, which is why sortDirectionChanged tests m_optionsPage for null.
uint32_t VChartGroupOptionsSheet::prepare(bool, bool)
{
    createPages();
    AddPage(m_commonPage.get());
    m_orderPage->setup(this, m_record.get(), &m_definition);
    m_othersPage->load(*m_record);
    m_commonPage->setSheet(this, m_record.get());
    // The chart's name block is never shown.
    m_optionsPage.reset();
    return buildFieldList();
}

int32_t VChartGroupOptionsSheet::applyTo(RDGroupOptions& record)
{
    if (!m_commonPage->applyTo(record))
        return 0;
    m_orderPage->applyTo(record);
    m_othersPage->applyTo(record);
    return 1;
}

VCrossTabGroupOptionsSheet::VCrossTabGroupOptionsSheet(RDReportDefinition& definition, const RDGroupOptions& record,
    bool row)
    : VGroupPropertySheet(CString(Caption), definition, record, groupSheetFullPageCount), m_row(row)
{
}

void VCrossTabGroupOptionsSheet::createPages()
{
    // setRow is called before the page moves into m_commonPage, whose type is the base page.
    // prepare calls this method, not the constructor, so m_row is already set and this override is
    // the one reached.
    auto common = std::make_unique<RVCrosstabGroupCommonPage>();
    common->setRow(m_row);
    m_commonPage = std::move(common);
    m_optionsPage = std::make_unique<RVGroupOptionsPage>();
    m_orderPage = std::make_unique<VGroupOrderPage>();
    m_othersPage = std::make_unique<VGroupOthersPage>();
}

uint32_t VCrossTabGroupOptionsSheet::prepare(bool repeatHeader, bool keepTogether)
{
    // The base call makes the pages through the createPages override, so they can be adjusted only
    // afterwards. The adjustments are made even when the field list failed, and that status is
    // still returned.
    const uint32_t status = VGroupPropertySheet::prepare(repeatHeader, keepTogether);
    m_optionsPage->setLayoutShown(false);
    m_commonPage->model().setSortOrderCount(RVGroupCommonPageModel::CrossTabSortOrderCount);
    return status;
}
