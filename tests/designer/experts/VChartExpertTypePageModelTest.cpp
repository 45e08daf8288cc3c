// The chart expert's Type page model on a chart style: the subtype code,
// a new chart, switching types, a custom chart, the orientation rules and
// the pictures and descriptions of each type.
#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ChartExpertTables.h"
#include "designer/experts/VChartExpertTypePageModel.h"

#include <gtest/gtest.h>

namespace {

// Pairs a style with the page loaded from it. Load may already write to the style, as it does for
// a new chart; picks of type and button are checked after save.
struct TypePageStyle {
    RDChartStyle style;
    VChartExpertTypePageModel page;

    TypePageStyle(uint32_t type, uint32_t subtype)
    {
        style.graphType = type;
        style.graphSubtype = subtype;
        page.load(style);
    }
};

TEST(VChartExpertTypePageModel, TheSubtypeIsTheTypeTimesTenAndTheButtonOrNone)
{
    // 13 splits into type 1 and button 3. The other way round, type 11 with button 5 is stored as
    // 11 * 10 + 5 = 115.
    TypePageStyle chart(1, 13);
    EXPECT_EQ(chart.page.getSubtypeIndex(), 3);
    ASSERT_TRUE(chart.page.selectType(11));
    // The button is pressed after the type is picked because picking a type settles on a button of
    // its own.
    ASSERT_TRUE(chart.page.pressSubtype(5));
    chart.page.save();
    EXPECT_EQ(chart.style.graphType, 11u);
    EXPECT_EQ(chart.style.graphSubtype, 115u);

    TypePageStyle none(0, RDChartStyle::NoSubtype);
    EXPECT_EQ(none.page.getSubtypeIndex(), VChartExpertTypePageModel::NoSubtypeIndex);
    EXPECT_EQ(none.page.descriptionString(), 0u) << "no button pressed: no description";
    // Having no button must survive the save as its own code and not be put through the times-ten
    // sum.
    none.page.save();
    EXPECT_EQ(none.style.graphSubtype, RDChartStyle::NoSubtype);
    // Picking another type presses its first subtype.
    ASSERT_TRUE(none.page.selectType(2));
    EXPECT_EQ(none.page.getSubtypeIndex(), 0);
    none.page.save();
    EXPECT_EQ(none.style.graphSubtype, 20u);
}

TEST(VChartExpertTypePageModel, ANewChartOpensAsASideBySideBarWithItsOptionsSet)
{
    // There is no save in this test: load itself turns the missing type into bar 0 with button 0
    // and writes that to the style.
    TypePageStyle chart(RDChartStyle::NoFamily, RDChartStyle::NoSubtype);
    EXPECT_EQ(chart.page.getGraphType(), 0);
    EXPECT_EQ(chart.page.getSubtypeIndex(), 0);
    EXPECT_EQ(chart.style.graphType, 0u);
    EXPECT_EQ(chart.style.graphSubtype, 0u);
    EXPECT_EQ(chart.style.autoOptions, 1);
    EXPECT_TRUE(chart.page.getAutoOptions());
    EXPECT_EQ(chart.style.dataAxisGridline, 2u) << "the bar family's defaults are applied";
    EXPECT_EQ(chart.page.descriptionString(), 22200u);
}

TEST(VChartExpertTypePageModel, SwitchingTypesKeepsTheButtonWhenTheNewTypeHasIt)
{
    struct Case {
        uint32_t subtype;
        int32_t newType;
        uint32_t stored;
    };
    // The stored code shows which button was kept: bar button 2 becomes 32 on a pie, which has
    // buttons 0 to 3, while bar button 4 does not exist on a doughnut and falls back to 0, stored
    // as 40.
    const Case cases[] = {
        {4, 4, 40},  // bar 4 to doughnut, which has three buttons: the first
        {2, 3, 32},  // bar 2 to pie: multiple pie
        {5, 11, 115}, // numeric axis has six
        {1, 9, 90},   // bubble has one
    };
    for (const Case& each : cases) {
        TypePageStyle chart(0, each.subtype);
        ASSERT_TRUE(chart.page.selectType(each.newType));
        chart.page.save();
        EXPECT_EQ(chart.style.graphType, static_cast<uint32_t>(each.newType));
        EXPECT_EQ(chart.style.graphSubtype, each.stored) << "bar " << each.subtype << " to " << each.newType;
    }
    TypePageStyle same(3, 31);
    // False tells the caller that nothing changed, whether the choice was already in force or, as
    // with button 4 on a pie, out of range.
    EXPECT_FALSE(same.page.selectType(3)) << "the type shown already";
    EXPECT_FALSE(same.page.pressSubtype(1)) << "the button pressed already";
    EXPECT_FALSE(same.page.pressSubtype(4)) << "pie has four buttons";
}

TEST(VChartExpertTypePageModel, ACustomChartIsNotAvailableAndKeepsItsSubtype)
{
    // 507 does not come from the times-ten rule for this type, so save has to hand it back
    // untouched instead of rebuilding it from a button.
    TypePageStyle chart(RDChartStyle::KeepEngineGraph, 507);
    EXPECT_TRUE(chart.page.isUnavailableType());
    EXPECT_EQ(chart.page.visibleSubtypeButtons(), 0);
    EXPECT_FALSE(chart.page.showsOrientation());
    chart.page.save();
    EXPECT_EQ(chart.style.graphType, RDChartStyle::KeepEngineGraph);
    EXPECT_EQ(chart.style.graphSubtype, 507u);
}

TEST(VChartExpertTypePageModel, NumericAxisAndGanttAreStoredVertical)
{
    for (int32_t type : {11, 13}) {
        TypePageStyle chart(0, 0);
        // Direction 0 is horizontal and 1 is vertical. The helper loaded the page before this
        // change, so the style has to be loaded again.
        chart.style.graphDirection = 0;
        chart.page.load(chart.style);
        ASSERT_TRUE(chart.page.isHorizontal());
        ASSERT_TRUE(chart.page.selectType(type));
        chart.page.save();
        EXPECT_EQ(chart.style.graphDirection, 1) << type;
    }
    TypePageStyle line(1, 10);
    line.page.setHorizontal(true);
    // Types 0 to 2 have two pictures each, vertical first, so lines have 2 and 3.
    EXPECT_EQ(line.page.subtypeImageIndex(), 3) << "the horizontal pictures of lines";
    line.page.save();
    EXPECT_EQ(line.style.graphDirection, 0);
    EXPECT_EQ(line.style.graphSubtype, 10u) << "the orientation leaves the subtype";
}

TEST(VChartExpertTypePageModel, ButtonsDescriptionsAndPicturesFollowTheTables)
{
    // Indexed by type code, so the order matters: a pie, type 3, has four buttons and a bubble,
    // type 9, has one.
    const int32_t buttons[] = {6, 6, 4, 4, 3, 4, 3, 1, 2, 1, 2, 6, 1, 1, 1};
    for (int32_t type = 0; type < ChartExpertTables::GraphTypeCount; ++type) {
        TypePageStyle chart(static_cast<uint32_t>(type), static_cast<uint32_t>(type * 10));
        EXPECT_EQ(chart.page.visibleSubtypeButtons(), buttons[type]) << type;
        EXPECT_EQ(chart.page.showsOrientation(), type <= 2) << type;
        // The first three types take pictures 0 to 5 in pairs and later types have one each, so
        // type 3 gets 3 + 3 = 6. The sum for the pairs holds for vertical charts, as these are.
        EXPECT_EQ(chart.page.subtypeImageIndex(), type <= 2 ? type * 2 : type + 3) << type;
    }
    TypePageStyle riser(5, 53);
    EXPECT_EQ(riser.page.descriptionString(), 22253u);
    TypePageStyle gantt(13, 130);
    // The riser's id is 22200 plus its subtype 53, but the same sum would give 22330 here. Ids
    // therefore have to be looked up, not calculated.
    EXPECT_EQ(gantt.page.descriptionString(), 22557u);
}

} // namespace
