/*
 * A style is changed here in memory, without being stored, and its answers are compared with
 * tables of expected values. The first group covers a new style's settings and the setters that
 * keep two values in step. The second sets graphType and graphSubtype directly and calls the rules
 * that read them, which check or change the type to suit the data. The third covers what styles
 * share: legend aliases, the graph holder with its count, and the COM interfaces. Where the engine
 * matters, the fixture's bridge logs the calls and supplies the settings read from a template.
 */
#include "analysis/chart/RDChartLegendAlias.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/chart/ChartGraphHolder.h"
#include "tests/analysis/chart/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using charttest::ChartReport;

// Adds nothing to ChartReport; the name of its own groups these tests in gtest's output and
// filters. The two other fixtures below do the same.
class ChartStyleDefaults : public ChartReport {};

// Type 100 with subtype 1000 means that no family has been chosen. The paired values start in
// step: bar size 3 goes with 81 percent, and marker size 2 with 750.
TEST_F(ChartStyleDefaults, ANewStyleStartsWithTheDocumentedSettings)
{
    RDChartStyle style(report.definition);
    EXPECT_EQ(style.graphType, 100u);
    EXPECT_EQ(style.graphSubtype, 1000u);
    for (int32_t n = 0; n < RDChartStyle::TitleCount; ++n) {
        const auto title = static_cast<RDChartStyle::Title>(n);
        EXPECT_TRUE(style.getTitle(title).IsEmpty());
        EXPECT_EQ(style.isTitleByDefault(title), 1);
    }
    EXPECT_EQ(style.enableShowLegend, 1);
    EXPECT_EQ(style.legendPosition, 0u);
    EXPECT_EQ(style.graphDirection, 1);
    EXPECT_EQ(style.getBarSize(), 3u);
    EXPECT_EQ(style.getBarSizePercent(), 81);
    EXPECT_EQ(style.getPieSize(), 16u);
    EXPECT_EQ(style.getPieSizeWord(), 16);
    EXPECT_EQ(style.getMarkerSize(), 2u);
    EXPECT_EQ(style.getMarkerSizeValue(), 750);
    EXPECT_EQ(style.markerShape, 1u);
    EXPECT_EQ(style.dataAxisDivisionNumber, 1u);
    EXPECT_EQ(style.data2AxisDivisionNumber, 1u);
    EXPECT_EQ(style.seriesAxisDivisionNumber, 1u);
    EXPECT_NE(style.getGraphHandle(), 0);
    EXPECT_NE(style.getObjectNumber(), 0u);
}

// A height is points times resolution over 72, cut toward zero and made negative, which in a
// LOGFONTW asks for character height. So 14 points give 1344 / 72 = 18.67 and then -18, and 10, 8
// and 7 points give -13, -10 and -9. Rounding to the nearest would give -19 for the title.
TEST_F(ChartStyleDefaults, TheTenFontsTakeTheirSizesAtTheScreenResolution)
{
    // The heights in the table hold at 96 dots per inch alone, so the test stops here at any other
    // resolution instead of reporting ten wrong fonts.
    ASSERT_EQ(RDChartStyle::screenResolution(), 96);
    RDChartStyle style(report.definition);
    struct Expected {
        RDChartStyle::Font font;
        LONG height;
        LONG weight;
        BYTE italic;
    };
    // Points 14, 10, 8 and 7 at 96 dots per inch.
    const Expected table[] = {
        {RDChartStyle::TitleFont, -18, 700, 0}, {RDChartStyle::SubTitleFont, -13, 400, 0},
        {RDChartStyle::FootnoteFont, -10, 700, 1}, {RDChartStyle::GroupTitleFont, -10, 700, 0},
        {RDChartStyle::DataTitleFont, -10, 700, 0}, {RDChartStyle::SeriesTitleFont, -10, 700, 0},
        {RDChartStyle::LegendFont, -9, 400, 0}, {RDChartStyle::GroupLabelFont, -9, 400, 0},
        {RDChartStyle::DataLabelFont, -9, 400, 0}, {RDChartStyle::SeriesLabelFont, -9, 400, 0},
    };
    for (const Expected& row : table) {
        const LOGFONTW& font = style.getFont(row.font);
        EXPECT_EQ(font.lfHeight, row.height) << row.font;
        EXPECT_EQ(font.lfWeight, row.weight) << row.font;
        EXPECT_EQ(font.lfItalic, row.italic) << row.font;
        EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(font.lfFaceName)), CString(u"Arial"));
    }
}

TEST_F(ChartStyleDefaults, PairedSettersKeepBothValuesInStep)
{
    RDChartStyle style(report.definition);
    // The pairs sit on both sides of each limit: 99 and up is level 4, 81 to 98 level 3, 51 to 80
    // level 2, 36 to 50 level 1, and anything lower level 0. The percentage itself is kept as
    // given, even 120, and is not moved to the level's own value.
    const std::pair<uint16_t, uint32_t> percents[] = {{120, 4}, {99, 4}, {98, 3}, {81, 3}, {80, 2}, {51, 2},
        {50, 1}, {36, 1}, {35, 0}, {0, 0}};
    for (const auto& [percent, level] : percents) {
        style.setBarSizePercent(percent);
        EXPECT_EQ(style.getBarSize(), level) << percent;
        EXPECT_EQ(style.getBarSizePercent(), percent);
    }
    // The way back is not an exact inverse: level 0 gives 11, although every percentage up to 35
    // belongs to it. An unknown level such as 7 gets the 51 of level 2.
    const std::pair<uint32_t, uint16_t> levels[] = {{0, 11}, {1, 36}, {2, 51}, {3, 81}, {4, 99}, {7, 51}};
    for (const auto& [level, percent] : levels) {
        style.setBarSize(level);
        EXPECT_EQ(style.getBarSizePercent(), percent) << level;
    }
    // The listed sizes have a level each. 600 is not one of them and gives level 2, although it
    // lies nearer to the 500 of level 1.
    const std::pair<uint16_t, uint32_t> markers[] = {{250, 0}, {500, 1}, {750, 2}, {1000, 3}, {1250, 4}, {600, 2}};
    for (const auto& [value, level] : markers) {
        style.setMarkerSizeValue(value);
        EXPECT_EQ(style.getMarkerSize(), level) << value;
    }
    // An unknown level, here 9, gives 750, the value of level 2.
    const std::pair<uint32_t, uint16_t> markerLevels[] = {{0, 250}, {2, 750}, {4, 1250}, {9, 750}};
    for (const auto& [level, value] : markerLevels) {
        style.setMarkerSize(level);
        EXPECT_EQ(style.getMarkerSizeValue(), value) << level;
    }
    style.setPieSize(48);
    EXPECT_EQ(style.getPieSize(), 48u);
    EXPECT_EQ(style.getPieSizeWord(), 48);
}

// The tests read just the two public fields, so one style can serve all rows. In families 3 and 4
// the subtype decides between single and multiple pies: 3/30 and 4/40 are single, 3/32 and 4/41
// multiple. The last column is true for family 0 with subtype 1000, the subtype a new style has.
TEST_F(ChartStyleDefaults, FamilyTestsFollowFamilyAndSubtype)
{
    RDChartStyle style(report.definition);
    struct Row {
        uint32_t type, subtype;
        bool axes, multiplePie, singlePie, threeD, unknownBarLine;
    };
    const Row table[] = {
        {0, 1000, true, false, false, false, true}, {1, 10, true, false, false, false, false},
        {3, 30, false, false, true, false, false}, {3, 32, false, true, false, false, false},
        {4, 41, false, true, false, false, false}, {4, 40, false, false, true, false, false},
        {5, 50, false, false, false, true, false}, {12, 110, false, false, false, false, false},
        {13, 130, true, false, false, false, false}, {14, 140, false, false, false, false, false},
    };
    for (const Row& row : table) {
        style.graphType = row.type;
        style.graphSubtype = row.subtype;
        EXPECT_EQ(style.hasGroupAndDataAxes(), row.axes) << row.type << "/" << row.subtype;
        EXPECT_EQ(style.isMultiplePieType(), row.multiplePie) << row.type << "/" << row.subtype;
        EXPECT_EQ(style.isSinglePieType(), row.singlePie) << row.type << "/" << row.subtype;
        EXPECT_EQ(style.isGraphTypeCode5or6(), row.threeD) << row.type;
        EXPECT_EQ(style.isUnknownBarOrLineType(), row.unknownBarLine) << row.type;
    }
}

class ChartTypeRules : public ChartReport {};

// The answer says whether the given counts suit the type, and the three output values say what it
// needs. Too many can be as wrong as too few: 7/70 needs two summaries and refuses three.
TEST_F(ChartTypeRules, CheckSummaryCountForTypeTellsWhatTheTypeNeeds)
{
    RDChartStyle style(report.definition);
    struct Row {
        uint32_t type, subtype;
        int32_t groups, summaries, mode;
        bool answer;
        int32_t needConditions, needSummaries, axis;
    };
    // The needs can depend on the counts passed in. Type 0/0 asks for one condition when given one
    // group, but for two when given two, and then the second summary makes it fail.
    const Row table[] = {
        {0, 0, 1, 1, 0, true, 1, 1, 1},
        {0, 0, 2, 2, 0, false, 2, 1, 1},
        {3, 30, 1, 2, 0, false, 1, 1, 0},
        {3, 30, 1, 1, 0, true, 1, 1, 0},
        {3, 32, 0, 1, 0, false, 2, 1, 1},
        {4, 41, 1, 1, 0, false, 2, 1, 1},
        {14, 140, 2, 1, 0, false, 1, 1, 0},
        {5, 50, 1, 1, 0, false, 2, 1, 1},
        {5, 50, 2, 1, 0, true, 2, 1, 0},
        {7, 70, 1, 2, 0, true, 1, 2, 0},
        {7, 70, 1, 3, 0, false, 1, 2, 0},
        {9, 90, 1, 2, 0, false, 1, 3, 0},
        {9, 90, 1, 3, 0, true, 1, 3, 0},
        {10, 101, 1, 4, 0, true, 1, 4, 0},
        {10, 100, 0, 3, 0, false, 1, 2, 0},
        {13, 130, 1, 2, 0, false, 0, 2, 0},
        {13, 130, 3, 2, 1, true, 0, 2, 0},
    };
    for (const Row& row : table) {
        style.graphType = row.type;
        style.graphSubtype = row.subtype;
        // The outputs start at -1, a value that no row expects, so one that was not written is
        // noticed. They are checked for refused rows too, since the needs are filled in whatever
        // the answer is.
        int32_t a = -1, b = -1, x = -1;
        EXPECT_EQ(style.checkSummaryCountForType(row.groups, row.summaries, row.mode, a, b, x), row.answer)
            << row.type << "/" << row.subtype << " " << row.groups << "," << row.summaries;
        EXPECT_EQ(a, row.needConditions) << row.type << "/" << row.subtype;
        EXPECT_EQ(b, row.needSummaries) << row.type << "/" << row.subtype;
        EXPECT_EQ(x, row.axis) << row.type << "/" << row.subtype;
    }
    // No family chosen: every count suits it and nothing is written.
    style.graphType = 100;
    int32_t a = -1, b = -1, x = -1;
    EXPECT_TRUE(style.checkSummaryCountForType(5, 5, 0, a, b, x));
    EXPECT_EQ(a, -1);
}

// Summaries is passed by reference and can be lowered along with the change of type. With two
// groups, 7/70 becomes 0/0 and its two summaries become one. 1/10 keeps its type with two groups,
// but its three summaries are cut to one.
TEST_F(ChartTypeRules, AdjustTypeToDataMovesTheTypeToOneThatFits)
{
    RDChartStyle style(report.definition);
    struct Row {
        uint32_t type, subtype;
        int32_t groups, summaries;
        uint32_t newType, newSubtype;
        int32_t newSummaries;
    };
    // Where it can, the type moves within its family or to a related one: 3/30 with two groups
    // becomes 3/32, 10/100 with four summaries becomes 10/101, and 7/70 with three becomes 9/90.
    // Otherwise it falls to 0/0, as 10/101 does with three summaries, which are then all kept.
    const Row table[] = {
        {7, 70, 1, 3, 9, 90, 3}, {7, 70, 0, 2, 7, 70, 2}, {7, 70, 2, 2, 0, 0, 1},
        {9, 90, 1, 2, 7, 70, 2}, {9, 90, 1, 1, 0, 0, 1},
        {3, 30, 2, 1, 3, 32, 1}, {3, 30, 1, 1, 3, 30, 1}, {3, 33, 1, 1, 3, 30, 1},
        {4, 40, 1, 2, 4, 41, 2}, {4, 42, 1, 1, 4, 40, 1},
        {5, 50, 1, 1, 0, 0, 1}, {6, 60, 2, 1, 6, 60, 1},
        {10, 100, 1, 4, 10, 101, 4}, {10, 101, 1, 2, 10, 100, 2}, {10, 101, 1, 3, 0, 0, 3},
        {1, 10, 2, 3, 1, 10, 1}, {12, 120, 1, 1, 0, 0, 1},
    };
    for (const Row& row : table) {
        style.graphType = row.type;
        style.graphSubtype = row.subtype;
        // A copy, because the call may change it and the row is constant.
        int32_t summaries = row.summaries;
        style.adjustTypeToData(row.groups, summaries);
        EXPECT_EQ(style.graphType, row.newType) << row.type << "/" << row.subtype << " " << row.groups;
        EXPECT_EQ(style.graphSubtype, row.newSubtype) << row.type << "/" << row.subtype << " " << row.groups;
        EXPECT_EQ(summaries, row.newSummaries) << row.type << "/" << row.subtype;
    }
}

TEST_F(ChartTypeRules, OldGraphCodesMapToFamilyAndSubtype)
{
    // The two arrays are matched by position, so an added code needs its pair at the same index.
    // Codes 0 and 1 both give 0/0, and from 2 to 6 the subtype is the code less one. The higher
    // codes follow no such rule: 41 gives family 4, while 42 and 43 go back to family 3.
    const int32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 40, 41, 42, 43, 80, 120, 160, 161, 500, 1000};
    const std::pair<uint32_t, uint32_t> expected[] = {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5},
        {3, 31}, {4, 40}, {3, 32}, {3, 33}, {1, 13}, {2, 20}, {5, 50}, {6, 60}, {50, 1000}, {100, 1000}};
    for (size_t n = 0; n < std::size(codes); ++n) {
        uint32_t type = 77, subtype = 77;
        EXPECT_EQ(RDChartStyle::mapLegacyGraphType(codes[n], type, subtype), Status::Ok) << codes[n];
        EXPECT_EQ(type, expected[n].first) << codes[n];
        EXPECT_EQ(subtype, expected[n].second) << codes[n];
    }
    // An unknown code is refused, and the 77 put in beforehand shows that the caller's type is not
    // touched.
    for (int32_t unknown : {7, 44, 162, -1}) {
        uint32_t type = 77, subtype = 77;
        EXPECT_EQ(RDChartStyle::mapLegacyGraphType(unknown, type, subtype), Status::NotSupported) << unknown;
        EXPECT_EQ(type, 77u);
    }
}

// The legend can differ within a family: 1/10 and 8/80 hide it, while 1/11 and 8/81 show it.
TEST_F(ChartTypeRules, TypeDefaultsSetLegendGridlinesAndLabels)
{
    RDChartStyle style(report.definition);
    struct Row {
        uint32_t type, subtype;
        uint16_t legend;
        uint32_t dataGridline, dataPoint;
    };
    const Row table[] = {{0, 0, 1, 2, 0}, {1, 10, 0, 2, 0}, {1, 11, 1, 2, 0}, {3, 30, 1, 0, 1}, {5, 50, 0, 2, 0},
        {8, 80, 0, 2, 0}, {8, 81, 1, 2, 0}, {10, 100, 0, 2, 0}, {12, 120, 1, 0, 0}, {13, 130, 0, 0, 0}};
    for (const Row& row : table) {
        style.graphType = row.type;
        style.graphSubtype = row.subtype;
        // The legend gets 7 and the data point 5, values that no row expects, so a setting that
        // applyTypeDefaults leaves alone fails the check.
        style.enableShowLegend = 7;
        style.dataAxisGridline = 0;
        style.dataPoint = 5;
        style.enableAutoScaleDataAxis = 1;
        style.applyTypeDefaults();
        EXPECT_EQ(style.enableShowLegend, row.legend) << row.type << "/" << row.subtype;
        EXPECT_EQ(style.dataAxisGridline, row.dataGridline) << row.type;
        EXPECT_EQ(style.dataPoint, row.dataPoint) << row.type;
        // Pies keep their scaling; the others start automatic.
        EXPECT_EQ(style.enableAutoScaleDataAxis, row.type == 3 ? 1 : 0) << row.type;
    }
    style.graphType = 11;
    // Bar size 3 is set first so that the 0 expected for family 11 can only come from the
    // defaults.
    style.setBarSize(3);
    style.applyTypeDefaults();
    EXPECT_EQ(style.getBarSize(), 0u);
}

// Loading a template and reading it back replaces the style's settings with those of the template,
// but the titles and their flags must survive. With KeepEngineGraph neither step takes place, so
// the style's own legend position 0 and marker shape 7 remain.
TEST_F(ChartTypeRules, ApplyingAGraphTypeReadsTheTemplateBackButKeepsTheTitles)
{
    struct Case {
        const char* name;
        uint32_t type, subtype;
        bool templateLoaded;
    };
    const Case cases[] = {
        {"line chart", 1, 10, true},
        {"the engine's graph kept", RDChartStyle::KeepEngineGraph, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDChartStyle style(report.definition);
        style.graphType = c.type;
        style.graphSubtype = c.subtype;
        style.legendPosition = 0;
        style.markerShape = 7;
        style.setTitle(u"Orders");
        style.setTitleByDefault(RDChartStyle::TitleText, 0);
        style.setDataTitle(u"Amount");
        // Setting up the style may already have made calls, so the log is emptied to hold those of
        // applyGraphType alone.
        bridge().calls.clear();
        // Acts as the template's settings. It empties the titles and sets the title flag back to
        // 1, so the checks at the end fail unless applyGraphType puts back what the style had
        // before.
        bridge().graphSettings = [](RDChartStyle& read) {
            read.legendPosition = 2;
            read.markerShape = 4;
            read.setTitle(u"");
            read.setTitleByDefault(RDChartStyle::TitleText, 1);
            read.setDataTitle(u"");
        };
        style.applyGraphType();
        const auto loaded = std::find(bridge().calls.begin(), bridge().calls.end(),
            "loadTemplateForType " + std::to_string(c.type) + "/" + std::to_string(c.subtype));
        const auto read = std::find(bridge().calls.begin(), bridge().calls.end(), "readStyle");
        EXPECT_EQ(loaded != bridge().calls.end(), c.templateLoaded);
        EXPECT_EQ(read != bridge().calls.end(), c.templateLoaded);
        if (c.templateLoaded) {
            EXPECT_LT(loaded, read) << "the template is read after it is loaded";
        }
        EXPECT_EQ(style.legendPosition, c.templateLoaded ? 2u : 0u);
        EXPECT_EQ(style.markerShape, c.templateLoaded ? 4u : 7u);
        EXPECT_EQ(style.getTitle(RDChartStyle::TitleText).str(), u"Orders");
        EXPECT_EQ(style.isTitleByDefault(RDChartStyle::TitleText), 0);
        EXPECT_EQ(style.getTitle(RDChartStyle::DataTitleText).str(), u"Amount");
        // Removes the callback so that it cannot change the style of the next case before that
        // case has installed its own.
        bridge().graphSettings = nullptr;
    }
}

class ChartStyleSharing : public ChartReport {};

// Both aliases stand for the same legend text, so the second replaces the first and the count
// stays at 1.
TEST_F(ChartStyleSharing, TheLaterAliasOfALegendTextIsTheOneFound)
{
    RDChartStyle style(report.definition);
    auto first = std::make_unique<RDChartLegendAlias>(CString(u"Sum of amount"));
    first->setAliasText(u"Amount");
    auto second = std::make_unique<RDChartLegendAlias>(CString(u"Sum of amount"));
    second->setAliasText(u"Revenue");
    style.addLegendAlias(std::move(first));
    style.addLegendAlias(std::move(second));
    EXPECT_EQ(style.getLegendAliasCount(), 1u);
    IChartLegendAlias* alias = nullptr;
    ASSERT_EQ(style.getLegendAlias(u"Sum of amount", &alias), S_OK);
    ASSERT_NE(alias, nullptr);
    BSTR text = nullptr;
    ASSERT_EQ(alias->getAliasText(&text), S_OK);
    EXPECT_EQ(CString(text), CString(u"Revenue"));
    // The text is handed out as a BSTR, which the caller has to free.
    SysFreeString(text);
    // The count falls to 0, yet the alias is used again on the next line. It belongs to the style,
    // and releasing the interface does not destroy it.
    EXPECT_EQ(alias->Release(), 0u);
    EXPECT_EQ(alias->getAliasText(nullptr), E_POINTER);
    // A text without an alias is not an error: the call succeeds and sets the pointer to null. The
    // pointer still held the earlier alias, so the null was really written.
    ASSERT_EQ(style.getLegendAlias(u"Count of amount", &alias), S_OK);
    EXPECT_EQ(alias, nullptr);
}

// The style is made with new because its last release destroys it, which the end of the test
// relies on. The copy sits in an inner block so that its end can be observed separately.
TEST_F(ChartStyleSharing, ACopySharesTheGraphUntilItClonesItAndTakesANewNumber)
{
    auto* style = new RDChartStyle(report.definition);
    style->graphType = 3;
    style->graphSubtype = 31;
    style->setTitle(u"Orders");
    auto alias = std::make_unique<RDChartLegendAlias>(CString(u"CA"));
    alias->setAliasText(u"California");
    style->addLegendAlias(std::move(alias));
    const ChartGraphHandle graph = style->getGraphHandle();
    {
        RDChartStyle copy(*style);
        EXPECT_EQ(copy.getGraphHandle(), graph);
        // One holder is shared by source and copy, hence the count of 2. The aliases, in contrast,
        // are copied: the same text leads to a different object in each style.
        EXPECT_EQ(copy.getGraphHolder()->count(), 2u);
        EXPECT_NE(copy.getObjectNumber(), style->getObjectNumber());
        EXPECT_EQ(copy.getTitle(RDChartStyle::TitleText), CString(u"Orders"));
        ASSERT_NE(copy.findLegendAlias(u"CA"), nullptr);
        EXPECT_NE(copy.findLegendAlias(u"CA"), style->findLegendAlias(u"CA"));
        // Cloning gives the copy a graph of its own and takes it off the shared holder, so the
        // source's count drops back to 1.
        copy.cloneGraph();
        EXPECT_NE(copy.getGraphHandle(), graph);
        EXPECT_EQ(style->getGraphHolder()->count(), 1u);
    }
    // The clone's graph went with the copy; the source's is still held.
    EXPECT_EQ(bridge().released.size(), 1u);
    // Counting up once and down again destroys the style, and its graph is released as the second
    // one. The style must not be used after this, so the last check compares with the handle saved
    // at the start.
    style->addReference();
    style->release();
    EXPECT_EQ(bridge().released.size(), 2u);
    EXPECT_EQ(bridge().released.back(), graph);
}

// Legend position and data point are taken only when family and subtype both match, so the adopter
// of subtype 2 keeps its defaults of 0. Direction and title are taken in either case, the title
// even though the adopter's own is flagged as typed. The adopter also gets a new object number.
TEST_F(ChartStyleSharing, AdoptingTakesTypeBoundSettingsOnlyFromTheSameType)
{
    RDChartStyle source(report.definition);
    source.graphType = 0;
    source.graphSubtype = 1;
    source.legendPosition = 2;
    source.dataPoint = 3;
    source.graphDirection = 0;
    source.setTitle(u"From the definition");
    for (uint32_t subtype : {1u, 2u}) {
        RDChartStyle adopter(report.definition);
        adopter.graphType = 0;
        adopter.graphSubtype = subtype;
        adopter.setTitleByDefault(RDChartStyle::TitleText, 0);
        const uint32_t before = adopter.getObjectNumber();
        adopter.adoptSettings(source);
        const bool same = subtype == 1;
        EXPECT_EQ(adopter.legendPosition, same ? 2u : 0u) << subtype;
        EXPECT_EQ(adopter.dataPoint, same ? 3u : 0u) << subtype;
        EXPECT_EQ(adopter.graphDirection, 0) << subtype;
        EXPECT_EQ(adopter.getTitle(RDChartStyle::TitleText), CString(u"From the definition"));
        EXPECT_NE(adopter.getObjectNumber(), before);
    }
    EXPECT_TRUE(bridge().called("applyStyle"));
}

// The style lives on the stack, so Release must not delete it. The count goes from 1 to 0, and a
// further Release answers 0 again instead of running below zero.
TEST_F(ChartStyleSharing, TheStyleInterfaceCountsWithoutOwning)
{
    RDChartStyle style(report.definition);
    IChartStyle* answered = nullptr;
    EXPECT_EQ(style.QueryInterface(IID_IChartStyle, reinterpret_cast<void**>(&answered)), S_OK);
    EXPECT_EQ(answered, static_cast<IChartStyle*>(&style));
    EXPECT_EQ(style.getComReferenceCount(), 1u);
    EXPECT_EQ(answered->Release(), 0u);
    EXPECT_EQ(answered->Release(), 0u);
    // Starts as a value other than null to show that a refused QueryInterface clears the pointer,
    // as COM requires.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(style.QueryInterface(IID_IChartKey, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    uint32_t type = 0;
    EXPECT_EQ(answered->getGraphType(nullptr), E_POINTER);
    EXPECT_EQ(answered->setGraphType(9), S_OK);
    EXPECT_EQ(answered->getGraphType(&type), S_OK);
    EXPECT_EQ(type, 9u);
    ChartGraphHandle graph = 0;
    EXPECT_EQ(answered->getGraphHandle(&graph), S_OK);
    EXPECT_EQ(graph, style.getGraphHandle());
}

} // namespace
