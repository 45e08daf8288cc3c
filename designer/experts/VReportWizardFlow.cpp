/*
 * Decides the report wizard's page order, header texts and buttons from the wizard's info and the
 * number of tables, and keeps no state of its own. nextPage and backPage answer only where the
 * path leaves the list of pagesOfKind, and give 0 to mean the neighbour in that list. Since both
 * read the info as it stands, a page has to store its values before asking. A change to one
 * direction usually needs a matching change in the other.
 */
#include "designer/experts/VReportWizardFlow.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VWizardPage.h"

#include <array>

namespace {

// One row per page: page, title, subtitle, icon. A page added to the enum needs a row here, or
// headerOf gives it zeros for its texts and icon.
constexpr std::array<ReportWizardPageHeader, 13> reportWizardHeaders{{
    {DataPageId, 19004, 19008, 19322},
    {LinkPageId, 19022, 19023, 0},
    {FieldsPageId, 19002, 19006, 19323},
    {GroupsPageId, 19003, 19007, 19325},
    {TotalsPageId, 19005, 19009, 19328},
    {TopNPageId, 19016, 19017, 0},
    {ChartPageId, 19014, 19015, 0},
    {SelectPageId, 19018, 19019, 19321},
    {StylePageId, 19013, 19021, 19331},
    {CrossTabPageId, 19032, 19031, 19324},
    {CrossTabChartPageId, 19014, 19015, 0},
    {CrossTabStylePageId, 19027, 19028, 19324},
    {LabelPageId, 19024, 19025, 19330},
}};

// Either a row or a column group is enough.
bool reportWizardHasCrossTabGroups(const ReportWizardInfo& info)
{
    return !info.crossTab.columnGroups.empty() || !info.crossTab.rowGroups.empty();
}

bool reportWizardHasFields(const ReportWizardInfo& info)
{
    return !info.fields.empty();
}

} // namespace

std::vector<UINT> VReportWizardFlow::pagesOfKind(int32_t kind)
{
    switch (kind) {
    case ReportWizardInfo::StandardKind:
        // The order matters: Next on the Fields page returns 0 when fields are chosen, which leads
        // to Groups here but to Label in the mailing-label list.
        return {DataPageId, LinkPageId, FieldsPageId, GroupsPageId, TotalsPageId, TopNPageId, ChartPageId,
            SelectPageId, StylePageId};
    case ReportWizardInfo::CrossTabKind:
        return {DataPageId, LinkPageId, CrossTabPageId, CrossTabChartPageId, SelectPageId, CrossTabStylePageId};
    case ReportWizardInfo::MailingLabelKind:
        return {DataPageId, LinkPageId, FieldsPageId, LabelPageId, SelectPageId};
    default:
        return {};
    }
}

ReportWizardPageHeader VReportWizardFlow::headerOf(UINT pageId)
{
    for (const ReportWizardPageHeader& header : reportWizardHeaders) {
        if (header.pageId == pageId)
            return header;
    }
    return ReportWizardPageHeader{0, 0, 0, 0};
}

bool VReportWizardFlow::isChartPossible(const ReportWizardInfo& info)
{
    // A cross-tab is judged by its own chart test; the other kinds share the one based on groups.
    if (info.kind == ReportWizardInfo::CrossTabKind)
        return info.isCrossTabChartPossible();
    return info.isChartPossible();
}

UINT VReportWizardFlow::nextPage(UINT pageId, const ReportWizardInfo& info, int32_t tables)
{
    const int32_t kind = info.kind;
    switch (pageId) {
    case DataPageId:
        // With no table there is nothing to link or pick from, so a standard run jumps to Style
        // and a label run to Label.
        if (tables == 0 && kind == ReportWizardInfo::StandardKind)
            return StylePageId;
        if (tables == 0 && kind == ReportWizardInfo::MailingLabelKind)
            return LabelPageId;
        // A single table has nothing to be linked with, so Link is skipped. For a standard run, 1
        // table leads to Fields and 3 tables lead to Link.
        if (tables == 1)
            return kind == ReportWizardInfo::CrossTabKind ? CrossTabPageId : FieldsPageId;
        return LinkPageId;
    case LinkPageId:
        return kind == ReportWizardInfo::CrossTabKind ? CrossTabPageId : FieldsPageId;
    case FieldsPageId:
        // A standard report without fields has nothing to group, total or select by, so those
        // pages are passed over.
        if (kind == ReportWizardInfo::StandardKind && !reportWizardHasFields(info))
            return StylePageId;
        return 0;
    case GroupsPageId:
        // Totals needs a group to summarize in; without one the path goes straight to Select.
        return info.groups.empty() ? SelectPageId : TotalsPageId;
    case TotalsPageId:
        return info.hasGroupSummaries() ? TopNPageId : SelectPageId;
    case TopNPageId:
        return isChartPossible(info) ? ChartPageId : StylePageId;
    case ChartPageId:
    case CrossTabChartPageId:
    case LabelPageId:
        return SelectPageId;
    case CrossTabPageId:
        if (isChartPossible(info))
            return CrossTabChartPageId;
        // Without a chart, a cross-tab that has a group goes to Select, and one with none goes
        // directly to its Style page.
        return reportWizardHasCrossTabGroups(info) ? SelectPageId : CrossTabStylePageId;
    default:
        return 0;
    }
}

UINT VReportWizardFlow::backPage(UINT pageId, const ReportWizardInfo& info, int32_t tables, bool hasDatabase)
{
    const int32_t kind = info.kind;
    switch (pageId) {
    case LinkPageId:
        return DataPageId;
    case FieldsPageId:
    case CrossTabPageId:
        // Mirrors the skip in nextPage: Link was not shown for a single table, so Back passes it
        // over too.
        return tables == 1 ? DataPageId : LinkPageId;
    case GroupsPageId:
        return FieldsPageId;
    case TotalsPageId:
        return GroupsPageId;
    case TopNPageId:
        return TotalsPageId;
    case ChartPageId:
        return TopNPageId;
    case CrossTabChartPageId:
        return CrossTabPageId;
    case SelectPageId:
        // Select is reached from several pages, so the one to return to is worked out again from
        // the info. The tests run from the earliest exit to the latest: no fields gives Fields, no
        // groups gives Groups, and only then do chart and summaries count.
        if (kind == ReportWizardInfo::CrossTabKind)
            return isChartPossible(info) ? CrossTabChartPageId : CrossTabPageId;
        if (kind == ReportWizardInfo::MailingLabelKind)
            return LabelPageId;
        if (!reportWizardHasFields(info))
            return FieldsPageId;
        if (info.groups.empty())
            return GroupsPageId;
        if (isChartPossible(info))
            return ChartPageId;
        return info.hasGroupSummaries() ? TopNPageId : TotalsPageId;
    case StylePageId:
        // Mirrors the jump from Data to Style when there is no table.
        if (!hasDatabase || tables == 0)
            return DataPageId;
        return reportWizardHasFields(info) ? SelectPageId : FieldsPageId;
    case CrossTabStylePageId:
        // Select was passed over when the cross-tab had no group, so Back passes it over as well.
        return reportWizardHasCrossTabGroups(info) ? SelectPageId : CrossTabPageId;
    case LabelPageId:
        return !hasDatabase || tables == 0 ? DataPageId : FieldsPageId;
    default:
        return 0;
    }
}

bool VReportWizardFlow::storesOnBack(UINT pageId)
{
    // The links drawn on the Link page are applied only when it is left forward.
    return pageId != LinkPageId;
}

DWORD VReportWizardFlow::buttonsOnActivation(UINT pageId, DWORD byPosition, const ReportWizardInfo& info,
    int32_t tables)
{
    constexpr DWORD back = VWizardPage::BackFlag;
    constexpr DWORD next = VWizardPage::NextFlag;
    constexpr DWORD finish = VWizardPage::FinishFlag;
    switch (pageId) {
    case DataPageId:
        // The buttons of the position are ignored here. With tables the result is 2 | 4 = 6, Next
        // and Finish; without tables it is 4, Finish alone.
        if (info.kind == ReportWizardInfo::CrossTabKind)
            return tables > 0 ? next | finish : finish;
        return byPosition | finish;
    case StylePageId:
        return back | finish;
    case LabelPageId:
        // Next is withheld while there is no table or no field, leaving 1 | 4 = 5, Back and
        // Finish.
        if (tables == 0 || !reportWizardHasFields(info))
            return back | finish;
        return byPosition | finish;
    default:
        return byPosition | finish;
    }
}
