// The automatic chart titles: while a title's by-default flag is set, its
// text is derived from what the chart shows (the kind of its value grid,
// the summaries and groupings, the graph type and the group the chart sits
// in) instead of typed by the user.
#include "analysis/chart/RDChartDefinition.h"

#include "analysis/chart/ChartTitleFacts.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/strings/CSString.h"
#include "foundation/strings/MessageFormatter.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"

#include <array>

namespace {

// Resource text for a title. When the string for `id` cannot be loaded, the built-in `fallback` is
// used, so a missing resource still gives a readable title.
CString text(uint32_t id, const char16_t* fallback)
{
    CSString loaded;
    if (!loaded.loadStringSafe(id))
        loaded = fallback;
    return CString(loaded.GetString());
}

// Fills a two-place message pattern. The pattern itself comes from `text`, so a translation may
// reorder or reword it around the two arguments.
CString formatTwo(uint32_t id, const char16_t* fallback, const CString& a, const CString& b)
{
    const CString format = text(id, fallback);
    std::array<char16_t, 1024> buffer{};
    const MessageArgument arguments[] = {MessageArgument(a), MessageArgument(b)};
    // If the formatting reports failure, the two parts are still shown, joined by a plain space;
    // the 1024-unit buffer is not read in that case.
    if (!FormatMessageText(buffer.data(), buffer.size(), format.GetString(), arguments))
        return a + u" " + b;
    return CString(buffer.data());
}

// Joins two names of equal rank, such as the fields of two groupings.
CString combined(const CString& a, const CString& b)
{
    return formatTwo(RDChartDefinition::TitleCombinedString, u"%1s & %2s", a, b);
}

// Puts what is measured before what it is grouped by: the first argument is the summary or values
// text, the second the groups text.
CString over(const CString& a, const CString& b)
{
    return formatTwo(RDChartDefinition::TitleOverString, u"%1s / %2s", a, b);
}

// A summary with `plain` 0 names its operation and field; with `plain` set
// it is the summarized field's own name. Other fields give their names.
CString titleTextOf(const RDFieldDefinitionInterface* field, bool plain)
{
    // The summary test has to come first. A summary that is also an RDFieldDefinition would
    // otherwise be caught by the general test below, and `plain` would have no effect.
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
        return summary->getSummaryDisplayName(plain);
    if (const auto* definition = dynamic_cast<const RDFieldDefinition*>(field))
        return definition->getDisplayName();
    // A null field ends up here as well, since both casts then give null; callers can pass on a
    // lookup result unchecked and get an empty text.
    return CString();
}

// What the updaters read from a value grid of the group or detail kind.
struct StandardView {
    // Both pointers refer to the same value grid. `detail` stays null for a grid that is not a
    // detail grid, and with both null the view answers 0, false and empty texts, so the updaters
    // need no null checks of their own.
    const RDStandardValueGridDefinition* grid = nullptr;
    const RDDetailValueGridDefinition* detail = nullptr;

    int32_t summaries() const { return grid ? grid->getSummaryCount() : 0; }
    int32_t groups() const { return grid ? grid->getGroupCount() : 0; }
    bool forEachRecord() const { return detail && detail->getForEachRecord(); }
    bool forAllRecords() const { return grid && grid->getForAllRecords(); }
    // A detail chart's summary plotted unsummarized shows its field as such.
    bool plainOf(int32_t index) const { return detail && detail->getSummarizeFlag(index) != 0; }
    CString summary(int32_t index, bool plain) const
    {
        return grid ? titleTextOf(grid->getSummaryField(index), plain) : CString();
    }
    // The summary in the form its own summarize flag asks for; the flag is read by the same index
    // as the summary.
    CString summaryWithFlag(int32_t index) const { return summary(index, plainOf(index)); }
    CString group(int32_t index) const
    {
        return grid ? titleTextOf(grid->getGroupConditionField(index), false) : CString();
    }
    // Group 0's field, and group 1's with it when there are two.
    CString groupsText() const
    {
        // Groupings after the second are not named.
        return groups() > 1 ? combined(group(0), group(1)) : group(0);
    }
};

StandardView standardView(RDValueGridDefinitionBase* valueGrid)
{
    StandardView view;
    view.grid = dynamic_cast<const RDStandardValueGridDefinition*>(valueGrid);
    view.detail = dynamic_cast<const RDDetailValueGridDefinition*>(valueGrid);
    return view;
}

// What the updaters read from a value grid of the cross-tab kind.
struct CrossTabView {
    const RDCrossTabValueGridDefinition* grid = nullptr;
    const RDCrossTabDefinition* crossTab = nullptr;
    int32_t rowCount = 0;
    int32_t columnCount = 0;

    // Must be tested before `subdivided`, `row`, `column` or `first`, which use the pointers
    // unchecked. `crossTab` is only reached through `grid`, so a set `crossTab` means that `grid`
    // is set too.
    bool usable() const { return crossTab && rowCount + columnCount > 0; }
    // The subdivide flag counts once the cross-tab has two groupings.
    bool subdivided() const { return grid->getSubdivide() && rowCount + columnCount >= 2; }
    CString row(int32_t i) const { return titleTextOf(conditionOf(crossTab->getRowGroupCondition(i)), false); }
    CString column(int32_t i) const { return titleTextOf(conditionOf(crossTab->getColumnGroupCondition(i)), false); }
    static const RDFieldDefinitionInterface* conditionOf(const RDGroupOptions* options)
    {
        // A grouping without options becomes a null field, which `titleTextOf` turns into an empty
        // text.
        return options ? options->getConditionField() : nullptr;
    }
    // The first grouping of the layout, and whether the second applies
    // (its text in `second`).
    CString first(bool& hasSecond, CString& second) const
    {
        const uint32_t layout = grid->getLayout();
        hasSecond = false;
        switch (layout) {
        case 1:
            // Here both groupings are columns, so one column and one row grouping give no second,
            // although `subdivided` counts two groupings. Callers therefore test both conditions.
            hasSecond = columnCount > 1;
            second = hasSecond ? column(1) : CString();
            return column(0);
        case 2:
            hasSecond = columnCount >= 1;
            second = hasSecond ? column(0) : CString();
            return row(0);
        case 3:
            hasSecond = rowCount >= 1;
            second = hasSecond ? row(0) : CString();
            return column(0);
        default:
            hasSecond = rowCount > 1;
            second = hasSecond ? row(1) : CString();
            return row(0);
        }
    }
};

// Follows the grid to its cross-tab object and that object's definition. A break anywhere in the
// chain leaves `crossTab` null and both counts 0, which `usable` reports as false.
CrossTabView crossTabView(RDValueGridDefinitionBase* valueGrid)
{
    CrossTabView view;
    view.grid = dynamic_cast<const RDCrossTabValueGridDefinition*>(valueGrid);
    const auto* object = view.grid ? dynamic_cast<const RDCrossTabObject*>(view.grid->getGridObject()) : nullptr;
    view.crossTab = object ? object->getCrossTabDefinition() : nullptr;
    if (view.crossTab) {
        view.rowCount = view.crossTab->countRowGroupings();
        view.columnCount = view.crossTab->countColumnGroupings();
    }
    return view;
}

// The types that plot values against values: their groups title names a summary rather than a
// grouping.
bool isScatterOrBubble(const RDChartStyle& style)
{
    return style.graphType == 7 || style.graphType == 9;
}

// The data and series titles are given a text only when this holds; for other graph types their
// updaters store an empty one.
bool hasAxesOrThreeD(const RDChartStyle& style)
{
    return style.hasGroupAndDataAxes() || style.isGraphTypeCode5or6();
}

} // namespace

// Runs the updater of each title that is still by default. A null style or value grid is replaced
// by the chart's own.
uint32_t RDChartDefinition::updateDefaultTitles(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid)
{
    style = style ? style : getStyle();
    valueGrid = valueGrid ? valueGrid : getValueGridDefinition();
    // An incomplete value grid leaves all titles as they are, rather than deriving texts from a
    // half-filled definition.
    if (!style || !valueGrid || !valueGrid->isComplete())
        return 0;
    using Updater = uint32_t (RDChartDefinition::*)(RDChartStyle*, RDValueGridDefinitionBase*);
    // Pairs each title's flag with the updater that writes that title. A new automatic title needs
    // an entry here, or its updater is not run by this loop.
    static constexpr std::pair<RDChartStyle::Title, Updater> Updaters[] = {
        {RDChartStyle::TitleText, &RDChartDefinition::updateTitle},
        {RDChartStyle::SubTitleText, &RDChartDefinition::updateSubTitle},
        {RDChartStyle::FootnoteText, &RDChartDefinition::updateFootnote},
        {RDChartStyle::GroupsTitleText, &RDChartDefinition::updateGroupsTitle},
        {RDChartStyle::DataTitleText, &RDChartDefinition::updateDataTitle},
        {RDChartStyle::SeriesTitleText, &RDChartDefinition::updateSeriesTitle},
    };
    uint32_t answer = 0;
    for (const auto& [title, updater] : Updaters) {
        // A title whose flag is off is skipped, which is what keeps a text typed by the user.
        if (style->isTitleByDefault(title))
            answer = (this->*updater)(style, valueGrid);
    }
    return answer;
}

// Names the first summary over the groupings, or the kind of chart where no single summary
// describes it. Called directly, it overwrites the title: neither the by-default flag nor the
// completeness of the grid is tested here.
uint32_t RDChartDefinition::updateTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid)
{
    style = style ? style : getStyle();
    valueGrid = valueGrid ? valueGrid : getValueGridDefinition();
    if (!style || !valueGrid)
        return 0;
    switch (valueGrid->getKind()) {
    case RDValueGridDefinitionBase::GroupKind: {
        const StandardView view = standardView(valueGrid);
        style->setTitle(over(view.summary(0, false), view.groupsText()));
        return 0;
    }
    case RDValueGridDefinitionBase::CrossTabKind: {
        const CrossTabView view = crossTabView(valueGrid);
        // Returns without storing anything, so a cross-tab with no groupings keeps the title it
        // had.
        if (!view.usable())
            return 0;
        bool hasSecond = false;
        CString second;
        CString groups = view.first(hasSecond, second);
        // The second grouping is named only if the chart is subdivided and the layout really has
        // one. With layout 1, one column and one row grouping, `subdivided` can be true while
        // `hasSecond` is false, and the title names the column alone.
        if (view.subdivided() && hasSecond)
            groups = combined(groups, second);
        style->setTitle(over(titleTextOf(view.grid->getSummaryField(), false), groups));
        return 0;
    }
    case RDValueGridDefinitionBase::OlapKind:
        style->setTitle(text(OlapChartString, u"OLAP chart"));
        return 0;
    default:
        break;
    }
    // Detail grids are handled from here on. The order of the tests matters: "for all records"
    // wins over the graph type, and the graph type wins over the number of summaries.
    const StandardView view = standardView(valueGrid);
    if (view.forAllRecords()) {
        // Level 0 is the whole report, hence grand totals; a chart inside a group shows that
        // group's subtotals.
        style->setTitle(valueGrid->getLevel() == 0 ? text(GrandTotalsString, u"Showing GrandTotals")
                                                   : text(SubTotalsString, u"Showing SubTotals"));
    } else if (style->graphType == 7) {
        style->setTitle(text(ScatterChartString, u"Scatter Chart"));
    } else if (style->graphType == 9) {
        style->setTitle(text(BubbleChartString, u"Bubble Chart"));
    } else if (style->graphType == 10) {
        style->setTitle(text(StockChartString, u"Stock Chart"));
    } else if (!view.forEachRecord() && view.summaries() == 1) {
        // Groups the records, so the summary is named as its summarize flag says: with its
        // operation, or as the bare field when it is plotted unsummarized.
        style->setTitle(over(view.summaryWithFlag(0), view.groupsText()));
    } else if (view.forEachRecord() && view.summaries() == 1) {
        // With a point for each record nothing is summarized, so the field's own name is used and
        // "records" takes the place of the groupings.
        style->setTitle(over(view.summary(0, true), text(RecordsString, u"records")));
    } else {
        // With no summary or several there is no one name to give, and the title is cleared.
        style->setTitle(CString());
    }
    return 0;
}

// Names the group the chart sits in, taken from the report rather than from the value grid's own
// groupings.
uint32_t RDChartDefinition::updateSubTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid)
{
    style = style ? style : getStyle();
    valueGrid = valueGrid ? valueGrid : getValueGridDefinition();
    if (!style || !valueGrid)
        return 0;
    const uint16_t level = valueGrid->getLevel();
    const RDReportDefinition* report = getReportDefinition();
    // Levels count from 1 and group area pairs from 0: a chart at level 2 reads pair 1. Level 0
    // has no pair, and the test on `level` also keeps the index from going below 0.
    const RDGroupAreaPair* pair = level > 0 && report ? report->getGroupAreaPair(level - 1) : nullptr;
    const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
    // Outside a group, or without a condition field, the subtitle is cleared so that a chart moved
    // out of its group does not keep the old text.
    if (!field) {
        style->setSubTitle(CString());
        return 0;
    }
    // With the built-in text and a group on Country this gives "For @Country".
    style->setSubTitle(text(ForGroupString, u"For ") + u"@" + titleTextOf(field, false));
    return 0;
}

// The footnote is used for bubble charts alone, to say which value the bubble size stands for.
uint32_t RDChartDefinition::updateFootnote(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid)
{
    style = style ? style : getStyle();
    valueGrid = valueGrid ? valueGrid : getValueGridDefinition();
    if (!style || !valueGrid)
        return 0;
    const StandardView view = standardView(valueGrid);
    // The size is the third summary, index 2, so at least three are needed. All other cases clear
    // the footnote.
    if (view.detail && !view.forEachRecord() && !view.forAllRecords() && view.summaries() >= 3
        && style->graphType == 9) {
        style->setFootnote(text(BubbleSizeString, u"Bubble size based on ") + view.summaryWithFlag(2));
        return 0;
    }
    style->setFootnote(CString());
    return 0;
}

// Names the groupings along the group axis, or the first value for a scatter or bubble chart. It
// shares the second grouping with `updateSeriesTitle`: either it is joined to the first here, or
// it becomes the series title.
uint32_t RDChartDefinition::updateGroupsTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid)
{
    style = style ? style : getStyle();
    valueGrid = valueGrid ? valueGrid : getValueGridDefinition();
    if (!style || !valueGrid)
        return 0;
    const bool threeD = style->isGraphTypeCode5or6();
    switch (valueGrid->getKind()) {
    case RDValueGridDefinitionBase::GroupKind: {
        const StandardView view = standardView(valueGrid);
        // For graph types 5 and 6 the second grouping has an axis of its own and
        // `updateSeriesTitle` names it, so only the first appears here.
        style->setGroupsTitle(view.groups() > 1 && !threeD ? view.groupsText() : view.group(0));
        return 0;
    }
    case RDValueGridDefinitionBase::CrossTabKind: {
        const CrossTabView view = crossTabView(valueGrid);
        if (!view.usable())
            return 0;
        bool hasSecond = false;
        CString second;
        CString groups = view.first(hasSecond, second);
        // The same split as for the group kind: on types 5 and 6 the second grouping is left to
        // the series title.
        if (view.subdivided() && !threeD && hasSecond)
            groups = combined(groups, second);
        style->setGroupsTitle(groups);
        return 0;
    }
    case RDValueGridDefinitionBase::OlapKind:
        style->setGroupsTitle(CString());
        return 0;
    default:
        break;
    }
    const StandardView view = standardView(valueGrid);
    const bool one = view.summaries() == 1;
    CString groups;
    if (!view.forEachRecord()) {
        // A chart for all records has no groupings to name, so the title stays empty.
        if (!view.forAllRecords()) {
            if (isScatterOrBubble(*style))
                groups = view.summaryWithFlag(0);
            else if (one)
                groups = threeD ? view.group(0) : view.groupsText();
        }
    } else if (one) {
        // For each record there is no grouping, so the axis is labelled "records" unless it
        // carries a value.
        groups = isScatterOrBubble(*style) ? view.summaryWithFlag(0) : text(RecordsString, u"records");
    }
    style->setGroupsTitle(groups);
    return 0;
}

// Names the value on the data axis. The text starts empty and is stored at the end in every case,
// so a change to a graph type without axes clears the former title.
uint32_t RDChartDefinition::updateDataTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid)
{
    style = style ? style : getStyle();
    valueGrid = valueGrid ? valueGrid : getValueGridDefinition();
    if (!style || !valueGrid)
        return 0;
    CString data;
    if (hasAxesOrThreeD(*style)) {
        switch (valueGrid->getKind()) {
        case RDValueGridDefinitionBase::GroupKind:
            // The group and cross-tab kinds name their summary with its operation; the summarize
            // flag is consulted for detail grids only.
            data = standardView(valueGrid).summary(0, false);
            break;
        case RDValueGridDefinitionBase::CrossTabKind: {
            const auto* grid = dynamic_cast<const RDCrossTabValueGridDefinition*>(valueGrid);
            data = grid ? titleTextOf(grid->getSummaryField(), false) : CString();
            break;
        }
        case RDValueGridDefinitionBase::DetailKind: {
            const StandardView view = standardView(valueGrid);
            const uint32_t type = style->graphType;
            // Types 7, 9 and 10 are kept apart from the test for a single summary below. Type 10
            // gets no data title, and 7 and 9 take the second summary, since the groups title has
            // the first.
            if (type == 7 || type == 9 || type == 10) {
                if (!view.forEachRecord() && !view.forAllRecords() && view.summaries() >= 2 && type != 10)
                    data = view.summaryWithFlag(1);
            } else if (!view.forEachRecord()) {
                if (!view.forAllRecords() && view.summaries() == 1)
                    data = view.summaryWithFlag(0);
            } else if (view.summaries() == 1) {
                // Uses the field's own name, as `updateTitle` does for a chart of each record.
                data = view.summary(0, true);
            }
            break;
        }
        default:
            break;
        }
    }
    style->setDataTitle(data);
    return 0;
}

// Names the second grouping on graph types 5 and 6, the counterpart of its absence from the groups
// title there. Elsewhere the title is cleared.
uint32_t RDChartDefinition::updateSeriesTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid)
{
    style = style ? style : getStyle();
    valueGrid = valueGrid ? valueGrid : getValueGridDefinition();
    if (!style || !valueGrid)
        return 0;
    const bool threeD = style->isGraphTypeCode5or6();
    CString series;
    if (hasAxesOrThreeD(*style)) {
        switch (valueGrid->getKind()) {
        case RDValueGridDefinitionBase::GroupKind: {
            const StandardView view = standardView(valueGrid);
            if (threeD && view.groups() > 1)
                series = view.group(1);
            break;
        }
        case RDValueGridDefinitionBase::CrossTabKind: {
            // Leaves the switch with `series` empty, so the title is cleared. The return below for
            // an unusable cross-tab differs: it keeps the title as it was.
            if (!threeD)
                break;
            const CrossTabView view = crossTabView(valueGrid);
            if (!view.usable())
                return 0;
            bool hasSecond = false;
            CString second;
            // Called for its two outputs; the first grouping belongs to the groups title and is
            // dropped.
            static_cast<void>(view.first(hasSecond, second));
            if (view.subdivided() && hasSecond)
                series = second;
            break;
        }
        case RDValueGridDefinitionBase::DetailKind: {
            const StandardView view = standardView(valueGrid);
            // Needs exactly one summary, the same condition under which `updateGroupsTitle` names
            // group 0 for these types.
            if (!view.forEachRecord() && !view.forAllRecords() && view.summaries() == 1 && threeD
                && view.groups() > 1)
                series = view.group(1);
            break;
        }
        default:
            break;
        }
    }
    style->setSeriesTitle(series);
    return 0;
}

namespace {

// The chart has a second data axis or a series axis.
bool hasSecondAxis(const ChartTitleFacts& facts)
{
    const uint32_t type = facts.graphType;
    // Types 0 and 1 count only without a subtype; types 5 and 6 count whatever their subtype.
    return type == 5 || type == 6 || ((type == 0 || type == 1) && facts.graphSubtype == RDChartStyle::NoSubtype);
}

// These types take several values at once, so `chartable` does not hold them to one.
bool isValueCountFree(uint32_t type)
{
    return type == 7 || type == 9 || type == 10;
}

// Three values on graph type 0 fail this test, but pass with type 9 or with mode 2. The callers
// answer failure with an empty title, not with an error.
bool chartable(const ChartTitleFacts& facts)
{
    return facts.valueCount == 1 || isValueCountFree(facts.graphType) || facts.mode == 2;
}

// The group and data titles are made for one value (or a scatter or
// bubble chart) outside the OLAP layout and "For all records".
bool axisTitlesApply(const ChartTitleFacts& facts, bool stockToo)
{
    const uint32_t type = facts.graphType;
    const bool valuesFit = facts.valueCount == 1 || type == 7 || type == 9 || (stockToo && type == 10);
    return valuesFit && !facts.olapLayout && facts.mode != 2 && facts.okAllowed;
}

// An index outside the list gives an empty name, which the callers that need the name treat as
// missing.
CString nameAt(const std::vector<CString>& names, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : CString();
}

// The values description; false when it is empty while there are values.
bool valuesText(const ChartTitleFacts& facts, CString& text)
{
    text = facts.valueCount > 0 ? facts.valuesDescription : CString();
    // No values is a valid state with an empty text. Two values with an empty description return
    // false.
    return facts.valueCount == 0 || !text.IsEmpty();
}

// The first 'On change of' name, joined with the second when `withSecond`
// and there are two; false for an empty name.
bool onChangeText(const ChartTitleFacts& facts, bool withSecond, CString& text)
{
    text = nameAt(facts.onChangeNames, 0);
    if (text.IsEmpty())
        return false;
    if (withSecond && facts.onChangeCount >= 2) {
        const CString second = nameAt(facts.onChangeNames, 1);
        // `text` already holds the first name at this point. ComputeChartAutoTitle clears it on
        // failure, so half a title does not get out.
        if (second.IsEmpty())
            return false;
        text = combined(text, second);
    }
    return true;
}

// Like the other helpers below, returns true with `text` untouched when no title applies, and
// false only when a name the title needs is missing.
bool autoTitle(const ChartTitleFacts& facts, CString& text)
{
    if (!chartable(facts) || !facts.okAllowed)
        return true;
    if (facts.mode == 2) {
        // The parameter `text` hides the function of that name, so the function is called with
        // `::`.
        text = facts.placementLevel == 0 ? ::text(RDChartDefinition::GrandTotalsString, u"Showing GrandTotals")
                                         : ::text(RDChartDefinition::SubTotalsString, u"Showing SubTotals");
        return true;
    }
    if (facts.olapLayout) {
        text = ::text(RDChartDefinition::OlapChartString, u"OLAP chart");
        return true;
    }
    switch (facts.graphType) {
    case 7:
        text = ::text(RDChartDefinition::ScatterChartString, u"Scatter Chart");
        return true;
    case 9:
        text = ::text(RDChartDefinition::BubbleChartString, u"Bubble Chart");
        return true;
    case 10:
        text = ::text(RDChartDefinition::StockChartString, u"Stock Chart");
        return true;
    default:
        break;
    }
    CString values;
    if (!valuesText(facts, values))
        return false;
    CString groups;
    // Without 'On change of' fields `groups` stays empty and nothing can be missing.
    if (facts.onChangeCount > 0 && !onChangeText(facts, true, groups))
        return false;
    // Replaces the groups only after their names were checked, so an empty name makes the title
    // fail in mode 1 too.
    if (facts.mode == 1)
        groups = ::text(RDChartDefinition::RecordsString, u"records");
    text = over(values, groups);
    return true;
}

// Takes the group from the placement level. A group that cannot be found gives an empty subtitle
// and still counts as success.
bool autoSubTitle(const ChartTitleFacts& facts, CString& text)
{
    if (!chartable(facts) || (facts.mode == 2 && facts.placementLevel == 0))
        return true;
    if (!facts.okAllowed || facts.placementLevel <= 0)
        return true;
    // The level is above 0 here, so the subtraction cannot wrap: level 1 gives index 0.
    const auto index = static_cast<size_t>(facts.placementLevel - 1);
    const RDFieldDefinitionInterface* field = nullptr;
    // The wizard's list, when there is one, replaces the report: a level beyond its end gives no
    // field, and the report's groups are not searched.
    if (facts.wizardGroupFields) {
        field = index < facts.wizardGroupFields->size() ? (*facts.wizardGroupFields)[index] : nullptr;
    } else if (facts.report) {
        const RDGroupAreaPair* pair = facts.report->getGroupAreaPair(static_cast<int32_t>(index));
        field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
    }
    if (field)
        text = ::text(RDChartDefinition::ForGroupString, u"For ") + u"@" + titleTextOf(field, false);
    return true;
}

bool autoFootnote(const ChartTitleFacts& facts, CString& text)
{
    // With two values or fewer there is no size value to name; from three on, a missing third name
    // is a failure.
    if (facts.graphType != 9 || facts.valueCount <= 2)
        return true;
    const CString third = nameAt(facts.valueNames, 2);
    if (third.IsEmpty())
        return false;
    text = ::text(RDChartDefinition::BubbleSizeString, u"Bubble size based on ") + third;
    return true;
}

// Follows the same division as `updateGroupsTitle`: values for scatter and bubble charts,
// "records" without groupings, the 'On change of' names otherwise.
bool autoGroupsTitle(const ChartTitleFacts& facts, CString& text)
{
    if (!axisTitlesApply(facts, false))
        return true;
    if (facts.graphType == 7 || facts.graphType == 9)
        return valuesText(facts, text);
    if (facts.onChangeCount == 0) {
        text = ::text(RDChartDefinition::RecordsString, u"records");
        return true;
    }
    // The second name is joined only when the chart has no further axis. On types 5 and 6
    // `autoSeriesTitle` gives it to the series axis instead.
    return onChangeText(facts, !hasSecondAxis(facts), text);
}

bool autoDataTitle(const ChartTitleFacts& facts, CString& text)
{
    if (!axisTitlesApply(facts, false))
        return true;
    if (facts.graphType == 7 || facts.graphType == 9) {
        // A single value leaves nothing for this axis, which is no failure; with two or more, an
        // empty second name is.
        if (facts.valueCount < 2)
            return true;
        text = nameAt(facts.valueNames, 1);
        return !text.IsEmpty();
    }
    return valuesText(facts, text);
}

bool autoSeriesTitle(const ChartTitleFacts& facts, CString& text)
{
    if (!hasSecondAxis(facts))
        return true;
    // Settled before `axisTitlesApply`, so the number of values and the mode do not matter here,
    // and an empty second name is accepted.
    if (facts.graphType == 5 || facts.graphType == 6) {
        if (facts.onChangeCount >= 2)
            text = nameAt(facts.onChangeNames, 1);
        return true;
    }
    if (!axisTitlesApply(facts, true))
        return true;
    // Types 0 and 1 without a subtype get here, and their second axis carries the values
    // description.
    return valuesText(facts, text);
}

} // namespace

// Computes one title from the facts alone, without touching a chart or style. True with an empty
// text means that no title applies, false that a needed name is missing; a title outside the six
// gives an empty text and true.
bool ComputeChartAutoTitle(const ChartTitleFacts& facts, RDChartStyle::Title which, CString& text)
{
    // Cleared first because the helpers leave `text` alone when no title applies; the caller's old
    // text would otherwise pass as the result.
    text = CString();
    bool made = true;
    switch (which) {
    case RDChartStyle::TitleText:
        made = autoTitle(facts, text);
        break;
    case RDChartStyle::SubTitleText:
        made = autoSubTitle(facts, text);
        break;
    case RDChartStyle::FootnoteText:
        made = autoFootnote(facts, text);
        break;
    case RDChartStyle::GroupsTitleText:
        made = autoGroupsTitle(facts, text);
        break;
    case RDChartStyle::DataTitleText:
        made = autoDataTitle(facts, text);
        break;
    case RDChartStyle::SeriesTitleText:
        made = autoSeriesTitle(facts, text);
        break;
    default:
        break;
    }
    // Drops what a helper had put together before it found a name missing.
    if (!made)
        text = CString();
    return made;
}
