// The chart expert's Options page model: the list tables and their Custom
// entries, the bubble chart's data points, what a 3D chart leaves alone,
// and black and white.
#include "analysis/chart/ChartHighlightingItemList.h"
#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ChartExpertTables.h"
#include "designer/experts/VChartExpertOptionsPageModel.h"

#include <gtest/gtest.h>

namespace {

// Sets the two codes that decide which lists the page offers and returns the same style, so a test
// can set one more field in the same statement, as in optionsStyle(style, 1, 13).markerShape = 9.
RDChartStyle& optionsStyle(RDChartStyle& style, uint32_t type, uint32_t subtype)
{
    style.graphType = type;
    style.graphSubtype = subtype;
    return style;
}

TEST(VChartExpertOptionsPageModel, MarkerShapesMapToTheirEntriesAndNineIsCustom)
{
    // The stored codes have gaps, so an entry is not its code: entry 1 holds code 4, and entry 4,
    // the custom one, holds 9.
    const uint32_t codes[] = {1, 4, 5, 8, 9};
    for (int32_t entry = 0; entry < 5; ++entry) {
        RDChartStyle style;
        optionsStyle(style, 1, 13).markerShape = codes[entry];
        VChartExpertOptionsPageModel page;
        page.load(style);
        EXPECT_EQ(page.markerShapeIndex, entry) << codes[entry];
        EXPECT_EQ(page.showsCustomMarkerShape(), entry == 4);
        // The code is wiped before the save, so the check below passes only if save writes it back
        // from the entry. For entry 4 that means the custom 9 survives a load and a save.
        style.markerShape = 0;
        page.save();
        EXPECT_EQ(style.markerShape, codes[entry]);
    }
    RDChartStyle style;
    optionsStyle(style, 1, 13).markerShape = 9;
    VChartExpertOptionsPageModel page;
    page.load(style);
    page.markerShapeIndex = 1;
    page.save();
    EXPECT_EQ(style.markerShape, 4u) << "\"Circle\"";
    EXPECT_FALSE(page.showsCustomMarkerShape()) << "the next activation drops \"Custom\"";
}

TEST(VChartExpertOptionsPageModel, PieSizesRunFromSixtyFourDownToNothing)
{
    // Sizes fall as entries rise: entry n holds 64 - 16 * n, so entry 1 is 48 and entry 4 is 0.
    const uint32_t sizes[] = {64, 48, 32, 16, 0};
    for (int32_t entry = 0; entry < 5; ++entry) {
        RDChartStyle style;
        optionsStyle(style, 3, 30).setPieSize(sizes[entry]);
        VChartExpertOptionsPageModel page;
        page.load(style);
        EXPECT_EQ(page.pieSizeIndex, entry);
        // The mirrored entry makes save write another size than the one loaded: entry 0 loads 64
        // and saves 0. Entry 2 mirrors onto itself and saves its own 32.
        page.chooseFirstSize(4 - entry);
        page.save();
        EXPECT_EQ(style.getPieSize(), sizes[4 - entry]);
    }
    RDChartStyle style;
    // 20 lies between two entries and is not rounded to the nearer 16. Save has to leave it alone,
    // or opening the page and accepting it would change a size the list cannot show.
    optionsStyle(style, 3, 30).setPieSize(20);
    VChartExpertOptionsPageModel page;
    page.load(style);
    EXPECT_EQ(page.pieSizeIndex, VChartExpertOptionsPageModel::NoEntry) << "no entry holds 20";
    page.save();
    EXPECT_EQ(style.getPieSize(), 20u) << "nothing is written for no entry";
}

TEST(VChartExpertOptionsPageModel, TheSixteenViewingAnglesAndTheirCodes)
{
    // The codes follow the order of the list and do not ascend: entry 3 is code 10 and entry 4 is
    // code 2. Using an index as a code would pick another angle.
    const uint32_t codes[] = {1, 3, 4, 10, 2, 5, 12, 6, 7, 8, 9, 11, 13, 14, 15, 16};
    ASSERT_EQ(ChartExpertTables::ViewingAngles.size(), 16u);
    for (int32_t entry = 0; entry < 16; ++entry) {
        // Unlike the codes, the string ids run without a gap in list order, so entry 3 has string
        // 22683.
        EXPECT_EQ(ChartExpertTables::ViewingAngles[static_cast<size_t>(entry)].string, 22680u + uint32_t(entry));
        RDChartStyle style;
        optionsStyle(style, 6, 60).viewingAngle = codes[entry];
        VChartExpertOptionsPageModel page;
        page.load(style);
        EXPECT_EQ(page.viewingAngleIndex, entry) << codes[entry];
        // The same chooser serves pie sizes and viewing angles, so an index means an angle only
        // while this is the list on show.
        ASSERT_EQ(page.firstSizeList(), VChartExpertOptionsPageModel::SizeList::ViewingAngle);
        page.chooseFirstSize(15 - entry);
        page.save();
        EXPECT_EQ(style.viewingAngle, codes[15 - entry]);
    }
    RDChartStyle style;
    optionsStyle(style, 5, 50).viewingAngle = 3;
    VChartExpertOptionsPageModel page;
    page.load(style);
    // Valid entries are 0 to 15, so 16 is the first index past the end. The loaded 3 is
    // overwritten here, whereas a pie size without an entry stays as it was.
    page.chooseFirstSize(16);
    page.save();
    EXPECT_EQ(style.viewingAngle, 0u) << "an index outside the list stores 0";
}

TEST(VChartExpertOptionsPageModel, ALegendPlacementOfSevenLoadsAsCustomAndSavesThree)
{
    RDChartStyle style;
    // Load turns 7 into the custom entry 3, and save writes that 3. The round trip therefore loses
    // the 7, unlike the custom marker shape, which keeps its 9.
    optionsStyle(style, 0, 0).legendPosition = 7;
    VChartExpertOptionsPageModel page;
    page.load(style);
    EXPECT_EQ(page.legendPlacementIndex, 3);
    EXPECT_TRUE(page.showsCustomLegendPlacement());
    page.save();
    EXPECT_EQ(style.legendPosition, 3u);
}

TEST(VChartExpertOptionsPageModel, ABubbleChartsValueTicksAndHoldsItsLabel)
{
    RDChartStyle style;
    // The codes met in this test are 1 for the label alone, 2 for the value alone and 4 for both.
    optionsStyle(style, 9, 90).dataPoint = 0;
    VChartExpertOptionsPageModel page;
    page.load(style);
    page.activate();
    page.setValueTicked(true);
    EXPECT_TRUE(page.labelTicked);
    EXPECT_TRUE(page.labelLocked());
    page.setLabelTicked(false);
    EXPECT_TRUE(page.labelTicked) << "held while the value is ticked";
    page.save();
    EXPECT_EQ(style.dataPoint, 4u);
    // Unticking the value frees the label but leaves it ticked, so the stored code goes from 4 to
    // 1 and not to 0.
    page.setValueTicked(false);
    EXPECT_FALSE(page.labelLocked());
    EXPECT_FALSE(page.numberFormatEnabled());
    page.save();
    EXPECT_EQ(style.dataPoint, 1u);

    // A bubble chart stored with its value alone opens with both.
    style.dataPoint = 2;
    page.load(style);
    page.activate();
    EXPECT_EQ(page.dataPoints, 4);
}

TEST(VChartExpertOptionsPageModel, AThreeDSurfaceKeepsItsPieDetachLegendAndBarValues)
{
    RDChartStyle style;
    optionsStyle(style, 6, 61);
    style.setPieSize(48);
    style.setSliceDetachment(2);
    style.legendLayout = 2;
    style.setBarSize(1);
    VChartExpertOptionsPageModel page;
    page.load(style);
    EXPECT_FALSE(page.legendCheckEnabled());
    EXPECT_FALSE(page.legendListsEnabled());
    EXPECT_FALSE(page.labelApplies());
    EXPECT_FALSE(page.valueApplies());
    // These fields are set directly, whatever the page would show for subtype 61, so a save that
    // ignored the type would reach the style: pie entry 4, for one, would turn the stored 48 into
    // 0.
    page.pieSizeIndex = 4;
    page.detachSlice = 0;
    page.legendLayoutIndex = 0;
    page.barSizeIndex = 4;
    page.chooseSecondSize(0);
    page.save();
    EXPECT_EQ(style.getPieSize(), 48u);
    EXPECT_EQ(style.sliceDetachment, 2u);
    EXPECT_EQ(style.legendLayout, 2u);
    EXPECT_EQ(style.getBarSize(), 1u);
}

TEST(VChartExpertOptionsPageModel, BlackAndWhiteEmptiesTheColourHighlighting)
{
    RDChartStyle style;
    optionsStyle(style, 0, 0);
    ASSERT_TRUE(style.getHighlightingItems().add(new ChartHighlightingItem));
    ASSERT_EQ(style.getHighlightingItemCount(), 1);
    VChartExpertOptionsPageModel page;
    page.load(style);
    // Colour is saved first on the same page, which shows that mode 1 removes the item and not
    // saving as such.
    page.colourMode = 0;
    page.save();
    EXPECT_EQ(style.getHighlightingItemCount(), 1) << "colour keeps it";
    page.colourMode = 1;
    page.save();
    EXPECT_EQ(style.graphColour, 1u);
    EXPECT_EQ(style.getHighlightingItemCount(), 0);
}

TEST(VChartExpertOptionsPageModel, SizeListsDetachAndLayoutFollowTheType)
{
    using SizeList = VChartExpertOptionsPageModel::SizeList;
    struct Case {
        uint32_t type;
        uint32_t subtype;
        SizeList first;
        SizeList second;
        bool detach;
        bool layout;
    };
    // A subtype is ten times the type plus a button number, and some answers depend on the button:
    // 30 and 32 are both pies, yet 32 offers neither slice detachment nor legend layout. Type 14
    // has a layout without any size list.
    const Case cases[] = {
        {0, 0, SizeList::None, SizeList::BarSize, false, false},
        {3, 30, SizeList::PieSize, SizeList::None, true, true},
        {3, 32, SizeList::PieSize, SizeList::None, false, false}, // a multiple pie
        {4, 40, SizeList::PieSize, SizeList::None, true, true},   // a single doughnut
        {5, 50, SizeList::ViewingAngle, SizeList::None, false, false},
        {14, 140, SizeList::None, SizeList::None, false, true},
        {1, 10, SizeList::None, SizeList::None, false, false},
    };
    for (const Case& each : cases) {
        RDChartStyle style;
        optionsStyle(style, each.type, each.subtype);
        VChartExpertOptionsPageModel page;
        page.load(style);
        EXPECT_EQ(page.firstSizeList(), each.first) << each.subtype;
        EXPECT_EQ(page.secondSizeList(), each.second) << each.subtype;
        EXPECT_EQ(page.showsSliceDetachment(), each.detach) << each.subtype;
        EXPECT_EQ(page.showsLegendLayout(), each.layout) << each.subtype;
    }
}

} // namespace
