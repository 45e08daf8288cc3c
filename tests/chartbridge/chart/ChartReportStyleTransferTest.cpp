/*
 * Checks that a report's chart style survives the trip into the engine's graph and back through
 * the bridge. Most tests fill an RDChartStyle, apply it to the current graph, then read into a
 * second style seeded with different values, so that a match has to come from the graph. Reading
 * and writing act on whichever graph is current, so the tests on cloning, allocating and releasing
 * follow that one handle closely. Some results are read from the engine directly, which keeps a
 * mistake shared by both directions of the bridge from cancelling out.
 */
#include "analysis/chart/RDChartStyle.h"
#include "tests/chartbridge/chart/ChartBridgeFixture.h"

#include <string>
#include <vector>

using namespace chartengine;

namespace {

using ChartReportStyleTransfer = charttest::BridgeOverEngine;

LOGFONTW reportFont(const char16_t* face, LONG height, LONG weight, BYTE italic)
{
    // Value-initialised, so the character set is 0 and the face name is all nulls before the copy
    // below.
    LOGFONTW made{};
    made.lfHeight = height;
    made.lfWeight = weight;
    made.lfItalic = italic;
    made.lfPitchAndFamily = 34;
    // lfFaceName has 32 elements; stopping at 31 characters leaves the last one null, so a longer
    // name is cut but still terminated.
    for (size_t i = 0; face[i] && i < 31; ++i)
        made.lfFaceName[i] = face[i];
    return made;
}

// Asks the engine for the title without going through the bridge. The call's result is ignored: if
// nothing is written, the zeroed buffer gives an empty string.
std::u16string engineTitle(ChartWord graph)
{
    char16_t buffer[300] = {};
    (void)GetGraphTitle(graph, WordOf(buffer));
    // The string below is built up to the first null, so the last element is forced to null in
    // case the engine fills the whole buffer.
    buffer[299] = 0;
    return buffer;
}

TEST_F(ChartReportStyleTransfer, AStyleAppliedToANewGraphReadsBackEqual)
{
    fill(3, 4);
    RDChartStyle style;
    style.graphType = 0;
    style.graphSubtype = 4;
    style.legendPosition = 2;
    style.graphDirection = 1;
    style.setBarSizePercent(85);
    style.dataAxisGridline = 3;
    style.data2AxisGridline = 1;
    style.dataAxisDivisionMethod = 1;
    style.dataAxisDivisionNumber = 6;
    style.data2AxisDivisionNumber = 3;
    style.engineOptionWord = 0x55;
    style.setFont(RDChartStyle::TitleFont, reportFont(u"Liberation Serif", -20, 700, 1));
    style.setFont(RDChartStyle::LegendFont, reportFont(u"Liberation Mono", -12, 400, 0));
    bridge->applyStyle(style);

    // 99 is neither expected answer, so a call that returns true without writing its results still
    // fails the test.
    uint32_t family = 99;
    uint32_t code = 99;
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(family, 0u);
    EXPECT_EQ(code, 4u);
    // The style's engine option travels in the graph's attribute 563.
    EXPECT_EQ(elementWord(ChartElement{1, NoIndex, NoIndex}, attr::FrameSetting), 0x55);
    RDChartStyle engine;
    // The opposite of the applied 1, so the direction found below must have been read from the
    // graph.
    engine.graphDirection = 0;
    bridge->readChartStyle(engine);
    EXPECT_EQ(engine.legendPosition, 2u);
    EXPECT_EQ(engine.graphDirection, 1);
    EXPECT_EQ(engine.getBarSizePercent(), 85);
    EXPECT_EQ(engine.dataAxisGridline, 3u);
    EXPECT_EQ(engine.data2AxisGridline, 1u);
    EXPECT_EQ(engine.dataAxisDivisionMethod, 1u);
    EXPECT_EQ(engine.dataAxisDivisionNumber, 6u);
    EXPECT_EQ(engine.data2AxisDivisionNumber, 3u);
    EXPECT_EQ(engine.engineOptionWord, 0x55);

    // Fonts read into a style of other fonts come back as they were given
    // (heights of whole points: the engine keeps tenths of a point).
    RDChartStyle read;
    read.graphType = 0;
    read.graphSubtype = 4;
    // The seed differs from both given fonts in face, height and weight. Italic differs for the
    // title only, as the legend font is upright too.
    for (const RDChartStyle::Font which : {RDChartStyle::TitleFont, RDChartStyle::LegendFont})
        read.setFont(which, reportFont(u"x", -5, 100, 0));
    // Only applyStyle ran before this, so it must have carried the fonts into the graph by itself.
    bridge->readFontsIntoStyle(read);
    for (const RDChartStyle::Font which : {RDChartStyle::TitleFont, RDChartStyle::LegendFont}) {
        const LOGFONTW& given = style.getFont(which);
        const LOGFONTW& back = read.getFont(which);
        EXPECT_EQ(std::u16string(back.lfFaceName), std::u16string(given.lfFaceName)) << which;
        EXPECT_EQ(back.lfWeight, given.lfWeight) << which;
        EXPECT_EQ(back.lfItalic, given.lfItalic) << which;
        // At 96 pixels to the inch, 20 and 12 pixels are exactly 15 and 9 points, so keeping
        // tenths of a point loses nothing.
        EXPECT_EQ(back.lfHeight, given.lfHeight) << which;
    }
}

TEST_F(ChartReportStyleTransfer, TheLegendFontAloneAndTheLegendShown)
{
    RDChartStyle style;
    style.setFont(RDChartStyle::LegendFont, reportFont(u"Liberation Mono", -16, 700, 0));
    // The style holds a title font as well, so applyLegendFont has something it must leave out.
    style.setFont(RDChartStyle::TitleFont, reportFont(u"Liberation Serif", -21, 400, 0));
    // The title's font is taken before the call, because the check is that it stays the same, not
    // that it has a particular value.
    LOGFONTW titleBefore = reportFont(u"x", 0, 0, 0);
    ASSERT_TRUE(bridge->getObjectFont(5, titleBefore));
    bridge->applyLegendFont(style);
    LOGFONTW legend = reportFont(u"x", 0, 0, 0);
    ASSERT_TRUE(bridge->getObjectFont(9, legend));
    EXPECT_EQ(std::u16string(legend.lfFaceName), u"Liberation Mono");
    EXPECT_EQ(legend.lfWeight, 700);
    LOGFONTW titleAfter = reportFont(u"x", 0, 0, 0);
    ASSERT_TRUE(bridge->getObjectFont(5, titleAfter));
    EXPECT_EQ(std::u16string(titleAfter.lfFaceName), std::u16string(titleBefore.lfFaceName)) << "only the legend";

    // Three steps make the flag change in both directions, whatever it was at the start.
    for (const bool shown : {false, true, false}) {
        bridge->setLegendShown(shown);
        EXPECT_EQ(word(attr::ShowLegend), shown ? 1 : 0);
    }
}

TEST_F(ChartReportStyleTransfer, AClonedGraphKeepsTheTypeAndTheTitle)
{
    RDChartStyle style;
    style.graphType = 1;
    style.graphSubtype = 11;
    style.setTitle(u"Amount by country");
    bridge->applyStyle(style);
    bridge->pushFontsAndTitles(style);
    EXPECT_EQ(engineTitle(graph), u"Amount by country");

    // The clone gets its own handle and does not become current, which the next push relies on.
    const ChartGraphHandle clone = static_cast<DSChartInterface&>(*bridge).cloneGraph(graph);
    ASSERT_NE(clone, 0);
    ASSERT_NE(clone, graph);
    // Changing the original afterwards leaves the copy alone.
    style.setTitle(u"Changed");
    // The original is still the current graph, so this title goes there. The checks below find it
    // only in the original.
    bridge->pushFontsAndTitles(style);
    bridge->setCurrentGraph(clone);
    EXPECT_EQ(bridge->graph(), clone);
    EXPECT_EQ(bridge->getCurrentGraph(), clone);
    uint32_t family = 99;
    uint32_t code = 99;
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(family, 1u);
    EXPECT_EQ(code, 11u);
    EXPECT_EQ(engineTitle(clone), u"Amount by country");
    EXPECT_EQ(engineTitle(graph), u"Changed");
    // Releasing the graph that is current leaves none: both accessors then give 0 rather than a
    // stale handle.
    bridge->releaseGraph(clone);
    EXPECT_EQ(bridge->getCurrentGraph(), 0);
    EXPECT_EQ(bridge->graph(), 0);
    // One variable serves as both results; a refused read must write neither, so it keeps its 7.
    uint32_t unread = 7;
    EXPECT_FALSE(bridge->readGraphType(unread, unread)) << "no current graph";
    EXPECT_EQ(unread, 7u);
}

TEST_F(ChartReportStyleTransfer, AllocatedGraphsBecomeCurrentAndTheKeyIsShared)
{
    // Allocating also switches the current graph, unlike cloning, so the test has to set the
    // fixture's graph back itself.
    const ChartGraphHandle made = bridge->allocateGraph();
    ASSERT_NE(made, 0);
    EXPECT_NE(made, graph);
    EXPECT_EQ(bridge->getCurrentGraph(), made);
    EXPECT_EQ(bridge->graph(), made);
    (void)bridge->setGraph(graph);
    EXPECT_EQ(bridge->getCurrentGraph(), graph) << "both forms name one current graph";
    bridge->releaseGraph(made);
    EXPECT_EQ(bridge->getCurrentGraph(), graph) << "releasing another graph keeps the current one";
    // A null key is accepted and replaces whatever was set; both accessors must then agree on
    // null.
    EXPECT_EQ(bridge->setChartKey(nullptr), S_OK);
    EXPECT_EQ(bridge->getChartKey(), nullptr);
    EXPECT_EQ(bridge->key(), nullptr);
}

TEST_F(ChartReportStyleTransfer, TheSeventeenSeriesColoursReplaceTheSavedOnes)
{
    fill(17, 2);
    RDChartStyle style;
    // Two colours are already saved. The result must be exactly the seventeen, neither appended to
    // these nor merged with them.
    style.savedSeriesColours() = {0x123456, 0x654321};
    std::vector<uint32_t> given;
    for (int16_t series = 0; series < 17; ++series) {
        // The colour differs for every series, so a swapped order would show. Series 16 gets red
        // 160, green 239, blue 49, which RGB packs with red lowest as 0x31EFA0.
        const COLORREF colour = RGB(10 * series, 255 - series, 3 * series + 1);
        bridge->setElementColour(ChartElement{257, series, NoIndex}, colour);
        given.push_back(colour);
    }
    bridge->saveSeriesColours(style);
    EXPECT_EQ(style.getSavedSeriesColours(), given);
}

// What the report model reads after loading a stored graph: the whole
// style, markers included, as the graph holds it; without a graph nothing.
TEST_F(ChartReportStyleTransfer, AStoredGraphReadsBackIntoTheWholeStyle)
{
    // The round without data has to come first, because fill puts data into the same graph the
    // second round uses.
    for (const bool withData : {false, true}) {
        SCOPED_TRACE(withData);
        if (withData)
            fill(3, 4);
        RDChartStyle style;
        style.graphType = 1;
        style.graphSubtype = 11;
        style.engineOptionWord = 0x2A;
        style.legendPosition = 1;
        style.markerShape = 4;
        style.setMarkerSizeValue(1000);
        style.setTitle(u"In the graph");
        bridge->applyStyle(style);
        bridge->pushFontsAndTitles(style);

        RDChartStyle read;
        // Type, subtype and title all contradict the graph, so readStyle has to replace each of
        // them.
        read.graphType = 0;
        read.graphSubtype = 4;
        read.setTitle(u"In the record");
        bridge->readStyle(read);
        EXPECT_EQ(read.graphType, 1u);
        EXPECT_EQ(read.graphSubtype, 11u);
        EXPECT_EQ(read.engineOptionWord, 0x2A);
        EXPECT_EQ(read.legendPosition, 1u);
        // A graph without series keeps the shape given for all of them.
        EXPECT_EQ(read.markerShape, 4u);
        EXPECT_EQ(read.getMarkerSizeValue(), 1000);
        // The exact size 1000 also reads as step 3 of the coarser size setting.
        EXPECT_EQ(read.getMarkerSize(), 3u);
        EXPECT_EQ(read.getTitle(RDChartStyle::TitleText), CString(u"In the graph"));
        // A title taken from the graph counts as explicitly given, so its default flag is off.
        EXPECT_EQ(read.isTitleByDefault(RDChartStyle::TitleText), 0);
    }

    // Handle 0 means no current graph; readStyle must then leave the style's own values in place.
    bridge->setCurrentGraph(0);
    RDChartStyle untouched;
    untouched.graphType = 3;
    untouched.engineOptionWord = 5;
    bridge->readStyle(untouched);
    EXPECT_EQ(untouched.graphType, 3u);
    EXPECT_EQ(untouched.engineOptionWord, 5);
}

// A style font goes into the graph and comes back with its pixel height;
// the graph keeps only bold or not, and holds character set 0 as 1, which
// reads back as the style's 0.
TEST_F(ChartReportStyleTransfer, StyleFontsComeBackFromTheGraphAsTheyWent)
{
    // The first three values go into the graph, the held ones sit in the style before reading, and
    // the last two are expected afterwards. Only 700 comes back as bold; 600 and 300 both become
    // 400. Character set 0 is held as 1, and reads back as 0 when the style holds 0 (first row)
    // but as 1 when the style holds 1 (the -16 row). A set such as 2 comes back unchanged.
    struct Case {
        LONG height, weight;
        BYTE charSet;
        LONG heldWeight;
        BYTE heldCharSet;
        LONG readWeight;
        BYTE readCharSet;
    };
    const Case cases[] = {
        {-8, 400, 0, 400, 0, 400, 0},
        {-9, 600, 0, 600, 0, 400, 0},
        {-12, 700, 0, 400, 0, 700, 0},
        {-13, 400, 0, 700, 0, 400, 0},
        {-16, 400, 0, 400, 1, 400, 1},
        {-21, 400, 2, 400, 0, 400, 2},
        {-27, 300, 0, 500, 0, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        RDChartStyle style;
        style.graphType = 0;
        style.graphSubtype = 4;
        LOGFONTW given = reportFont(u"Liberation Serif", c.height, c.weight, 0);
        given.lfCharSet = c.charSet;
        style.setFont(RDChartStyle::TitleFont, given);
        bridge->applyStyle(style);

        RDChartStyle read;
        read.graphType = 0;
        read.graphSubtype = 4;
        // Italic is on and the height is -5 here, so both must be overwritten by the graph's
        // upright font and its height.
        LOGFONTW held = reportFont(u"x", -5, c.heldWeight, 1);
        held.lfCharSet = c.heldCharSet;
        read.setFont(RDChartStyle::TitleFont, held);
        bridge->readFontsIntoStyle(read);
        const LOGFONTW& back = read.getFont(RDChartStyle::TitleFont);
        EXPECT_EQ(std::u16string(back.lfFaceName), u"Liberation Serif");
        // Heights need not be whole points. At 96 pixels to the inch, 13 pixels are 9.75 points;
        // either neighbouring tenth, 9.7 or 9.8, still rounds back to 13 pixels.
        EXPECT_EQ(back.lfHeight, c.height);
        EXPECT_EQ(back.lfItalic, 0);
        EXPECT_EQ(back.lfWeight, c.readWeight);
        EXPECT_EQ(back.lfCharSet, c.readCharSet);
    }
}

} // namespace
