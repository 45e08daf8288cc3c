// The chart expert's Axes page model: gridline codes, ranges that keep
// their order, the division limit, the number-format tables and which of
// its two sets of choices reaches the style.
#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ChartExpertTables.h"
#include "designer/experts/VChartExpertAxesPageModel.h"

#include <gtest/gtest.h>

namespace {

TEST(VChartExpertAxesPageModel, GridlineChecksMakeMajorTimesTwoPlusMinor)
{
    RDChartStyle style;
    style.graphType = 0;
    style.graphSubtype = 0;
    VChartExpertAxesPageModel page;
    // load keeps hold of the style: save takes no argument and writes back into it, so the style
    // has to outlive the page.
    page.load(style);
    page.twoD.groupGridlines = {1, 0};
    page.twoD.dataGridlines = {1, 1};
    page.twoD.data2Gridlines = {0, 1};
    page.save();
    // Major counts 2 and minor 1: {1, 0} gives 2, {1, 1} gives 3 and {0, 1} gives 1.
    EXPECT_EQ(style.groupAxisGridline, 2u);
    EXPECT_EQ(style.dataAxisGridline, 3u);
    EXPECT_EQ(style.data2AxisGridline, 1u);
    for (uint32_t code = 0; code < 4; ++code)
        EXPECT_EQ(ChartGridlineChecks::fromCode(code).code(), code);
}

TEST(VChartExpertAxesPageModel, RangesKeepTheirOrderAndDivisionsStopAtAHundred)
{
    ChartAxisValueChoices axis;
    axis.minimum = 0;
    axis.maximum = 50;
    axis.changeMinimum(80);
    EXPECT_DOUBLE_EQ(axis.maximum, 80) << "a minimum above the maximum moves the maximum";
    // Lowering the minimum again does not bring back the old maximum of 50; the limit that was
    // pushed stays at 80.
    axis.changeMinimum(10);
    EXPECT_DOUBLE_EQ(axis.maximum, 80);
    axis.leaveMaximum(5);
    EXPECT_DOUBLE_EQ(axis.minimum, 5) << "a maximum below the minimum moves the minimum";
    // 250 is cut to 100 when the field is left, while 7 is within the limit and is kept.
    axis.leaveDivisionCount(250);
    EXPECT_EQ(axis.divisionCount, 100u);
    axis.leaveDivisionCount(7);
    EXPECT_EQ(axis.divisionCount, 7u);
    // With the automatic range off the user may type the limits, and the automatic scale can no
    // longer be chosen.
    axis.autoRange = 0;
    EXPECT_TRUE(axis.rangeEditable());
    EXPECT_FALSE(axis.autoScaleEditable());
}

TEST(VChartExpertAxesPageModel, NumberFormatIndexesAndCodesConvertThroughTheTables)
{
    // The position is the code and the value is the list index: code 3 is at index 5 and code 9 at
    // index 3. No index occurs twice, so the conversion can be reversed.
    const int32_t indexOfCode[] = {0, 1, 2, 5, 6, 9, 10, 11, 12, 3, 4, 7, 8};
    for (uint32_t code = 0; code <= 12; ++code) {
        const int32_t index = ChartExpertTables::numberFormatIndexOfCode(code);
        EXPECT_EQ(index, indexOfCode[code]) << code;
        EXPECT_EQ(ChartExpertTables::numberFormatCodeOfIndex(index), code) << code;
    }
    // A code beyond the table falls back to the custom entry instead of giving an invalid index.
    EXPECT_EQ(ChartExpertTables::numberFormatIndexOfCode(40), ChartExpertTables::CustomNumberFormatIndex);

    RDChartStyle style;
    style.graphType = 1;
    style.graphSubtype = 10;
    style.dataAxisNumberFormat = 8;
    VChartExpertAxesPageModel page;
    page.load(style);
    EXPECT_EQ(page.twoD.dataAxis.numberFormatIndex, 12) << "format 8 is the \"Custom\" entry";
    // Index 6 belongs to code 4 in the table above, which is what save must write.
    page.twoD.dataAxis.numberFormatIndex = 6;
    page.save();
    EXPECT_EQ(style.dataAxisNumberFormat, 4u) << "\"$1.00\"";
}

TEST(VChartExpertAxesPageModel, HiddenData2ValuesAreWrittenBackUnchanged)
{
    RDChartStyle style;
    style.graphType = 1;
    style.graphSubtype = 10;
    style.data2AxisGridline = 3;
    style.minData2AxisValue = -4.5;
    style.maxData2AxisValue = 12.25;
    style.data2AxisNumberFormat = 11;
    style.autoRangeData2Axis = 0;
    style.enableAutoScaleData2Axis = 1;
    style.data2AxisDivisionMethod = 1;
    style.data2AxisDivisionNumber = 9;
    VChartExpertAxesPageModel page;
    page.load(style);
    EXPECT_FALSE(page.showsData2Axis()) << "a line chart with a subtype";
    // A change on a visible axis shows that save really wrote to the style, so the unchanged
    // second axis values below mean something.
    page.twoD.dataGridlines = {1, 0};
    page.save();
    EXPECT_EQ(style.dataAxisGridline, 2u);
    EXPECT_EQ(style.data2AxisGridline, 3u);
    EXPECT_DOUBLE_EQ(style.minData2AxisValue, -4.5);
    EXPECT_DOUBLE_EQ(style.maxData2AxisValue, 12.25);
    EXPECT_EQ(style.data2AxisNumberFormat, 11u);
    EXPECT_EQ(style.autoRangeData2Axis, 0);
    EXPECT_EQ(style.enableAutoScaleData2Axis, 1);
    EXPECT_EQ(style.data2AxisDivisionMethod, 1u);
    EXPECT_EQ(style.data2AxisDivisionNumber, 9u);

    // Changed on the style after loading, and the page answers differently at once, because it
    // reads the style it holds and not a copy.
    style.graphSubtype = RDChartStyle::NoSubtype;
    EXPECT_TRUE(page.showsData2Axis());
}

TEST(VChartExpertAxesPageModel, AThreeDChartWritesItsSeriesAxisAndLeavesData2)
{
    RDChartStyle style;
    style.graphType = 5;
    style.graphSubtype = 50;
    style.data2AxisGridline = 1;
    style.maxData2AxisValue = 7;
    VChartExpertAxesPageModel page;
    page.load(style);
    ASSERT_TRUE(page.isThreeD());
    page.threeD.seriesGridlines = {1, 1};
    page.threeD.dataAxis.divisionCount = 12;
    // The 2D choices are changed as well but must not reach the style: for a 3D chart save takes
    // only the 3D set, so the gridline stays 1 and the maximum 7.
    page.twoD.data2Gridlines = {1, 1};
    page.twoD.data2Axis.maximum = 99;
    page.save();
    EXPECT_EQ(style.seriesAxisGridline, 3u);
    EXPECT_EQ(style.dataAxisDivisionNumber, 12u);
    EXPECT_EQ(style.data2AxisGridline, 1u);
    EXPECT_DOUBLE_EQ(style.maxData2AxisValue, 7);
}

} // namespace
