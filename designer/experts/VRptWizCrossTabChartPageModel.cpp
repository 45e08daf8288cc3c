/*
 * Keeps the chart choices of a cross-tab as a mode from 0 to 3 and a subdivided flag, and
 * translates them to and from list positions. Activation reads the stored definition, corrects
 * mode and flag to the groups that exist, and fills the lists from them. A choice updates mode,
 * flag or summary position and composes the title anew. Storing writes style, definition and title
 * into the wizard's chart info, using the helpers of the report wizard's chart page model for what
 * both have in common.
 */
#include "designer/experts/VRptWizCrossTabChartPageModel.h"

#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/WizardSummaryChoices.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <new>

namespace {

// Item data of the entries: which group an entry names.
constexpr int32_t firstRow = 0;
constexpr int32_t firstColumn = 1;
constexpr int32_t secondRow = 2;
constexpr int32_t secondColumn = 3;
constexpr int32_t noSubdivision = -1;

// (mode, flag) of a subdivision entry, by the group changed on and the entry's data.
struct CrossTabChartSubdivision {
    int32_t onChange;
    int32_t entry;
    int32_t mode;
    int16_t flag;
};
// Changing on the first row and subdividing by the first column gives mode 2 with flag 1; going
// back to no subdivision gives mode 0 with flag 0. Each pair of group and entry occurs once, so at
// most one rule applies.
constexpr CrossTabChartSubdivision crossTabChartSubdivisions[] = {
    {firstRow, noSubdivision, 0, 0},
    {firstRow, firstColumn, 2, 1},
    {firstRow, secondRow, 0, 1},
    {firstColumn, noSubdivision, 1, 0},
    {firstColumn, firstRow, 3, 1},
    {firstColumn, secondColumn, 1, 1},
};

bool crossTabChartOnRow(int32_t mode)
{
    // Modes 0 and 2 change on the first row, 1 and 3 on the first column. Subdividing never
    // switches the side.
    return mode == 0 || mode == 2;
}

} // namespace

VRptWizCrossTabChartPageModel::VRptWizCrossTabChartPageModel(ReportWizardInfo& info) : m_info(info)
{
    VRptWizChartPageModel::readStyle(info.chart, m_kind, m_title, m_automaticTitle);
}

bool VRptWizCrossTabChartPageModel::hasRows() const
{
    return !m_info.crossTab.rowGroups.empty();
}

bool VRptWizCrossTabChartPageModel::hasColumns() const
{
    return !m_info.crossTab.columnGroups.empty();
}

// The lists show the formula name, while groupTitle() gives the short name for the chart's title.
// Both give an empty text for a group that is not there.
CString VRptWizCrossTabChartPageModel::groupName(bool row, size_t index) const
{
    const auto& groups = row ? m_info.crossTab.rowGroups : m_info.crossTab.columnGroups;
    if (index >= groups.size())
        return CString();
    const RDFieldDefinitionInterface* field = groups[index]->options.getConditionField();
    return field ? field->getFormulaName() : CString();
}

CString VRptWizCrossTabChartPageModel::groupTitle(bool row, size_t index) const
{
    const auto& groups = row ? m_info.crossTab.rowGroups : m_info.crossTab.columnGroups;
    return index < groups.size() ? VRptWizChartPageModel::fieldTitle(groups[index]->options) : CString();
}

void VRptWizCrossTabChartPageModel::activate()
{
    // The cast gives null when there is no definition or one of another type, and the mode and
    // flag then stay as they were on this page. The fills come after it in this order because
    // fillOnChange() may correct the mode that fillSubdivisions() reads, and the title needs the
    // summaries.
    if (const auto* stored = dynamic_cast<const RDCrossTabValueGridDefinition*>(m_info.chart.chartDefinition)) {
        m_mode = static_cast<int32_t>(stored->getStoredLayout());
        m_subdivided = static_cast<int16_t>(stored->getSubdivide());
    }
    fillOnChange();
    fillSubdivisions();
    fillSummaries();
    composeTitle();
}

void VRptWizCrossTabChartPageModel::fillOnChange()
{
    m_onChange.clear();
    // A stored mode may name a side that has no groups now. With columns only, mode 0 or 2 becomes
    // 1; with rows only, mode 1 or 3 becomes 0. A single group in all leaves nothing to subdivide
    // by.
    if (!hasRows())
        m_mode = 1;
    if (!hasColumns())
        m_mode = 0;
    if (m_info.crossTab.rowGroups.size() + m_info.crossTab.columnGroups.size() < 2)
        m_subdivided = 0;
    if (hasRows() && hasColumns()) {
        m_onChange.push_back(Entry{groupName(false, 0), firstColumn});
        m_onChange.push_back(Entry{groupName(true, 0), firstRow});
    } else if (hasRows()) {
        m_onChange.push_back(Entry{groupName(true, 0), firstRow});
    } else if (hasColumns()) {
        m_onChange.push_back(Entry{groupName(false, 0), firstColumn});
    }
}

int32_t VRptWizCrossTabChartPageModel::getOnChangeSelection() const
{
    if (m_kind == VRptWizChartPageModel::NoChart || m_onChange.empty())
        return -1;
    // The column entry is listed before the row entry when both sides have groups, so a mode on
    // the row selects position 1. With one side only, its single entry is at 0.
    return hasRows() && hasColumns() ? (crossTabChartOnRow(m_mode) ? 1 : 0) : 0;
}

void VRptWizCrossTabChartPageModel::fillSubdivisions()
{
    CString none;
    none.LoadString(NoSubdivisionText);
    m_subdivisions = {Entry{none, noSubdivision}};
    const size_t rows = m_info.crossTab.rowGroups.size();
    const size_t columns = m_info.crossTab.columnGroups.size();
    if (rows > 0 && columns > 0) {
        // The first group of the other side comes before the second group of the same side.
        // getSubdivisionSelection() counts on this order.
        if (crossTabChartOnRow(m_mode)) {
            m_subdivisions.push_back(Entry{groupName(false, 0), firstColumn});
            if (rows >= 2)
                m_subdivisions.push_back(Entry{groupName(true, 1), secondRow});
        } else {
            m_subdivisions.push_back(Entry{groupName(true, 0), firstRow});
            if (columns >= 2)
                m_subdivisions.push_back(Entry{groupName(false, 1), secondColumn});
        }
    } else if (rows >= 2) {
        m_subdivisions.push_back(Entry{groupName(true, 1), secondRow});
    } else if (columns >= 2) {
        m_subdivisions.push_back(Entry{groupName(false, 1), secondColumn});
    }
}

int32_t VRptWizCrossTabChartPageModel::getSubdivisionSelection() const
{
    if (m_kind == VRptWizChartPageModel::NoChart)
        return -1;
    if (!m_subdivided)
        return 0;
    // Modes 2 and 3 name the other side's first group, listed right after the entry for none.
    // Modes 0 and 1 name the same side's second group, which is last: with two rows and one column
    // the list has three entries and the selection is 2, with two rows alone it is 1.
    return m_mode == 2 || m_mode == 3 ? 1 : static_cast<int32_t>(m_subdivisions.size()) - 1;
}

void VRptWizCrossTabChartPageModel::fillSummaries()
{
    m_summaries.clear();
    const auto& fields = m_info.crossTab.summarizedFields;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The cross-tab's field is copied into a summary info so that the test and the names used
        // for group summaries serve here too. The entry's data is the index in summarizedFields,
        // which differs from the list position once a field has been left out.
        SummaryWizardInfo summary;
        summary.summary = fields[i].field;
        summary.operation = fields[i].operation;
        summary.parameter = fields[i].n;
        summary.secondField = fields[i].secondField;
        if (VRptWizChartPageModel::isChartable(summary))
            m_summaries.push_back(Entry{WizardSummaryChoices::displayName(summary), static_cast<int32_t>(i)});
    }
    // A stored summary takes precedence over the remembered position. One that is no longer listed
    // changes nothing, and the clamp below then keeps the position within the list, or at 0 when
    // the list is empty.
    if (const auto* stored = dynamic_cast<const RDCrossTabValueGridDefinition*>(m_info.chart.chartDefinition)) {
        for (size_t i = 0; i < m_summaries.size(); ++i) {
            if (m_summaries[i].data == stored->getSummaryIndex())
                m_summaryPosition = static_cast<int32_t>(i);
        }
    }
    m_summaryPosition = std::clamp(m_summaryPosition, 0, std::max(0, static_cast<int32_t>(m_summaries.size()) - 1));
}

void VRptWizCrossTabChartPageModel::composeTitle()
{
    // True for an empty list as well, where the position is 0; the titles then stay as they are.
    if (m_summaryPosition >= static_cast<int32_t>(m_summaries.size()))
        return;
    const CrossTabDescription::SummaryEntry& entry =
        m_info.crossTab.summarizedFields[static_cast<size_t>(m_summaries[static_cast<size_t>(m_summaryPosition)].data)];
    SummaryWizardInfo summary;
    summary.summary = entry.field;
    summary.operation = entry.operation;
    summary.parameter = entry.n;
    summary.secondField = entry.secondField;
    const CString summaryName = VRptWizChartPageModel::summaryTitleName(summary);
    const bool onRow = crossTabChartOnRow(m_mode);
    // With row group country and column group year, mode 2 makes the pair "country & year" and the
    // title "Sum of amount / country & year"; mode 3 turns the pair round. Without a name to
    // subdivide by, the group stands alone.
    CString group = groupTitle(onRow, 0);
    if (m_subdivided) {
        // Modes 0 and 1 subdivide by the second group of the same side, 2 and 3 by the other side's first.
        const CString by = m_mode <= 1 ? groupTitle(onRow, 1) : groupTitle(!onRow, 0);
        if (!by.IsEmpty())
            group = VRptWizChartPageModel::formatPair(VRptWizChartPageModel::GroupPairTitle, group, by);
    }
    if (summaryName.IsEmpty() || group.IsEmpty())
        return;
    const CString composed = VRptWizChartPageModel::formatPair(VRptWizChartPageModel::SummaryByGroupTitle, summaryName,
        group);
    // A title the user typed differs from the automatic one and is left alone, while the automatic
    // title still moves on with the choices.
    if (m_title == m_automaticTitle)
        m_title = composed;
    m_automaticTitle = composed;
}

void VRptWizCrossTabChartPageModel::setKind(int32_t kind)
{
    if (kind >= VRptWizChartPageModel::NoChart && kind <= VRptWizChartPageModel::PieChart)
        m_kind = kind;
}

void VRptWizCrossTabChartPageModel::chooseOnChange(int32_t position)
{
    if (position < 0 || position >= static_cast<int32_t>(m_onChange.size()))
        return;
    // Changing sides drops the subdivision, because its entry may not exist in the other side's
    // list. With one side there is a single entry, and choosing it again keeps the subdivision.
    if (hasRows() && hasColumns()) {
        m_mode = m_onChange[static_cast<size_t>(position)].data == firstColumn ? 1 : 0;
        m_subdivided = 0;
    }
    fillSubdivisions();
    composeTitle();
}

void VRptWizCrossTabChartPageModel::chooseSubdivision(int32_t position)
{
    if (position < 0 || position >= static_cast<int32_t>(m_subdivisions.size()))
        return;
    // Taken from the mode before the loop changes it. The list need not be refilled afterwards,
    // since the new mode stays on the same side and so offers the same entries.
    const int32_t onChange = crossTabChartOnRow(m_mode) ? firstRow : firstColumn;
    for (const CrossTabChartSubdivision& rule : crossTabChartSubdivisions) {
        if (rule.onChange == onChange && rule.entry == m_subdivisions[static_cast<size_t>(position)].data) {
            m_mode = rule.mode;
            m_subdivided = rule.flag;
        }
    }
    composeTitle();
}

void VRptWizCrossTabChartPageModel::chooseSummary(int32_t position)
{
    if (position < 0 || position >= static_cast<int32_t>(m_summaries.size()))
        return;
    m_summaryPosition = position;
    composeTitle();
}

void VRptWizCrossTabChartPageModel::typeTitle(const CString& text)
{
    if (m_kind != VRptWizChartPageModel::NoChart)
        m_title = text;
}

void VRptWizCrossTabChartPageModel::next()
{
    m_info.chart.include = m_kind != VRptWizChartPageModel::NoChart ? 1 : 0;
}

void VRptWizCrossTabChartPageModel::store()
{
    ChartWizardInfo& chart = m_info.chart;
    if (m_kind == VRptWizChartPageModel::NoChart) {
        chart.include = 0;
        return;
    }
    // Nothing is written unless next() has set the include flag. A subdivided chart counts as one
    // of two groups, which matters for a pie only: its subtype is then 32 instead of 31.
    if (!chart.include || !VRptWizChartPageModel::storeChartStyle(m_info, m_kind, m_subdivided != 0))
        return;
    RDReportDefinition* definition = m_info.document ? m_info.document->getReportDefinition() : nullptr;
    if (!chart.chartDefinition)
        chart.chartDefinition = new (std::nothrow) RDCrossTabValueGridDefinition(definition);
    // An existing definition is reused only if it is a cross-tab one. One of another type, or a
    // failed allocation, gives null here, and the include flag that storeChartStyle() set is taken
    // back.
    auto* data = dynamic_cast<RDCrossTabValueGridDefinition*>(chart.chartDefinition);
    if (!data) {
        chart.include = 0;
        return;
    }
    // The field's index is stored, not the list position, which is how fillSummaries() finds the
    // entry again on the next visit.
    if (m_summaryPosition < static_cast<int32_t>(m_summaries.size()))
        data->setSummaryIndex(static_cast<uint16_t>(m_summaries[static_cast<size_t>(m_summaryPosition)].data));
    data->setLayout(static_cast<uint32_t>(m_mode));
    data->setSubdivide(static_cast<uint16_t>(m_subdivided));
    VRptWizChartPageModel::storeTitle(chart, m_title, m_automaticTitle);
}
