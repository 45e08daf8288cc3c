/*
 * Checks the titles a chart derives from its grid, its type and the section it sits in, and when
 * titles are left as they are. The tests build a grid, a definition and a chart with the
 * ChartReport helpers, call refreshDefaultTexts or an updater directly, and read the titles back
 * from the style. Expected texts are put together from the names the report's own fields and
 * summaries answer. One test instead calls ComputeChartAutoTitle with hand-filled facts.
 */
#include "analysis/chart/ChartTitleFacts.h"
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "tests/analysis/chart/ChartTestSupport.h"

#include <gtest/gtest.h>

namespace {

using charttest::ChartReport;

// Adds short accessors for names and titles to the shared chart report. They are static because
// they need nothing from the report itself.
class ChartTitles : public ChartReport {
public:
    static CString nameOf(const RDFieldDefinition* field) { return field->getDisplayName(); }
    static CString summaryName(const RDStandardValueGridDefinition& grid, int32_t index, bool plain)
    {
        // A missing summary, or one that is not a summary field, gives an empty name. A test that
        // builds its expectation from it can then match an empty title by accident, which the
        // first test guards against with an ASSERT.
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(grid.getSummaryField(index));
        return summary ? summary->getSummaryDisplayName(plain) : CString();
    }
    static CString title(const RDChartObject& chart, RDChartStyle::Title which)
    {
        return chart.getStyle()->getTitle(which);
    }
    // Marks every title typed so that it shows whether an updater ran.
    static void typeAll(RDChartStyle& style, const CString& text)
    {
        // Setting the text alone does not protect a title: a refresh still replaces it until
        // setTitleByDefault is called with 0 for it.
        style.setTitle(text);
        style.setSubTitle(text);
        style.setFootnote(text);
        style.setGroupsTitle(text);
        style.setDataTitle(text);
        style.setSeriesTitle(text);
    }
};

TEST_F(ChartTitles, AGroupChartOnTwoGroupsCombinesTheGroupFields)
{
    RDGroupValueGridDefinition* grid = groupGrid(2);
    RDChartObject* bar = chartIn(definitionOn(grid, 0, 0));
    bar->refreshDefaultTexts();
    const CString g0 = nameOf(groupFields[0]), g1 = nameOf(groupFields[1]);
    const CString s = summaryName(*grid, 0, false);
    // With an empty summary name the data title check below would also pass for a title that was
    // never set.
    ASSERT_FALSE(s.IsEmpty());
    EXPECT_EQ(title(*bar, RDChartStyle::TitleText), s + u" / " + g0 + u" & " + g1);
    EXPECT_EQ(title(*bar, RDChartStyle::GroupsTitleText), g0 + u" & " + g1);
    EXPECT_EQ(title(*bar, RDChartStyle::DataTitleText), s);
    EXPECT_TRUE(title(*bar, RDChartStyle::SeriesTitleText).IsEmpty());
    EXPECT_TRUE(title(*bar, RDChartStyle::SubTitleText).IsEmpty());
    EXPECT_TRUE(title(*bar, RDChartStyle::FootnoteText).IsEmpty());

    // Type 5 has an axis for the second group. The same two groups that type 0 joins with an
    // ampersand are split here, the first to the groups title and the second to the series title.
    RDChartObject* riser = chartIn(definitionOn(groupGrid(2), 5, 50));
    riser->refreshDefaultTexts();
    EXPECT_EQ(title(*riser, RDChartStyle::GroupsTitleText), g0);
    EXPECT_EQ(title(*riser, RDChartStyle::SeriesTitleText), g1);
}

TEST_F(ChartTitles, ADetailChartForAllRecordsTellsGrandOrSubTotals)
{
    // Both charts have the same kind of grid, two sums over all records; only the section differs.
    // The report footer gives grand totals, the footer of the first group gives subtotals.
    RDChartObject* inFooter = chartIn(definitionOn(detailGrid(2, 1, true)));
    inFooter->refreshDefaultTexts();
    EXPECT_EQ(title(*inFooter, RDChartStyle::TitleText), CString(u"Showing GrandTotals"));
    EXPECT_TRUE(title(*inFooter, RDChartStyle::GroupsTitleText).IsEmpty());
    RDChartObject* inGroup = chartIn(definitionOn(detailGrid(2, 1, true)), sectionOf(group(0), false));
    inGroup->refreshDefaultTexts();
    EXPECT_EQ(title(*inGroup, RDChartStyle::TitleText), CString(u"Showing SubTotals"));
}

TEST_F(ChartTitles, ADetailChartForEachRecordCountsRecords)
{
    // The grid has no groups, so the word for records takes the place a group name would have in
    // the title and on the group axis.
    RDDetailValueGridDefinition* grid = detailGrid(1, 0, false);
    grid->setForEachRecord(1);
    RDChartObject* chart = chartIn(definitionOn(grid, 0, 0));
    chart->refreshDefaultTexts();
    // This kind of chart uses the plain form of the summary's name, unlike the group chart above,
    // which uses the other form.
    const CString plain = summaryName(*grid, 0, true);
    EXPECT_EQ(title(*chart, RDChartStyle::TitleText), plain + u" / records");
    EXPECT_EQ(title(*chart, RDChartStyle::GroupsTitleText), CString(u"records"));
    EXPECT_EQ(title(*chart, RDChartStyle::DataTitleText), plain);
}

TEST_F(ChartTitles, OnlyABubbleChartOfThreeSummariesHasAFootnote)
{
    struct Row {
        uint32_t type, subtype;
        int32_t summaries;
        bool footnote;
    };
    // The rows vary one condition at a time: type 9 with three summaries has the footnote, the
    // same type with two lacks it, and type 7 with three lacks it as well. Both the type and the
    // count are therefore needed.
    for (const Row row : {Row{9, 90, 3, true}, Row{9, 90, 2, false}, Row{7, 70, 3, false}}) {
        RDDetailValueGridDefinition* grid = detailGrid(row.summaries, 1, false);
        RDChartObject* chart = chartIn(definitionOn(grid, row.type, row.subtype));
        chart->refreshDefaultTexts();
        // The third summary, index 2, is the one that sets the bubble size.
        const CString expected = row.footnote ? u"Bubble size based on " + summaryName(*grid, 2, false) : CString();
        EXPECT_EQ(title(*chart, RDChartStyle::FootnoteText), expected) << row.type << " " << row.summaries;
        // Scatter and bubble charts put their first summary on the group axis.
        EXPECT_EQ(title(*chart, RDChartStyle::GroupsTitleText), summaryName(*grid, 0, false)) << row.type;
        EXPECT_EQ(title(*chart, RDChartStyle::TitleText), CString(row.type == 9 ? u"Bubble Chart" : u"Scatter Chart"));
    }
}

TEST_F(ChartTitles, TheSubtitleNamesTheGroupTheChartSitsIn)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(1)), sectionOf(group(1), true));
    chart->refreshDefaultTexts();
    EXPECT_EQ(title(*chart, RDChartStyle::SubTitleText), u"For @" + nameOf(groupFields[1]));
    RDSection* header = sectionOf(reportPair(), true);
    // Moving the same chart to the report header shows that the subtitle follows the current
    // section: the refresh clears the text derived from the group, which would otherwise stay. The
    // object has to be taken out of its old section before the new one gets it.
    chart->getSection()->removeObject(chart);
    ASSERT_EQ(header->addObject(chart), 1);
    chart->refreshDefaultTexts();
    EXPECT_TRUE(title(*chart, RDChartStyle::SubTitleText).IsEmpty());
}

// The expert's Auto-Text for the subtitle: "For @" and the condition field
// of the group the chart is placed in, from the wizard's groups when given,
// else from the report's; nothing once per report, for a group past the
// last, for all records at the report or before OK is allowed.
TEST_F(ChartTitles, TheExpertsSubtitleNamesThePlacementGroupsField)
{
    // The wizard's only group uses the report's third field, so a result taken from the report's
    // first group by mistake would show a different name.
    const std::vector<const RDFieldDefinitionInterface*> wizardGroups = {groupFields[2]};
    struct Case {
        const char* what;
        int32_t placementLevel;
        int32_t mode;
        bool okAllowed;
        bool fromWizard;
        CString expected;
    };
    // Placement levels count from 1, and 0 is the report itself: level 2 means index 1 of the
    // group list. The wizard list holds one group, so level 2 is already past its end, while the
    // report has three and needs level 4 for that.
    const Case cases[] = {
        {"the report's second group", 2, 0, true, false, u"For @" + nameOf(groupFields[1])},
        {"the wizard's first group", 1, 0, true, true, u"For @" + nameOf(groupFields[2])},
        {"subtotals at the first group", 1, 2, true, false, u"For @" + nameOf(groupFields[0])},
        {"once per report", 0, 0, true, false, CString()},
        {"a group past the wizard's", 2, 0, true, true, CString()},
        {"a group past the report's", 4, 0, true, false, CString()},
        {"grand totals", 0, 2, true, false, CString()},
        {"OK not allowed", 1, 0, false, false, CString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartTitleFacts facts;
        // Values and on-change names are the same in every case, so a difference in the result can
        // come only from the placement, the mode, the OK flag or the group list.
        facts.valueCount = 1;
        facts.valueNames = {CString(u"Sum of amount")};
        facts.onChangeCount = 1;
        facts.onChangeNames = {CString(u"country")};
        facts.placementLevel = c.placementLevel;
        facts.mode = c.mode;
        facts.okAllowed = c.okAllowed;
        facts.report = report.definition;
        // Null selects the report's groups. The list is passed by address and has to outlive the
        // call.
        facts.wizardGroupFields = c.fromWizard ? &wizardGroups : nullptr;
        // Starting from a text shows that an empty result was really written. The function answers
        // true for the empty cases too.
        CString text(u"typed");
        EXPECT_TRUE(ComputeChartAutoTitle(facts, RDChartStyle::SubTitleText, text));
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(ChartTitles, APieHasNeitherDataNorSeriesTitle)
{
    RDChartObject* pie = chartIn(definitionOn(groupGrid(2), 3, 30));
    // Without a text to begin with, the two empty titles could not be told from titles the refresh
    // never touched.
    typeAll(*pie->getStyle(), u"typed");
    pie->refreshDefaultTexts();
    EXPECT_TRUE(title(*pie, RDChartStyle::DataTitleText).IsEmpty());
    EXPECT_TRUE(title(*pie, RDChartStyle::SeriesTitleText).IsEmpty());
    EXPECT_FALSE(title(*pie, RDChartStyle::TitleText).IsEmpty());
}

TEST_F(ChartTitles, TypedTitlesAndIncompleteDataAreLeftAlone)
{
    RDChartObject* typed = chartIn(definitionOn(groupGrid(2)));
    typeAll(*typed->getStyle(), u"mine");
    // Only these two titles are marked as the user's own. The data title stays a default one and
    // serves as the control: the refresh must replace it, or the two checks before it would prove
    // nothing.
    typed->getStyle()->setTitleByDefault(RDChartStyle::TitleText, 0);
    typed->getStyle()->setTitleByDefault(RDChartStyle::GroupsTitleText, 0);
    typed->refreshDefaultTexts();
    EXPECT_EQ(title(*typed, RDChartStyle::TitleText), CString(u"mine"));
    EXPECT_EQ(title(*typed, RDChartStyle::GroupsTitleText), CString(u"mine"));
    EXPECT_NE(title(*typed, RDChartStyle::DataTitleText), CString(u"mine"));

    // A group without its condition field: nothing is derived.
    auto* grid = new RDDetailValueGridDefinition(report.definition);
    // The grid accepts a group without a field and merely counts as incomplete, which is the state
    // the updater has to recognise.
    ASSERT_EQ(grid->addGroup(RDGroupOptions(nullptr, 0, 0)), Status::Ok);
    grid->addSummaryField(summary(reportPair(), amount));
    ASSERT_FALSE(grid->isComplete());
    RDChartObject* incomplete = chartIn(definitionOn(grid));
    typeAll(*incomplete->getStyle(), u"before");
    // The answer 0 goes with no title changed, which the loop checks for each one. Casting the
    // index works only while the Title values run from 0 without gaps.
    EXPECT_EQ(incomplete->getChartDefinition()->updateDefaultTitles(nullptr, nullptr), 0u);
    for (int32_t n = 0; n < RDChartStyle::TitleCount; ++n)
        EXPECT_EQ(title(*incomplete, static_cast<RDChartStyle::Title>(n)), CString(u"before")) << n;
}

TEST_F(ChartTitles, AnOlapChartIsTitledAsOne)
{
    RDChartObject* chart = chartIn(definitionOn(new RDOlapValueGridDefinition(report.definition)));
    // The three axis titles start typed, so finding them empty shows that the refresh clears them
    // for this grid, while the main title gets a fixed text.
    typeAll(*chart->getStyle(), u"typed");
    chart->refreshDefaultTexts();
    EXPECT_EQ(title(*chart, RDChartStyle::TitleText), CString(u"OLAP chart"));
    EXPECT_TRUE(title(*chart, RDChartStyle::GroupsTitleText).IsEmpty());
    EXPECT_TRUE(title(*chart, RDChartStyle::DataTitleText).IsEmpty());
    EXPECT_TRUE(title(*chart, RDChartStyle::SeriesTitleText).IsEmpty());
}

TEST_F(ChartTitles, ACrossTabChartWithoutGroupingsKeepsItsTitles)
{
    RDSection* footer = sectionOf(reportPair(), false);
    RDCrossTabObject* crossTab = RDCrossTabObject::createCrossTab(footer);
    ASSERT_NE(crossTab, nullptr);
    // The cross-tab joins the footer before the grid is made on it, and the chart goes into that
    // same footer.
    ASSERT_EQ(footer->addObject(crossTab), 1);
    auto* grid = new RDCrossTabValueGridDefinition(report.definition, crossTab, 0, 0, 0);
    RDChartObject* chart = chartIn(definitionOn(grid, 5, 50));
    typeAll(*chart->getStyle(), u"kept");
    RDChartDefinition* definition = chart->getChartDefinition();
    // The updaters are called one by one, so that each has to answer 0 itself; a combined refresh
    // would not show which of them changed something.
    EXPECT_EQ(definition->updateTitle(nullptr, nullptr), 0u);
    EXPECT_EQ(definition->updateGroupsTitle(nullptr, nullptr), 0u);
    EXPECT_EQ(definition->updateSeriesTitle(nullptr, nullptr), 0u);
    EXPECT_EQ(title(*chart, RDChartStyle::TitleText), CString(u"kept"));
    EXPECT_EQ(title(*chart, RDChartStyle::GroupsTitleText), CString(u"kept"));
    EXPECT_EQ(title(*chart, RDChartStyle::SeriesTitleText), CString(u"kept"));
}

} // namespace
