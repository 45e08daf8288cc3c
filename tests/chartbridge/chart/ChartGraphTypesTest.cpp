/*
 * Checks how the bridge maps a chart's family and code to the engine's type words and back, and
 * what else hangs on that type: the type tests, the colour-by rules and the attribute an element's
 * colour goes to. Types are set either through setGraphType, which accepts known pairs, or as a
 * raw major and minor pair, which can also describe types with no exact code. All the state is in
 * the fixture's graph, so the cases of a loop run on what the case before left there.
 */
#include "tests/chartbridge/chart/ChartBridgeFixture.h"

using namespace chartengine;

namespace {

using ChartGraphTypes = charttest::BridgeOverEngine;

TEST_F(ChartGraphTypes, EveryRowOfTheTableReadsBackAsItWasSet)
{
    // The round trip holds only if no two rows leave the same stored state. A new row that does
    // makes readGraphType return the wrong pair for one of them.
    for (const ChartTypeRow& row : ChartTypeTable) {
        ASSERT_EQ(bridge->setGraphType(row.family, row.code), 1) << row.family << "," << row.code;
        int16_t type[2] = {};
        ASSERT_TRUE(bridge->getGraphAttribute(attr::GraphType, type));
        EXPECT_EQ(type[0], row.major) << row.code;
        EXPECT_EQ(type[1], row.minor) << row.code;
        int32_t family = -1, code = -1;
        EXPECT_TRUE(bridge->readGraphType(family, code));
        EXPECT_EQ(family, row.family) << row.code;
        EXPECT_EQ(code, row.code) << row.family;
        // The pointer difference is the row's index, so the lookup must find this very row and no
        // earlier one with the same family and code.
        EXPECT_EQ(DSChartBridge::lookupTypeRow(row.family, row.code), &row - ChartTypeTable);
    }
}

TEST_F(ChartGraphTypes, HighLowCodesAndPairsOutsideTheTable)
{
    // A known type goes in first, so that the reads after the refused pairs can show it is still
    // there.
    ASSERT_EQ(bridge->setGraphType(1, 12), 1);
    EXPECT_EQ(bridge->setGraphType(10, 102), 0);
    EXPECT_EQ(bridge->setGraphType(0, 7), 0);
    EXPECT_EQ(bridge->setGraphType(100, 1000), 0);
    // Family 50 is accepted with 1 but changes nothing: the graph still reads as 1, 12.
    EXPECT_EQ(bridge->setGraphType(50, 3), 1);
    int32_t family, code;
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(family, 1);
    EXPECT_EQ(code, 12);

    ASSERT_EQ(bridge->setGraphType(10, 101), 1);
    int16_t type[2] = {};
    ASSERT_TRUE(bridge->getGraphAttribute(attr::GraphType, type));
    EXPECT_EQ(type[0], 5);
    EXPECT_EQ(type[1], 5);
    // The codes of family 10 are told apart by this word: 3 goes with code 101 and 1 with code
    // 100.
    EXPECT_EQ(word(attr::TypeA), 3);
    EXPECT_EQ(word(attr::TypeB), 1);
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(family, 10);
    EXPECT_EQ(code, 101);
    ASSERT_EQ(bridge->setGraphType(10, 100), 1);
    EXPECT_EQ(word(attr::TypeA), 1);
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(code, 100);
}

TEST_F(ChartGraphTypes, PieDepthAndUndeterminedVariants)
{
    ASSERT_EQ(bridge->setGraphType(3, 30), 1);
    int32_t family, code;
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(code, 30);
    // Depth alone turns code 30 into 31; the type words stay as they were.
    bridge->setGraphWord(attr::PieDepth, 192);
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(family, 3);
    EXPECT_EQ(code, 31);

    struct Case {
        int16_t major, minor;
        int32_t family, code;
    };
    // Code 1000 means that the family is known but the variant is not, as with 5, 4 giving 7,
    // 1000. A pair with no family, such as 9, 0, falls to family 50, while 4, 6 does have an exact
    // code, 42.
    const Case cases[] = {{5, 4, 7, 1000}, {5, 6, 10, 1000}, {5, 18, 9, 1000}, {5, 14, 8, 1000}, {0, 7, 5, 1000},
        {4, 6, 4, 42}, {5, 40, 50, 1000}, {9, 0, 50, 1000}};
    for (const Case& test : cases) {
        const int16_t type[2] = {test.major, test.minor};
        ASSERT_TRUE(bridge->setGraphAttribute(attr::GraphType, type));
        ASSERT_TRUE(bridge->readGraphType(family, code));
        EXPECT_EQ(family, test.family) << test.major << "," << test.minor;
        EXPECT_EQ(code, test.code) << test.major << "," << test.minor;
    }
}

TEST_F(ChartGraphTypes, TheSecondTypeAttributeWithAnotherFirstGivesNoRow)
{
    ASSERT_EQ(bridge->setGraphType(0, 0), 1);
    // TypeB is 1 as for the high-low codes, but TypeA is 2, which fits no row. The row lookup
    // gives -1 and the read falls back to the family with code 1000.
    bridge->setGraphWord(attr::TypeB, 1);
    bridge->setGraphWord(attr::TypeA, 2);
    EXPECT_EQ(bridge->typeRowOfGraph(2, 8), -1);
    int32_t family, code;
    ASSERT_TRUE(bridge->readGraphType(family, code));
    EXPECT_EQ(family, 0);
    EXPECT_EQ(code, 1000);
}

TEST_F(ChartGraphTypes, TypeTests)
{
    // The tests are independent answers and not one classification: 2, 4 is bar-like yet not
    // unstacked, and 4, 0 is a pie that still reports a second data axis.
    struct Case {
        int16_t major, minor;
        bool axis, threeD, pie, funnel, bubble, scatter, barLike, unstacked, secondAxis;
    };
    const Case cases[] = {
        {2, 8, true, false, false, false, false, false, true, true, false},
        {2, 9, true, false, false, false, false, false, true, true, true},
        {2, 4, true, false, false, false, false, false, true, false, false},
        {3, 1, true, false, false, false, false, false, false, true, true},
        {3, 4, true, false, false, false, false, false, false, false, false},
        {1, 5, true, false, false, false, false, false, false, false, true},
        {0, 4, false, true, false, false, false, false, true, false, true},
        {0, 16, false, true, false, false, false, false, false, false, true},
        {4, 0, false, false, true, false, false, false, false, false, true},
        {5, 32, true, false, false, true, false, false, false, false, false},
        {5, 18, true, false, false, false, true, false, false, false, false},
        {5, 4, true, false, false, false, false, true, false, false, true},
        {5, 12, true, false, false, false, false, false, false, true, false},
    };
    for (const Case& test : cases) {
        const int16_t type[2] = {test.major, test.minor};
        ASSERT_TRUE(bridge->setGraphAttribute(attr::GraphType, type));
        EXPECT_EQ(bridge->isAxisChart(), test.axis) << test.major << "," << test.minor;
        EXPECT_EQ(bridge->isThreeDChart(), test.threeD) << test.major << "," << test.minor;
        EXPECT_EQ(bridge->isPieChart(), test.pie) << test.major << "," << test.minor;
        EXPECT_EQ(bridge->isFunnelChart(), test.funnel) << test.major << "," << test.minor;
        EXPECT_EQ(bridge->isBubbleChart(), test.bubble) << test.major << "," << test.minor;
        EXPECT_EQ(bridge->isXYScatterChart(), test.scatter) << test.major << "," << test.minor;
        EXPECT_EQ(bridge->isBarLikeChart(), test.barLike) << test.major << "," << test.minor;
        EXPECT_EQ(bridge->hasSecondDataAxis(), test.secondAxis) << test.major << "," << test.minor;
        // A start value of 9 is neither answer, so a call that writes nothing fails the check.
        int16_t unstacked = 9;
        EXPECT_EQ(bridge->isUnstackedType(&unstacked), S_OK);
        EXPECT_EQ(unstacked, test.unstacked ? 1 : 0) << test.major << "," << test.minor;
    }
    // An unreadable type answers false everywhere.
    ASSERT_EQ(bridge->setGraph(0), S_OK);
    EXPECT_FALSE(bridge->isAxisChart());
    EXPECT_FALSE(bridge->hasSecondDataAxis());
    // Puts the fixture's graph back, so the test does not end with the bridge on handle 0.
    ASSERT_EQ(bridge->setGraph(graph), S_OK);
}

TEST_F(ChartGraphTypes, ColourByRules)
{
    // In every case the companion is 1 when colourBy is 1, and 0 when it is 2. The mode works the
    // opposite way for some families: pies swap in mode 1, families 7 and 9 in mode 0.
    struct Case {
        int32_t family, code, mode;
        int16_t colourBy, companion, swap;
    };
    const Case cases[] = {
        {1, 10, 1, 1, 1, 0}, // lines keep series colours
        {0, 0, 1, 2, 0, 0},
        {0, 0, 0, 1, 1, 0},
        {2, 20, 1, 1, 1, 0},
        {8, 80, 1, 1, 1, 0},
        {3, 30, 1, 1, 1, 1}, // pies swap to colour their slices
        {3, 30, 0, 1, 1, 0},
        {14, 140, 1, 1, 1, 1},
        {7, 70, 0, 1, 1, 1},
        {7, 70, 1, 2, 0, 0},
        {9, 90, 0, 1, 1, 1},
        {13, 130, 0, 2, 0, 0}, // any mode counts as 1
        {5, 50, 1, 2, 0, 0},
    };
    for (const Case& test : cases) {
        // The cases share one graph, so the swap of 1 left by the pie in mode 1 must be back at 0
        // for the pie in mode 0.
        ASSERT_EQ(bridge->setGraphType(test.family, test.code), 1);
        // The 9 is there to be overwritten: whatever the mode, setColourBy has to leave the colour
        // mode at 0.
        bridge->setGraphWord(attr::ColourMode, 9);
        EXPECT_EQ(bridge->setColourBy(test.mode), S_OK);
        EXPECT_EQ(word(attr::ColourBy), test.colourBy) << test.family << " mode " << test.mode;
        EXPECT_EQ(word(attr::ColourByCompanion), test.companion) << test.family << " mode " << test.mode;
        EXPECT_EQ(word(attr::SwapSeriesGroups), test.swap) << test.family << " mode " << test.mode;
        EXPECT_EQ(word(attr::ColourMode), 0);
    }
}

TEST_F(ChartGraphTypes, ColourByChangesNothingWhenTheTypeCannotBeRead)
{
    const ChartWord other = AllocGraphPtr();
    FreeGraphPtr(other); // a handle the engine no longer knows
    ASSERT_EQ(bridge->setGraph(other), S_OK);
    // The call reports S_OK although it can do nothing with this handle.
    EXPECT_EQ(bridge->setColourBy(1), S_OK);
    ASSERT_EQ(bridge->setGraph(graph), S_OK);
    // Read from the fixture's own graph, which the call on the dead handle must not have touched.
    // Mode 1 on a type such as 0, 0 would have left 2 and 0.
    EXPECT_EQ(word(attr::ColourBy), 1);
    EXPECT_EQ(word(attr::ColourByCompanion), 1);
}

TEST_F(ChartGraphTypes, ElementColoursGoToTheAttributeOfTheirObject)
{
    fill(2, 2);
    ASSERT_EQ(bridge->layoutOnce(nullptr, 0, 0, 400, 300), S_OK);
    struct Case {
        ChartElement element;
        int16_t attribute;
    };
    const Case cases[] = {
        {{258, 1, NoIndex}, attr::LineColour},
        {{5, NoIndex, NoIndex}, attr::TextColour},
        {{296, NoIndex, NoIndex}, attr::TextColour},
        {{257, 1, 0}, attr::FillColour},
        {{8, NoIndex, NoIndex}, attr::FillColour},
        {{9, NoIndex, NoIndex}, attr::TextColour},
    };
    COLORREF colour = 0x00123456;
    for (const Case& test : cases) {
        // Every case gets a new colour, so a value left by the case before cannot pass.
        colour += 0x00010203;
        bridge->setElementColour(test.element, colour);
        uint16_t record[3] = {};
        ASSERT_TRUE(bridge->getElementAttribute(test.element, test.attribute, record)) << test.element.object;
        // Each channel is stored as a 16-bit word with the colour in its high byte. The first
        // colour is 0x00123456 + 0x00010203 = 0x00133659, giving the words 0x5900, 0x3600 and
        // 0x1300.
        EXPECT_EQ(record[0], (colour & 0xFF) * 256);
        EXPECT_EQ(record[1], ((colour >> 8) & 0xFF) * 256);
        EXPECT_EQ(record[2], ((colour >> 16) & 0xFF) * 256);
        EXPECT_EQ(bridge->elementColour(test.element), colour) << test.element.object;
        COLORREF read = 0;
        EXPECT_EQ(bridge->getElementColour(test.element.object, test.element.series, test.element.group, &read), S_OK);
        EXPECT_EQ(read, colour);
    }
    // Group 0 of this series was coloured above and group 1 was not; the 0 shows that the colour
    // stayed with its own element.
    EXPECT_EQ(bridge->elementColour(ChartElement{257, 1, 1}), 0u);
}

TEST_F(ChartGraphTypes, TheEngineDecidesForObjectsOutsideTheList)
{
    fill(1, 1);
    // The title and the cells have to be in the graph before the layout, which works on what the
    // graph holds at that moment.
    ASSERT_EQ(SetGraphTitle(graph, WordOf(u"Sales")), 1);
    ASSERT_EQ(bridge->layoutOnce(nullptr, 0, 0, 400, 300), S_OK);
    EXPECT_TRUE(bridge->isTextObject(5, NoIndex, NoIndex));
    EXPECT_FALSE(bridge->isTextObject(8, NoIndex, NoIndex));
    EXPECT_FALSE(bridge->isTextObject(257, 0, 0));
    EXPECT_FALSE(bridge->isTextObject(1, NoIndex, NoIndex));
}

} // namespace
