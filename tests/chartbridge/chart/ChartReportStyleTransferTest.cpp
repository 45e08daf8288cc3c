#include "analysis/chart/RDChartStyle.h"
#include "tests/chartbridge/chart/ChartBridgeFixture.h"

#include <string>
#include <vector>

using namespace chartengine;

namespace {

using ChartReportStyleTransfer = charttest::BridgeOverEngine;

LOGFONTW reportFont(const char16_t* face, LONG height, LONG weight, BYTE italic)
{
    LOGFONTW made{};
    made.lfHeight = height;
    made.lfWeight = weight;
    made.lfItalic = italic;
    made.lfPitchAndFamily = 34;
    for (size_t i = 0; face[i] && i < 31; ++i)
        made.lfFaceName[i] = face[i];
    return made;
}

std::u16string engineTitle(ChartWord graph)
{
    char16_t buffer[300] = {};
    (void)GetGraphTitle(graph, WordOf(buffer));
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

    uint32_t family = 99;
    uint32_t code = 99;
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(family, 0u);
    EXPECT_EQ(code, 4u);
    // The style's engine option travels in the graph's attribute 563.
    EXPECT_EQ(elementWord(ChartElement{1, NoIndex, NoIndex}, attr::FrameSetting), 0x55);
    RDChartStyle engine;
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
    for (const RDChartStyle::Font which : {RDChartStyle::TitleFont, RDChartStyle::LegendFont})
        read.setFont(which, reportFont(u"x", -5, 100, 0));
    bridge->readFontsIntoStyle(read);
    for (const RDChartStyle::Font which : {RDChartStyle::TitleFont, RDChartStyle::LegendFont}) {
        const LOGFONTW& given = style.getFont(which);
        const LOGFONTW& back = read.getFont(which);
        EXPECT_EQ(std::u16string(back.lfFaceName), std::u16string(given.lfFaceName)) << which;
        EXPECT_EQ(back.lfWeight, given.lfWeight) << which;
        EXPECT_EQ(back.lfItalic, given.lfItalic) << which;
        EXPECT_EQ(back.lfHeight, given.lfHeight) << which;
    }
}

TEST_F(ChartReportStyleTransfer, TheLegendFontAloneAndTheLegendShown)
{
    RDChartStyle style;
    style.setFont(RDChartStyle::LegendFont, reportFont(u"Liberation Mono", -16, 700, 0));
    style.setFont(RDChartStyle::TitleFont, reportFont(u"Liberation Serif", -21, 400, 0));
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

    const ChartGraphHandle clone = static_cast<DSChartInterface&>(*bridge).cloneGraph(graph);
    ASSERT_NE(clone, 0);
    ASSERT_NE(clone, graph);
    // Changing the original afterwards leaves the copy alone.
    style.setTitle(u"Changed");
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
    bridge->releaseGraph(clone);
    EXPECT_EQ(bridge->getCurrentGraph(), 0);
    EXPECT_EQ(bridge->graph(), 0);
    uint32_t unread = 7;
    EXPECT_FALSE(bridge->readGraphType(unread, unread)) << "no current graph";
    EXPECT_EQ(unread, 7u);
}

TEST_F(ChartReportStyleTransfer, AllocatedGraphsBecomeCurrentAndTheKeyIsShared)
{
    const ChartGraphHandle made = bridge->allocateGraph();
    ASSERT_NE(made, 0);
    EXPECT_NE(made, graph);
    EXPECT_EQ(bridge->getCurrentGraph(), made);
    EXPECT_EQ(bridge->graph(), made);
    (void)bridge->setGraph(graph);
    EXPECT_EQ(bridge->getCurrentGraph(), graph) << "both forms name one current graph";
    bridge->releaseGraph(made);
    EXPECT_EQ(bridge->getCurrentGraph(), graph) << "releasing another graph keeps the current one";
    EXPECT_EQ(bridge->setChartKey(nullptr), S_OK);
    EXPECT_EQ(bridge->getChartKey(), nullptr);
    EXPECT_EQ(bridge->key(), nullptr);
}

TEST_F(ChartReportStyleTransfer, TheSeventeenSeriesColoursReplaceTheSavedOnes)
{
    fill(17, 2);
    RDChartStyle style;
    style.savedSeriesColours() = {0x123456, 0x654321};
    std::vector<uint32_t> given;
    for (int16_t series = 0; series < 17; ++series) {
        const COLORREF colour = RGB(10 * series, 255 - series, 3 * series + 1);
        bridge->setElementColour(ChartElement{257, series, NoIndex}, colour);
        given.push_back(colour);
    }
    bridge->saveSeriesColours(style);
    EXPECT_EQ(style.getSavedSeriesColours(), given);
}

} // namespace
