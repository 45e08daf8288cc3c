// The chart expert's Text page model: the automatic titles from what the
// Data page knows, the rows and fonts each type offers, and the automatic
// checks' effect on the style.
#include "analysis/chart/ChartTitleFacts.h"
#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/VChartExpertTextPageModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the checks a std::string to compare with plain literals, which also prints readably when a
// check fails.
std::string textPageUtf8(const CString& text)
{
    return text.ToUtf8();
}

// One summary on change of one group, OK allowed.
ChartTitleFacts textPageGroupChart()
{
    ChartTitleFacts facts;
    facts.graphType = 0;
    facts.graphSubtype = 0;
    facts.valueCount = 1;
    facts.valueNames = {CString(u"Sum of Amount")};
    facts.valuesDescription = CString(u"Sum of Amount");
    // Counts and name lists are separate fields that nothing here keeps in step. A test that adds
    // a group has to raise onChangeCount and push the name as well.
    facts.onChangeCount = 1;
    facts.onChangeNames = {CString(u"Country")};
    facts.okAllowed = true;
    return facts;
}

// Pairs a style with the page loaded from it. The page goes on working on that very style after
// load, so the tests read results straight from it. The style is declared first, so it is built
// before the page and destroyed after it.
struct TextPageStyle {
    RDChartStyle style;
    VChartExpertTextPageModel page;

    TextPageStyle(uint32_t type, uint32_t subtype)
    {
        style.graphType = type;
        style.graphSubtype = subtype;
        page.load(style);
    }
    std::string title(RDChartStyle::Title which) const { return textPageUtf8(style.getTitle(which)); }
};

TEST(VChartExpertTextPageModel, AGroupChartIsTitledItsSummaryOverItsGroup)
{
    TextPageStyle chart(0, 0);
    const auto shown = chart.page.updateAutoTexts(textPageGroupChart());
    // All six rows count as refreshed, even the subtitle and series title, which come out empty.
    // An empty result is still a result; a missing name is what keeps a row off this list.
    EXPECT_EQ(shown.size(), 6u);
    EXPECT_EQ(chart.title(RDChartStyle::TitleText), "Sum of Amount / Country");
    EXPECT_EQ(chart.title(RDChartStyle::GroupsTitleText), "Country");
    EXPECT_EQ(chart.title(RDChartStyle::DataTitleText), "Sum of Amount");
    EXPECT_EQ(chart.title(RDChartStyle::SubTitleText), "") << "once per report";
    EXPECT_EQ(chart.title(RDChartStyle::SeriesTitleText), "") << "no second axis";

    // The second update on the same chart replaces the first texts because the rows are still
    // automatic. Group names are joined with " & ", and the summary is set off from them with " /
    // ".
    ChartTitleFacts two = textPageGroupChart();
    two.onChangeCount = 2;
    two.onChangeNames.push_back(CString(u"City"));
    chart.page.updateAutoTexts(two);
    EXPECT_EQ(chart.title(RDChartStyle::TitleText), "Sum of Amount / Country & City");
    EXPECT_EQ(chart.title(RDChartStyle::GroupsTitleText), "Country & City");
}

TEST(VChartExpertTextPageModel, TheRulesForRecordsValuesAndTypes)
{
    struct Case {
        const char* what;
        // A plain function pointer accepts only lambdas that capture nothing, so each case writes
        // its facts out as literals.
        void (*change)(ChartTitleFacts&);
        RDChartStyle::Title title;
        const char* expected;
    };
    // Each case starts from the one-group bar chart and changes only what its rule depends on. Two
    // values empty the title of a bar, while a scatter chart with two values still gets its fixed
    // title. In mode 2 the placement level chooses between grand totals and subtotals.
    const Case cases[] = {
        {"for each record", [](ChartTitleFacts& f) { f.mode = 1; f.onChangeCount = 0; f.onChangeNames.clear(); },
            RDChartStyle::TitleText, "Sum of Amount / records"},
        {"records as group title", [](ChartTitleFacts& f) { f.mode = 1; f.onChangeCount = 0; },
            RDChartStyle::GroupsTitleText, "records"},
        {"two show values", [](ChartTitleFacts& f) { f.valueCount = 2; }, RDChartStyle::TitleText, ""},
        {"two show values: group", [](ChartTitleFacts& f) { f.valueCount = 2; }, RDChartStyle::GroupsTitleText, ""},
        {"two show values: data", [](ChartTitleFacts& f) { f.valueCount = 2; }, RDChartStyle::DataTitleText, ""},
        {"grand totals", [](ChartTitleFacts& f) { f.mode = 2; }, RDChartStyle::TitleText, "Showing GrandTotals"},
        {"subtotals", [](ChartTitleFacts& f) { f.mode = 2; f.placementLevel = 1; }, RDChartStyle::TitleText,
            "Showing SubTotals"},
        {"OLAP", [](ChartTitleFacts& f) { f.olapLayout = true; }, RDChartStyle::TitleText, "OLAP chart"},
        {"OLAP has no group title", [](ChartTitleFacts& f) { f.olapLayout = true; }, RDChartStyle::GroupsTitleText,
            ""},
        {"scatter", [](ChartTitleFacts& f) { f.graphType = 7; f.valueCount = 2; }, RDChartStyle::TitleText,
            "Scatter Chart"},
        {"stock", [](ChartTitleFacts& f) { f.graphType = 10; f.valueCount = 4; }, RDChartStyle::TitleText,
            "Stock Chart"},
        {"bubble footnote",
            [](ChartTitleFacts& f) {
                // A bubble chart uses its value names by position: the third, "Size", goes into
                // the footnote and the second, "Y", becomes the data title. The values description
                // still reads "Sum of Amount", so neither text can have come from there.
                f.graphType = 9;
                f.valueCount = 3;
                f.valueNames = {CString(u"X"), CString(u"Y"), CString(u"Size")};
            },
            RDChartStyle::FootnoteText, "Bubble size based on Size"},
        {"bubble data title",
            [](ChartTitleFacts& f) {
                f.graphType = 9;
                f.valueCount = 3;
                f.valueNames = {CString(u"X"), CString(u"Y"), CString(u"Size")};
            },
            RDChartStyle::DataTitleText, "Y"},
        {"3D riser series", [](ChartTitleFacts& f) {
                // With two groups a 3D riser gives the second name to the series title, whereas
                // the plain bar chart joins both names in its group title.
                f.graphType = 5;
                f.graphSubtype = 50;
                f.onChangeCount = 2;
                f.onChangeNames = {CString(u"Country"), CString(u"City")};
            },
            RDChartStyle::SeriesTitleText, "City"},
        {"3D riser group title has one name", [](ChartTitleFacts& f) {
                // The same facts as for the series title: "City" already names the other axis, so
                // the group title keeps "Country" alone.
                f.graphType = 5;
                f.graphSubtype = 50;
                f.onChangeCount = 2;
                f.onChangeNames = {CString(u"Country"), CString(u"City")};
            },
            RDChartStyle::GroupsTitleText, "Country"},
        {"Data2 of a bar without subtype", [](ChartTitleFacts& f) { f.graphSubtype = RDChartStyle::NoSubtype; },
            RDChartStyle::SeriesTitleText, "Sum of Amount"},
        {"OK not allowed", [](ChartTitleFacts& f) { f.okAllowed = false; }, RDChartStyle::TitleText, ""},
        {"OK not allowed: bubble footnote stays",
            [](ChartTitleFacts& f) {
                // Disallowing OK empties the chart title of the case before, but the footnote is
                // worked out regardless of that flag.
                f.okAllowed = false;
                f.graphType = 9;
                f.valueCount = 3;
                f.valueNames = {CString(u"X"), CString(u"Y"), CString(u"Size")};
            },
            RDChartStyle::FootnoteText, "Bubble size based on Size"},
    };
    for (const Case& each : cases) {
        ChartTitleFacts facts = textPageGroupChart();
        each.change(facts);
        CString text;
        // The call has to succeed even where the expected text is empty. False is the answer to a
        // missing name, as the next test shows.
        EXPECT_TRUE(ComputeChartAutoTitle(facts, each.title, text)) << each.what;
        EXPECT_EQ(textPageUtf8(text), each.expected) << each.what;
    }
}

TEST(VChartExpertTextPageModel, AMissingNameStopsAndLeavesTheEditAsItWas)
{
    ChartTitleFacts facts = textPageGroupChart();
    // The count still says one group, but its name is empty, which is what makes the title
    // impossible to work out.
    facts.onChangeNames = {CString()};
    // Starts with some text to show that the failing call clears its output instead of leaving the
    // old value in it.
    CString text(u"left");
    EXPECT_FALSE(ComputeChartAutoTitle(facts, RDChartStyle::TitleText, text));
    EXPECT_TRUE(text.IsEmpty());

    TextPageStyle chart(0, 0);
    // Set directly, not through setTitleText, so the text is in the page's edit alone and has not
    // been written to the style.
    chart.page.titles[0] = CString(u"Typed");
    const auto shown = chart.page.updateAutoTexts(facts);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 0) << "the title's edit is not refreshed";
    EXPECT_EQ(chart.title(RDChartStyle::TitleText), "") << "but the title is emptied";
}

TEST(VChartExpertTextPageModel, ClearingTheAutomaticSubtitleEmptiesItAndTheTitleStays)
{
    TextPageStyle chart(0, 0);
    ChartTitleFacts facts = textPageGroupChart();
    chart.page.updateAutoTexts(facts);
    chart.page.titles[1] = CString(u"For somewhere");
    // The two rows differ when their check is cleared: row 1, the subtitle, loses its text, while
    // row 0, the title, keeps the computed one as a start for typing.
    chart.page.setAutoText(1, false, facts);
    EXPECT_EQ(chart.title(RDChartStyle::SubTitleText), "");
    EXPECT_EQ(chart.style.isTitleByDefault(RDChartStyle::SubTitleText), 0);
    EXPECT_TRUE(chart.page.rowEditable(1));
    chart.page.setAutoText(0, false, facts);
    EXPECT_EQ(chart.title(RDChartStyle::TitleText), "Sum of Amount / Country") << "kept for editing";
    chart.page.setTitleText(0, CString(u"My chart"));
    EXPECT_EQ(chart.title(RDChartStyle::TitleText), "My chart") << "typing reaches the style at once";
    // The facts would again give "Sum of Amount / Country". That the typed title survives shows
    // that the update passes over rows whose check is cleared.
    chart.page.updateAutoTexts(facts);
    EXPECT_EQ(chart.title(RDChartStyle::TitleText), "My chart") << "no longer automatic";
    // Ticking the check works the title out at once from the facts passed in and overwrites what
    // was typed; no separate update is needed.
    chart.page.setAutoText(0, true, facts);
    EXPECT_EQ(chart.title(RDChartStyle::TitleText), "Sum of Amount / Country");
}

TEST(VChartExpertTextPageModel, APieOffersFourTitleFontsAndHidesTheAxisRows)
{
    TextPageStyle pie(3, 30);
    // The legend switch is changed after the page was loaded, so the font list has to be worked
    // out from the style on each call. Entry 3 comes and goes with it.
    pie.style.enableShowLegend = 1;
    EXPECT_EQ(pie.page.fontEntries(), (std::vector<int32_t>{0, 1, 2, 3}));
    for (int32_t row = 3; row < 6; ++row)
        EXPECT_FALSE(pie.page.rowShown(row)) << row;
    pie.style.enableShowLegend = 0;
    EXPECT_EQ(pie.page.fontEntries(), (std::vector<int32_t>{0, 1, 2}));

    TextPageStyle bar(0, 0);
    bar.style.enableShowLegend = 0;
    // The entries are font numbers, not positions: without a legend 3 drops out, and 4 moves up to
    // position 3. A caller must map a list position through this vector before asking for a font.
    EXPECT_EQ(bar.page.fontEntries(), (std::vector<int32_t>{0, 1, 2, 4, 5, 7, 8}));
    EXPECT_TRUE(bar.page.rowShown(4));
    EXPECT_FALSE(bar.page.rowShown(5)) << "no second axis";
    // The row is hidden here but still has a caption, which depends on the chart type; the 3D
    // riser labels the same row as its series title.
    EXPECT_EQ(bar.page.rowCaptionString(5), VChartExpertTextPageModel::Data2TitleCaptionString);
}

TEST(VChartExpertTextPageModel, AThreeDRiserLabelsItsSeriesTitleAndListsSeriesFonts)
{
    TextPageStyle riser(5, 50);
    riser.style.enableShowLegend = 1;
    EXPECT_EQ(riser.page.rowCaptionString(5), VChartExpertTextPageModel::SeriesTitleCaptionString);
    EXPECT_TRUE(riser.page.rowShown(5));
    // Nothing is left out for this chart. Entries 6 and 9 are the ones the bar chart does not
    // offer even when 3 is set aside.
    EXPECT_EQ(riser.page.fontEntries(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(VChartExpertTextPageModel, FontsGoToTheSlotOfTheirEntryAtSave)
{
    TextPageStyle chart(0, 0);
    // Takes the whole font and changes one member, so the face, weight and the rest go back as
    // they were.
    LOGFONTW font = chart.page.fontOfEntry(3);
    font.lfHeight = -37;
    chart.page.setFontOfEntry(3, font);
    // Fonts wait in the page until save, unlike typed titles, which reach the style at once. The
    // check relies on the font's starting height not being -37.
    EXPECT_NE(chart.style.getFont(RDChartStyle::LegendFont).lfHeight, -37) << "not before the save";
    chart.page.save();
    EXPECT_EQ(chart.style.getFont(RDChartStyle::LegendFont).lfHeight, -37) << "entry 3 is the legend's";
}

} // namespace
