/*
 * Checks what the chart bridge hands to the engine when it pushes a grid. A test sets up the key
 * with its style and grid, attaches it, calls pushData and reads the finished graph back, so the
 * expectations are about the engine's content and not the bridge's own state. The key is changed
 * before attach, and the tests that loop over several keys attach again for each one. A few tests
 * call single steps of the bridge directly, such as the clamping of ranges or the writing of
 * colours.
 */
#include "tests/chartbridge/chart/ChartFeedSupport.h"

using namespace chartengine;
using charttest::FeedFixture;

namespace {

class ChartDataFeeding : public FeedFixture {};

TEST_F(ChartDataFeeding, RangesAreClampedToTheEngineLimits)
{
    // Dropped rows or groups are counted, not cells: rows 70000 to 70004 lie past the highest
    // index 65535 and count 5, though three groups are asked for. Starts of -5 and -2 count 5 and
    // not 7, so the two sides are not added. A last row of 66000 loses 66000 - 65535 = 465. An
    // empty range becomes the single cell 0,0 with nothing counted as dropped.
    struct Case {
        const char* name;
        int32_t firstRow, firstGroup, lastRow, lastGroup;
        bool numericAxis;
        int32_t keptFirstRow, keptLastRow, keptFirstGroup, keptLastGroup, truncated, limit;
    } cases[] = {
        {"fits", 0, 0, 3, 9, false, 0, 3, 0, 9, 0, 32000},
        {"rows from 70000", 70000, 0, 70004, 2, false, 65535, 65535, 0, 2, 5, 32000},
        {"40000 groups", 0, 0, 0, 39999, false, 0, 0, 0, 31999, 8000, 32000},
        {"40000 groups on a numeric axis", 0, 0, 0, 39999, true, 0, 0, 0, 15999, 24000, 16000},
        {"negative first", -5, -2, 1, 1, false, 0, 1, 0, 1, 5, 32000},
        {"empty range", 0, 0, -1, -1, false, 0, 0, 0, 0, 0, 32000},
        {"past the highest index", 65000, 0, 66000, 0, false, 65000, 65535, 0, 0, 465, 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bridge changes the four limits in place, so each case works on copies.
        int32_t firstRow = c.firstRow, firstGroup = c.firstGroup, lastRow = c.lastRow, lastGroup = c.lastGroup;
        bridge->clampDataRange(firstRow, firstGroup, lastRow, lastGroup, c.numericAxis);
        EXPECT_EQ(firstRow, c.keptFirstRow);
        EXPECT_EQ(lastRow, c.keptLastRow);
        EXPECT_EQ(firstGroup, c.keptFirstGroup);
        EXPECT_EQ(lastGroup, c.keptLastGroup);
        // The same bridge serves all cases, so the count has to start again with every call.
        EXPECT_EQ(bridge->truncatedPoints(), c.truncated);
        EXPECT_EQ(bridge->pointLimit(), c.limit);
    }
}

TEST_F(ChartDataFeeding, NothingIsPushedWithoutAGridOrAKey)
{
    EXPECT_EQ(bridge->pushData(), 0);
    // S_FALSE is a success code: a caller who must know whether data went out has to compare with
    // S_OK, not just test for failure.
    EXPECT_EQ(bridge->pushChartData(), S_FALSE);
    attach();
    EXPECT_EQ(bridge->pushData(), 1);
    EXPECT_EQ(bridge->pushChartData(), S_OK);
}

TEST_F(ChartDataFeeding, ValuesLabelsAndTitlesReachTheGraph)
{
    key.style.graphType = 0;
    key.style.setTitle(CString(u"Sales"));
    // The push does not use this subtitle; the graph gets the key's own. Only applyTitles, called
    // directly with the style at the end, brings this one in.
    key.style.setSubTitle(CString(u"the style's own subtitle"));
    key.style.setGroupsTitle(CString(u"Country"));
    key.style.setDataTitle(CString(u"Amount"));
    // A cell without a value must arrive as missing, not as zero.
    key.grid.cells[{1, 2}] = std::nullopt;
    // The empty label of row 1 reaches the engine as a single blank.
    key.grid.rowLabels = {{0, u"2001"}, {1, u""}};
    key.grid.columnLabels = {{0, u"BC"}, {1, u"ON"}, {2, u"QC"}};
    attach();
    ASSERT_EQ(bridge->pushData(), 1);
    auto pushed = readBack();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->rows(), 2);
    EXPECT_EQ(pushed->groups(), 3);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t group = 0; group < 3; ++group)
            EXPECT_EQ(pushed->value(row, group), key.grid.at(row, group)) << row << "," << group;
    EXPECT_FALSE(pushed->value(1, 2).has_value());
    EXPECT_EQ(pushed->seriesLabels().at(0), u"2001");
    EXPECT_EQ(pushed->seriesLabels().at(1), u" ");
    EXPECT_EQ(pushed->groupLabels().at(2), u"QC");
    EXPECT_EQ(pushed->title(TitleKind::Title), u"Sales");
    EXPECT_EQ(pushed->title(TitleKind::SubTitle), u"Key subtitle");
    EXPECT_EQ(pushed->title(TitleKind::Groups), u"Country");
    EXPECT_EQ(pushed->title(TitleKind::Y1Axis), u"Amount");
    for (int16_t code : {598, 597, 596, 124, 319, 125, 322, 126, 326})
        EXPECT_EQ(pushed->graphWord(code), 1) << code;
    bridge->applyTitles(key.style);
    EXPECT_EQ(readBack()->title(TitleKind::SubTitle), u"the style's own subtitle");
}

TEST_F(ChartDataFeeding, AStartPastTheHighestRowPushesNoDataAndCountsItAllDropped)
{
    // The order is first row, first group, last row, last group. All five rows are out of reach,
    // yet the push succeeds and leaves a graph of one row whose cells have no values.
    key.range = std::vector<int32_t>{70000, 0, 70004, 2};
    attach();
    ASSERT_EQ(bridge->pushData(), 1);
    EXPECT_EQ(bridge->truncatedPoints(), 5);
    auto pushed = readBack();
    EXPECT_EQ(pushed->rows(), 1);
    for (int32_t group = 0; group < 3; ++group)
        EXPECT_FALSE(pushed->value(0, group).has_value());
}

TEST_F(ChartDataFeeding, ManyGroupsAreCutAtThePointLimit)
{
    // Both families end at 32000 engine groups but lose different amounts. Family 0 keeps 32000 of
    // the 40000 columns and drops 8000. Family 11 has a numeric axis, where a column takes two
    // engine groups: 16000 columns fill the 32000 and 24000 are dropped.
    struct Case {
        uint32_t family;
        int32_t engineGroups;
        int32_t truncated;
    } cases[] = {{0, 32000, 8000}, {11, 32000, 24000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        key.style.graphType = c.family;
        key.grid.rows = 1;
        key.grid.columns = 40000;
        attach();
        ASSERT_EQ(bridge->pushData(), 1);
        EXPECT_EQ(bridge->truncatedPoints(), c.truncated);
        EXPECT_EQ(readBack()->groups(), c.engineGroups);
    }
}

TEST_F(ChartDataFeeding, FamilyThirteenPushesItsFirstTwoRowsOnly)
{
    key.style.graphType = 13;
    key.grid.rows = 3;
    // Labels are not cut with the values: the third row keeps its place and its text although its
    // cells stay empty.
    key.grid.rowLabels = {{2, u"third"}};
    attach();
    ASSERT_EQ(bridge->pushData(), 1);
    auto pushed = readBack();
    EXPECT_EQ(pushed->rows(), 3);
    for (int32_t group = 0; group < 3; ++group) {
        EXPECT_EQ(pushed->value(0, group), key.grid.at(0, group));
        EXPECT_EQ(pushed->value(1, group), key.grid.at(1, group));
        EXPECT_FALSE(pushed->value(2, group).has_value());
    }
    EXPECT_EQ(pushed->seriesLabels().at(2), u"third");
}

TEST_F(ChartDataFeeding, LegendTextsGoThroughTheAliases)
{
    key.grid.rows = 4;
    key.grid.rowLabels = {{0, u"BC"}, {1, u"Sum of Amount"}, {2, u"Sum of Quantity"}, {3, u"ON"}};
    // For rows 1 and 2 the lookup goes by the summary's name instead of the label. Row 1 runs from
    // |0|Orders.Amount|| to Revenue and on to Total revenue; row 2 stops at Units, which has no
    // alias of its own.
    key.summaryNames = {{1, u"|0|Orders.Amount||"}, {2, u"|0|Orders.Quantity||"}};
    alias(u"BC", u"British Columbia");
    alias(u"|0|Orders.Amount||", u"Revenue");
    alias(u"Revenue", u"Total revenue");
    alias(u"|0|Orders.Quantity||", u"Units");
    attach();
    ASSERT_EQ(bridge->pushData(), 1);
    auto pushed = readBack();
    struct Case {
        int32_t row;
        const char16_t* text;
    } cases[] = {
        {0, u"British Columbia"}, // the label's own alias
        {1, u"Total revenue"},    // the summary's alias, then its alias
        {2, u"Units"},            // the summary's alias
        {3, u"ON"},               // no alias
    };
    for (const Case& c : cases)
        EXPECT_EQ(pushed->seriesLabels().at(c.row), c.text) << c.row;
}

TEST_F(ChartDataFeeding, ColoursComeFromTheGridThenThePaletteByIndexModSeventeen)
{
    key.grid.rows = 6;
    // Five colours for six rows. Row 1 takes the grid's colour over 0x020202, row 4 the last saved
    // one, and row 5 gets no colour: the index does not start again at the end of a short palette,
    // which would give 0x010101.
    key.style.savedSeriesColours() = {0x010101, 0x020202, 0x030303, 0x040404, 0x050505};
    key.grid.rowColours = {{1, 0x0000AA}};
    attach();
    ASSERT_EQ(bridge->pushData(), 1);
    auto pushed = readBack();
    struct Case {
        int16_t row;
        uint32_t colour;
    } cases[] = {{0, 0x010101}, {1, 0x0000AA}, {4, 0x050505}, {5, DSChartBridge::NoColour}};
    for (const Case& c : cases)
        EXPECT_EQ(colourOf(*pushed, c.row), c.colour) << c.row;
}

TEST_F(ChartDataFeeding, SeriesAndGroupColoursFollowColourByAndTheSwap)
{
    // ColourBy 0 lets both colours through, 1 only the series colour and 2 only the group colour.
    // The swap exchanges the last two: with 1 and swap the group colour is written and the series
    // colour is not.
    struct Case {
        int16_t colourBy, swap;
        bool seriesWritten, groupWritten;
    } cases[] = {
        {0, 0, true, true}, {1, 0, true, false}, {2, 0, false, true}, {1, 1, false, true}, {2, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colourBy << "/" << c.swap);
        bridge->setGraphWord(attr::ColourBy, c.colourBy);
        bridge->setGraphWord(attr::SwapSeriesGroups, c.swap);
        // Both elements are reset in each round, or a colour written by the case before would look
        // like one written now.
        const int16_t clear[3] = {0, 0, 0};
        (void)bridge->setElementAttribute(ChartElement{8, 3, 3}, attr::FillColour, clear);
        (void)bridge->setElementAttribute(ChartElement{8, 4, 4}, attr::FillColour, clear);
        // An index of -1 marks the side that is not meant: this call colours series 3, the next
        // one group 4.
        bridge->setSeriesOrGroupColour(3, -1, 0x00FF00);
        bridge->setSeriesOrGroupColour(-1, 4, 0x0000FF);
        auto pushed = readBack();
        EXPECT_EQ(colourOf(*pushed, 3) == 0x00FF00, c.seriesWritten);
        EXPECT_EQ(colourOf(*pushed, 4) == 0x0000FF, c.groupWritten);
    }
}

TEST_F(ChartDataFeeding, ANumericAxisPushesPairsAndSkipsGroupsWithoutValue)
{
    key.style.graphType = 11;
    key.grid.rows = 1;
    key.grid.columns = 4;
    key.grid.columnLabels = {{0, u"d0"}, {1, u"d1"}, {2, u"d2"}, {3, u"d3"}};
    key.grid.columnColours = {{2, 0x00ABCDEF}};
    key.style.savedSeriesColours() = {0x111111};
    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 36526; // 2000-01-01
    VARIANT none;
    VariantInit(&none);
    none.vt = VT_NULL;
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 7;
    // Column 1 has a null heading and is left out. Column 3 has no heading at all and is kept,
    // with its own index 3 as the x value. Three of four columns remain, which makes six engine
    // groups: pair 1 is column 2, with x = 7 at group 2 and its value at group 3.
    key.grid.headings = {{0, date}, {1, none}, {2, number}}; // column 3 has no heading
    attach();
    // Colouring by group, so that the colour given for a grid column is written at all.
    bridge->setGraphWord(attr::ColourBy, 2);
    ASSERT_EQ(bridge->pushData(), 1);
    auto pushed = readBack();
    ASSERT_EQ(pushed->groups(), 6);
    struct Case {
        int32_t pair;
        double x;
        int32_t column;
        const char16_t* label;
    } cases[] = {{0, 36526, 0, u"d0"}, {1, 7, 2, u"d2"}, {2, 3, 3, u"d3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(pushed->value(0, 2 * c.pair), c.x) << c.pair;
        EXPECT_EQ(pushed->value(0, 2 * c.pair + 1), key.grid.at(0, c.column)) << c.pair;
        EXPECT_EQ(pushed->groupLabels().at(2 * c.pair), c.label);
        EXPECT_EQ(pushed->groupLabels().at(2 * c.pair + 1), c.label);
    }
    // The colour of grid column 2 goes to the second pair's group index.
    EXPECT_EQ(colourOf(*pushed, 1), 0x00ABCDEFu);
}

// Only the last row decides, and only its values above 0. Of 5, 50 and -3, setting 1 picks the
// smallest, column 0, and setting 2 the largest, column 1. If the first row counted, its 900 would
// move setting 2 to column 0.
TEST_F(ChartDataFeeding, ASliceIsDetachedByTheLastRowsSmallestOrLargestValue)
{
    key.style.graphType = 3;
    key.singleSeries = 1;
    key.detachSlice = 1;
    key.grid.cells[{0, 0}] = 900.0; // the first row's largest, forgotten on the next row
    key.grid.cells[{1, 0}] = 5.0;
    key.grid.cells[{1, 1}] = 50.0;
    key.grid.cells[{1, 2}] = -3.0; // not above 0: never chosen
    struct Case {
        uint32_t setting;
        int16_t column;
    } cases[] = {{1, 0}, {2, 1}};
    for (const Case& c : cases) {
        key.style.sliceDetachment = c.setting;
        attach();
        ASSERT_EQ(bridge->pushData(), 1);
        auto pushed = readBack();
        const auto detached = pushed->getAttribute({attr::SliceDetach, 341, c.column, NoIndex});
        ASSERT_TRUE(detached) << c.setting;
        EXPECT_EQ(ReadWord(detached->data(), 0), c.column);
        // The amount is 50 for both settings, also where the chosen cell holds 5, so it does not
        // come from the cell's value.
        EXPECT_EQ(ReadWord(detached->data(), 2), 50);
        // The reset for all slices removed the other setting's detachment.
        const int16_t other = static_cast<int16_t>(1 - c.column);
        EXPECT_FALSE(pushed->getAttribute({attr::SliceDetach, 341, other, NoIndex}).has_value());
    }
}

TEST_F(ChartDataFeeding, NoSliceIsDetachedWithoutTheDefinitionFlagOrAPositiveValue)
{
    key.style.graphType = 3;
    key.detachSlice = 1;
    key.style.sliceDetachment = 2;
    attach();
    ASSERT_EQ(bridge->pushData(), 1);
    // detachSlice and a setting are not enough by themselves: singleSeries has not been set yet.
    EXPECT_FALSE(readBack()->getAttribute({attr::SliceDetach, 341, 2, NoIndex}).has_value());
    key.singleSeries = 1;
    // Now the flags are all there but the grid has no values, so no column can be chosen; each of
    // the three is checked.
    key.grid.filled = false;
    ASSERT_EQ(bridge->pushData(), 1);
    for (int16_t column = 0; column < 3; ++column)
        EXPECT_FALSE(readBack()->getAttribute({attr::SliceDetach, 341, column, NoIndex}).has_value());
}

} // namespace
