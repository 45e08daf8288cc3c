/*
 * Turns the wizard's groups and summaries into the two choice lists of the chart page, and the
 * choices made there into the wizard's chart info. The on-change list is filled first, because its
 * selection decides whose summaries are listed, and the title is composed last from both
 * selections. List positions are kept apart from the entries' data: the data is what gets stored,
 * as lists leave out what a chart cannot show. Next sets the include flag, and store relies on it
 * when it writes the choices.
 */
#include "designer/experts/VRptWizChartPageModel.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/WizardSummaryChoices.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryOperation.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <new>

namespace {

constexpr int32_t countOperation = 6;
constexpr int32_t distinctCountOperation = 9;

// Entry 0: on change of the first group, its summaries; entry 1: of the
// first and second groups, the second group's summaries.
constexpr ChartOnChangeChoice chartOnChangeChoices[] = {
    {0, 0, 0, 0},
    {1, 1, 1, 1},
};


CString chartPageFieldTitle(const GroupWizardInfo& group)
{
    return VRptWizChartPageModel::fieldTitle(group.getOptions());
}

} // namespace

const ChartOnChangeChoice* ChartOnChangeChoice::ofChoice(int16_t choice)
{
    for (const ChartOnChangeChoice& entry : chartOnChangeChoices) {
        if (entry.choice == choice)
            return &entry;
    }
    return nullptr;
}

// Both words must match a table entry. A stored pair such as (1, 0) is in no entry and gives null,
// and activate() then keeps the positions it has.
const ChartOnChangeChoice* ChartOnChangeChoice::ofChart(const ChartWizardInfo& chart)
{
    for (const ChartOnChangeChoice& entry : chartOnChangeChoices) {
        if (entry.onChangeOfGroup == chart.onChangeOfGroup && entry.secondGroup == chart.secondGroup)
            return &entry;
    }
    return nullptr;
}

VRptWizChartPageModel::VRptWizChartPageModel(ReportWizardInfo& info) : m_info(info)
{
    readStyle(info.chart, m_kind, m_title, m_automaticTitle);
}

// Leaves the three outputs as they are when there is no style or the chart is not included, so the
// caller's defaults stand. A title marked as default is also copied to the automatic title; being
// equal, the two let composeTitle() go on replacing it. A title typed by the user differs from the
// automatic one and is kept.
void VRptWizChartPageModel::readStyle(const ChartWizardInfo& chart, int32_t& kind, CString& title,
    CString& automaticTitle)
{
    const RDChartStyle* style = chart.chartStyle;
    if (!style || !chart.include)
        return;
    kind = style->graphType == 0 ? BarChart : style->graphType == 1 ? LineChart
        : style->graphType == 3                                      ? PieChart : NoChart;
    title = style->getTitle(RDChartStyle::TitleText);
    if (style->isTitleByDefault(RDChartStyle::TitleText))
        automaticTitle = title;
}

CString VRptWizChartPageModel::fieldTitle(const RDGroupOptions& group)
{
    const RDFieldDefinitionInterface* field = group.getConditionField();
    return field ? field->getShortName() : CString();
}

bool VRptWizChartPageModel::isChartable(const SummaryWizardInfo& summary)
{
    // The two counts give a number whatever the type of their field, so only the other operations
    // need a numeric field.
    return summary.operation == countOperation || summary.operation == distinctCountOperation
        || (summary.summary && summary.summary->isNumericField());
}

bool VRptWizChartPageModel::isChartable(const GroupWizardInfo& group)
{
    return std::any_of(group.summaries.begin(), group.summaries.end(),
        [](const SummaryWizardInfo& summary) { return isChartable(summary); });
}

VRptWizChartPageModel::GraphType VRptWizChartPageModel::graphTypeOf(int32_t kind, bool twoGroups)
{
    switch (kind) {
    case BarChart:
        return GraphType{0, 0};
    case LineChart:
        return GraphType{1, 13};
    case PieChart:
        return GraphType{3, twoGroups ? 32u : 31u};
    default:
        return GraphType{RDChartStyle::NoFamily, RDChartStyle::NoSubtype};
    }
}

void VRptWizChartPageModel::activate()
{
    // The order matters: the stored choice can only be looked up in a filled list, fillSummaries()
    // reads the position found, and the stored summary is looked up in the list that results.
    fillOnChange();
    // The info's choices, as an earlier visit stored them, found by their entries' data.
    const ChartOnChangeChoice* stored = m_info.chart.chartStyle ? ChartOnChangeChoice::ofChart(m_info.chart) : nullptr;
    for (size_t i = 0; stored && i < m_onChange.size(); ++i) {
        if (m_onChange[i].data == stored->choice)
            m_onChangePosition = static_cast<int32_t>(i);
    }
    fillSummaries();
    for (size_t i = 0; stored && i < m_summaries.size(); ++i) {
        if (m_summaries[i].data == m_info.chart.summaryIndex)
            m_summaryPosition = static_cast<int32_t>(i);
    }
    composeTitle();
}

void VRptWizChartPageModel::fillOnChange()
{
    m_onChange.clear();
    // An entry's position is not its choice. When the first group has nothing to chart but the
    // second has, the pair of groups stands at position 0 with choice 1, so the data has to be
    // read to learn the choice.
    if (!m_info.groups.empty() && isChartable(*m_info.groups[0]))
        m_onChange.push_back(Entry{chartPageFieldTitle(*m_info.groups[0]), chartOnChangeChoices[0].choice});
    if (m_info.groups.size() >= 2 && isChartable(*m_info.groups[1])) {
        m_onChange.push_back(Entry{formatPair(BothGroupsText, chartPageFieldTitle(*m_info.groups[0]),
                                       chartPageFieldTitle(*m_info.groups[1])),
            chartOnChangeChoices[1].choice});
    }
    // A remembered position beyond the list is lowered to its last entry.
    m_onChangePosition = std::clamp(m_onChangePosition, 0, std::max(0, static_cast<int32_t>(m_onChange.size()) - 1));
}

const ChartOnChangeChoice* VRptWizChartPageModel::chosen() const
{
    // An empty list leaves the position at 0, which this check turns into null; callers take null
    // as no choice to work with.
    if (m_onChangePosition < 0 || m_onChangePosition >= static_cast<int32_t>(m_onChange.size()))
        return nullptr;
    return ChartOnChangeChoice::ofChoice(static_cast<int16_t>(m_onChange[static_cast<size_t>(m_onChangePosition)].data));
}

void VRptWizChartPageModel::fillSummaries()
{
    m_summaries.clear();
    const ChartOnChangeChoice* choice = chosen();
    if (!choice || choice->summaryGroup >= static_cast<int32_t>(m_info.groups.size()))
        return;
    const std::vector<SummaryWizardInfo>& own = m_info.groups[static_cast<size_t>(choice->summaryGroup)]->summaries;
    for (size_t s = 0; s < own.size(); ++s) {
        // The data is the index in the group's own summaries. If the first of three cannot be
        // charted, the entries at positions 0 and 1 carry data 1 and 2, and choosing the first
        // entry stores 1.
        if (isChartable(own[s]))
            m_summaries.push_back(Entry{WizardSummaryChoices::displayName(own[s]), static_cast<int32_t>(s)});
    }
    m_summaryPosition = std::clamp(m_summaryPosition, 0, std::max(0, static_cast<int32_t>(m_summaries.size()) - 1));
}

void VRptWizChartPageModel::composeTitle()
{
    const ChartOnChangeChoice* choice = chosen();
    // The early returns leave both titles untouched, so an incomplete choice never blanks a title
    // composed before.
    if (!choice || m_summaryPosition >= static_cast<int32_t>(m_summaries.size()) || m_info.groups.empty())
        return;
    const SummaryWizardInfo& summary = m_info.groups[static_cast<size_t>(choice->summaryGroup)]
                                           ->summaries[static_cast<size_t>(m_summaries[static_cast<size_t>(m_summaryPosition)].data)];
    const CString summaryName = summaryTitleName(summary);
    CString groupName = chartPageFieldTitle(*m_info.groups[0]);
    if (choice->onChangeOfGroup == 1 && m_info.groups.size() >= 2) {
        const CString second = chartPageFieldTitle(*m_info.groups[1]);
        if (!second.IsEmpty())
            groupName = formatPair(GroupPairTitle, groupName, second);
    }
    if (summaryName.IsEmpty() || groupName.IsEmpty())
        return;
    const CString composed = formatPair(SummaryByGroupTitle, summaryName, groupName);
    // The title follows the choices only while it equals the last composed one. With "Sum of
    // amount / country" in both, adding a second group city makes both "Sum of amount / country &
    // city"; had the user typed "Sales", that would stay and only the automatic title would move
    // on. Both start empty, so the first composition fills the title.
    if (m_title == m_automaticTitle)
        m_title = composed;
    m_automaticTitle = composed;
}

void VRptWizChartPageModel::setKind(int32_t kind)
{
    if (kind >= NoChart && kind <= PieChart)
        m_kind = kind;
}

void VRptWizChartPageModel::chooseOnChange(int32_t position)
{
    if (position < 0 || position >= static_cast<int32_t>(m_onChange.size()))
        return;
    m_onChangePosition = position;
    // The summary position is carried over to the new group's list and lowered if need be:
    // position 2 becomes 1 in a list of two.
    fillSummaries();
    composeTitle();
}

void VRptWizChartPageModel::chooseSummary(int32_t position)
{
    if (position < 0 || position >= static_cast<int32_t>(m_summaries.size()))
        return;
    m_summaryPosition = position;
    composeTitle();
}

void VRptWizChartPageModel::typeTitle(const CString& text)
{
    // Without a chart the edit shows an empty text. Taking that as typed would lose the title,
    // which is kept here for when the user picks a chart kind again.
    if (m_kind != NoChart)
        m_title = text;
}

void VRptWizChartPageModel::next()
{
    m_info.chart.include = m_kind != NoChart ? 1 : 0;
}

// Reuses the info's style when it has one, so a second visit changes that style instead of making
// another. The kind must be a real chart kind, since the include flag is set to 1 on success.
bool VRptWizChartPageModel::storeChartStyle(ReportWizardInfo& info, int32_t kind, bool twoGroups)
{
    ChartWizardInfo& chart = info.chart;
    RDReportDefinition* definition = info.document ? info.document->getReportDefinition() : nullptr;
    if (!chart.chartStyle) {
        // A style made before and dropped since, which no chart took up, goes.
        if (chart.madeStyle && chart.madeStyle->getReferenceCount() == 0)
            delete chart.madeStyle;
        // Allocation that fails gives null instead of throwing, and the check below then leaves
        // the chart out. madeStyle remembers the style made here even if chartStyle is cleared
        // later, which is what the deletion above depends on.
        chart.madeStyle = chart.chartStyle = new (std::nothrow) RDChartStyle(definition);
    }
    if (!chart.chartStyle) {
        chart.include = 0;
        return false;
    }
    const GraphType type = graphTypeOf(kind, twoGroups);
    chart.chartStyle->graphType = type.type;
    chart.chartStyle->graphSubtype = type.subtype;
    chart.chartStyle->applyTypeDefaults();
    chart.include = 1;
    chart.chartStyle->applyGraphType();
    return true;
}

void VRptWizChartPageModel::storeTitle(ChartWizardInfo& chart, const CString& title, const CString& automaticTitle)
{
    if (!chart.chartStyle)
        return;
    chart.chartStyle->setTitle(title);
    // This flag is what readStyle() reads on a later visit to decide whether the title still
    // follows the choices.
    chart.chartStyle->setTitleByDefault(RDChartStyle::TitleText, title == automaticTitle ? 1 : 0);
}

CString VRptWizChartPageModel::formatPair(UINT id, const CString& first, const CString& second)
{
    CString text;
    text.LoadString(id);
    // The patterns are replaced as plain text, not by a printf-style call, so a translated string
    // may put the second name before the first.
    text.Replace(u"%1s", first.GetString());
    text.Replace(u"%2s", second.GetString());
    return text;
}

CString VRptWizChartPageModel::summaryTitleName(const SummaryWizardInfo& summary)
{
    if (!summary.summary)
        return CString();
    return FormatSummaryName(summary.operation, summary.summary->getShortName(),
        summary.secondField ? summary.secondField->getShortName() : CString(), summary.parameter, false);
}

void VRptWizChartPageModel::store()
{
    ChartWizardInfo& chart = m_info.chart;
    // Only the flag is cleared. The style and the choices stay in the info, but readStyle() passes
    // over a style whose chart is not included.
    if (m_kind == NoChart) {
        chart.include = 0;
        return;
    }
    const ChartOnChangeChoice* choice = chosen();
    // The choices are written only while the include flag is set, so next() has to run before
    // this. The test must also come before storeChartStyle(), which sets the flag itself.
    if (chart.include && choice) {
        chart.onChangeOfGroup = choice->onChangeOfGroup;
        chart.secondGroup = choice->secondGroup;
        if (m_summaryPosition < static_cast<int32_t>(m_summaries.size()))
            chart.summaryIndex = static_cast<int16_t>(m_summaries[static_cast<size_t>(m_summaryPosition)].data);
    }
    if (!storeChartStyle(m_info, m_kind, choice && choice->onChangeOfGroup == 1))
        return;
    RDReportDefinition* definition = m_info.document ? m_info.document->getReportDefinition() : nullptr;
    if (!chart.chartDefinition)
        chart.chartDefinition = new (std::nothrow) RDGroupValueGridDefinition(definition);
    // A chart needs both its style and its definition, so the flag that storeChartStyle() has just
    // set is taken back when the definition cannot be made.
    if (!chart.chartDefinition)
        chart.include = 0;
    storeTitle(chart, m_title, m_automaticTitle);
}
