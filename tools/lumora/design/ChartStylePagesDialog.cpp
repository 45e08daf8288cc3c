/*
 * Edits a chart's style through up to four pages that work on a copy, and writes the copy back
 * only after OK. The pages are loaded before the sheet opens, and the text page gets the facts of
 * the chart's data through a callback. After OK the pages save, the copy goes into the chart's
 * style and from there to its engine, and the document is marked modified. On Cancel the chart's
 * style is described as it stands, so the outcome lists the style either way.
 */
#include "tools/lumora/design/ChartStylePagesDialog.h"

#include "analysis/chart/ChartTitleFacts.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "designer/experts/VChartExpertAxesPage.h"
#include "designer/experts/VChartExpertOptionsPage.h"
#include "designer/experts/VChartExpertTextPage.h"
#include "designer/experts/VChartExpertTypePage.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// "Format Chart".
constexpr UINT ChartStyleCaptionString = 17700;

// A null field fails the cast and ends as an empty string. Summaries are tested first because
// their name comes from a different call.
CString chartStyleFieldText(const RDFieldDefinition* field)
{
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
        return summary->getSummaryDisplayName(false);
    return field ? field->getDisplayName() : CString();
}

// What the chart's present definition says of its data, as a Data page
// would answer for it.
ChartTitleFacts chartStyleFacts(const RDChartObject& chart)
{
    ChartTitleFacts facts;
    facts.okAllowed = true;
    facts.report = chart.getReportDefinition();
    RDValueGridDefinitionBase* grid = chart.getValueGridDefinition();
    // Without a grid the level is 0 and both casts below fail, which leaves the counts and names
    // as ChartTitleFacts set them.
    facts.placementLevel = grid ? grid->getLevel() : 0;
    facts.olapLayout = grid && grid->getKind() == RDValueGridDefinitionBase::OlapKind;
    if (const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(grid)) {
        facts.valueCount = standard->getSummaryCount();
        for (int32_t i = 0; i < facts.valueCount; ++i)
            facts.valueNames.push_back(chartStyleFieldText(standard->getSummaryField(i)));
        // Just the first value is used: a chart of the values A and B is described as A.
        facts.valuesDescription = facts.valueNames.empty() ? CString() : facts.valueNames.front();
        facts.onChangeCount = standard->getGroupCount();
        for (int32_t i = 0; i < facts.onChangeCount; ++i)
            facts.onChangeNames.push_back(chartStyleFieldText(standard->getGroupConditionField(i)));
        // 2 stands for all records and 0 for a standard grid otherwise; the detail grid below
        // brings in 1.
        facts.mode = standard->getForAllRecords() ? 2 : 0;
    }
    // A detail grid that is not for each record leaves the mode as it was.
    if (const auto* detail = dynamic_cast<const RDDetailValueGridDefinition*>(grid))
        facts.mode = detail->getForEachRecord() ? 1 : facts.mode;
    return facts;
}

std::string chartStyleText(const CString& text)
{
    return TerminalSafe(text.ToUtf8());
}

void describeChartStyle(const RDChartStyle& style, DesignOutcome& outcome)
{
    outcome.chosen.push_back("type: " + std::to_string(style.graphType) + ", subtype " +
        std::to_string(style.graphSubtype) + (style.graphDirection ? ", vertical" : ", horizontal") +
        (style.autoOptions ? ", automatic options" : ""));
    outcome.chosen.push_back("gridlines: group " + std::to_string(style.groupAxisGridline) + ", data " +
        std::to_string(style.dataAxisGridline) + ", data2 " + std::to_string(style.data2AxisGridline) + ", series " +
        std::to_string(style.seriesAxisGridline));
    outcome.chosen.push_back("data axis: number format " + std::to_string(style.dataAxisNumberFormat) +
        ", divisions " + std::to_string(style.dataAxisDivisionNumber));
    outcome.chosen.push_back("options: colour " + std::to_string(style.graphColour) + ", data points " +
        std::to_string(style.dataPoint) + ", marker " + std::to_string(style.markerShape) + ", legend " +
        std::to_string(style.enableShowLegend) + " at " + std::to_string(style.legendPosition));
    // Indexed by the Title value, so the order has to follow that enumeration, with a name for
    // each value below TitleCount.
    const char* names[] = {"title", "subtitle", "footnote", "group title", "data title", "series title"};
    for (int32_t n = 0; n < RDChartStyle::TitleCount; ++n) {
        const auto title = static_cast<RDChartStyle::Title>(n);
        outcome.chosen.push_back(std::string(names[n]) + (style.isTitleByDefault(title) ? " (auto): " : ": ") +
            chartStyleText(style.getTitle(title)));
    }
}

} // namespace

int RunChartStylePagesDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    auto* chart = dynamic_cast<RDChartObject*>(context.object);
    RDChartStyle* style = chart ? chart->getStyle() : nullptr;
    if (!style) {
        ReportCommandError("the dialog chart-style needs --object naming a chart");
        return 1;
    }
    auto working = std::make_unique<RDChartStyle>(*style);
    VChartExpertTypePage type;
    VChartExpertAxesPage axes;
    VChartExpertOptionsPage options;
    VChartExpertTextPage text;
    // All four are loaded, even those the sheet will leave out, because axes and options are saved
    // after OK whether they were shown or not.
    type.load(*working);
    axes.load(*working);
    options.load(*working);
    text.load(*working);
    options.setPreviewDefinition(chart->getValueGridDefinition());
    // The facts are worked out anew at each call. The lambda keeps the bare pointer, so the chart
    // has to stay alive as long as the text page can ask.
    text.setTitleFactsSource([chart] { return chartStyleFacts(*chart); });

    // The pages a chart of its type shows: Axes and Options only without
    // automatic options, Axes only for a type with axes.
    const bool hasAxes = !working->isGraphTypeCode3or4() && working->graphType != 13 && working->graphType != 14;
    struct NamedPage {
        const char* name;
        CSPropertyPage* page;
        bool present;
    };
    // Presence is settled once, from the style before any edit. With automatic options on, Type
    // and Text remain.
    const NamedPage pages[] = {{"Type", &type, true}, {"Axes", &axes, !working->autoOptions && hasAxes},
        {"Options", &options, !working->autoOptions}, {"Text", &text, true}};
    std::string present;
    // Zero means that no page matched. Asking for Axes on a chart with automatic options leaves it
    // 0 and brings the error, which lists "Type, Text".
    UINT start = 0;
    for (const NamedPage& each : pages) {
        if (!each.present)
            continue;
        present += (present.empty() ? "" : ", ") + std::string(each.name);
        if (context.page == each.name)
            start = each.page->m_templateId;
    }
    if (!context.page.empty() && !start) {
        ReportCommandError("the chart style of this chart has no page '%s'; its pages: %s",
            TerminalSafe(context.page).c_str(), present.c_str());
        return 1;
    }
    // Made after the pages it is given pointers to, so it is destroyed before them.
    CSPropertySheet sheet(ChartStyleCaptionString);
    sheet.m_startPageId = start;
    for (const NamedPage& each : pages) {
        if (each.present)
            sheet.AddPage(each.page);
    }
    outcome.result = sheet.DoModal();
    outcome.chosen.push_back("pages: " + present);
    if (outcome.result != IDOK) {
        describeChartStyle(*style, outcome);
        return 0;
    }
    type.save();
    // The controls can be read only if the page has a window.
    if (axes.GetSafeHwnd())
        axes.readControls();
    axes.save();
    options.save();
    // Has to come before copyFrom, since the working style is not read again after that.
    text.updateAutoTexts();
    style->copyFrom(*working);
    // The graph is what is saved and drawn: it takes the style's settings.
    style->pushToEngine();
    describeChartStyle(*style, outcome);
    context.document->setModified(TRUE, FALSE);
    outcome.changed = true;
    return 0;
}
