// The engine's selection lists over a laid-out bar chart: a list rebuilt
// after the layout changed, a copy of a list, whether an object is
// selected, and heights between device and virtual units.
#include "tests/chartbridge/chart/ChartSelectionListFixture.h"

#include <tuple>
#include <vector>

using namespace chartengine;
using charttest::SelectionListChart;

namespace {

// Adds a second way to get an element's bounds, independent of the list under test.
class ChartSelectionLists : public SelectionListChart {
protected:
    // The element's bounds in the current layout.
    ChartRect laidOutBounds(int16_t object, int16_t series, int16_t group)
    {
        // A local item that belongs to no list; the engine fills in its bounds from the current
        // layout.
        SelectionItem probe{object, series, group, 0, ChartRect{0, 0, 0, 0}};
        // The function returns a value, so ASSERT_EQ, which returns without one, cannot be used
        // here.
        EXPECT_EQ(Select_CalcHandlesItem(environment(), WordOf(&probe)), 1) << object;
        return probe.bounds;
    }
};

TEST_F(ChartSelectionLists, ARebuiltListTakesTheNewLayoutAndDropsElementsItNoLongerHolds)
{
    // No handles are calculated in this test, so the bounds compared below come from the rebuild
    // itself.
    addTo(list, objects::Title, NoIndex, NoIndex);
    addTo(list, objects::Riser, 1, 2);
    addTo(list, objects::Riser, 0, 1);
    // Laid out larger: every item takes its element's new bounds.
    layOut(800, 600);
    // The result is the number of items kept, here all three.
    ASSERT_EQ(Select_RebuildList(bridge->graph(), list), 3);
    std::vector<SelectionItem> rebuilt = itemsOf(list);
    ASSERT_EQ(rebuilt.size(), 3u);
    for (const SelectionItem& item : rebuilt) {
        const ChartRect now = laidOutBounds(item.object, item.series, item.group);
        EXPECT_EQ(std::tuple(item.bounds.left, item.bounds.top, item.bounds.right, item.bounds.bottom),
            std::tuple(now.left, now.top, now.right, now.bottom))
            << item.object << " " << item.series << "," << item.group;
    }
    // A value taken out of the graph leaves no bar in the next layout.
    const ChartWord taken = Select_AllocList();
    // The bar to remove goes into a list of its own, so the list under test still names it and
    // only the rebuild can drop it.
    addTo(taken, objects::Riser, 1, 2);
    ASSERT_EQ(Remove(bridge->graph(), taken, 0), 1);
    (void)Select_FreeList(taken);
    // The removal changes the graph's data; the bar disappears from the layout only when it is
    // laid out again.
    layOut(800, 600);
    ASSERT_EQ(Select_RebuildList(bridge->graph(), list), 2);
    rebuilt = itemsOf(list);
    ASSERT_EQ(rebuilt.size(), 2u);
    // The remaining items keep their order: the title first, then the bar of series 0, group 1.
    EXPECT_EQ(std::tuple(rebuilt[0].object, rebuilt[1].object, rebuilt[1].series, rebuilt[1].group),
        std::tuple(objects::Title, objects::Riser, int16_t{0}, int16_t{1}));
}

TEST_F(ChartSelectionLists, NothingIsRebuiltForAGraphNeverLaidOutOrAnUnknownList)
{
    addTo(list, objects::Riser, 1, 2);
    // A graph just allocated has no layout to take bounds from.
    const ChartWord fresh = AllocGraphPtr();
    ASSERT_NE(fresh, 0);
    EXPECT_EQ(Select_RebuildList(fresh, list), 0);
    // A refused rebuild must not empty the list, although the graph has none of its elements.
    EXPECT_EQ(itemsOf(list).size(), 1u);
    FreeGraphPtr(fresh);
    EXPECT_EQ(Select_RebuildList(bridge->graph(), 0), 0);
    EXPECT_EQ(Select_RebuildList(0, list), 0);
    EXPECT_EQ(itemsOf(list).size(), 1u);
}

TEST_F(ChartSelectionLists, ACopyHoldsTheItemsAndOutlivesChangesToTheOriginal)
{
    addTo(list, objects::Title, NoIndex, NoIndex);
    addTo(list, objects::Riser, 1, 2);
    // Calculated before copying, so the copy has real bounds to compare and needs no calculation
    // of its own.
    ASSERT_EQ(Select_CalcHandlesList(environment(), list), 1);
    const ChartWord copy = Select_DuplicateList(list);
    ASSERT_NE(copy, 0);
    ASSERT_NE(copy, list);
    const std::vector<SelectionItem> original = itemsOf(list);
    const std::vector<SelectionItem> copied = itemsOf(copy);
    ASSERT_EQ(copied.size(), original.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(std::tuple(copied[i].object, copied[i].series, copied[i].group, copied[i].bounds.left,
                      copied[i].bounds.bottom),
            std::tuple(original[i].object, original[i].series, original[i].group, original[i].bounds.left,
                original[i].bounds.bottom))
            << i;
    }
    // The copy keeps the environment its handles came from.
    ChartRect bounds{};
    EXPECT_EQ(Select_GetListBounds(copy, WordOf(&bounds)), BoundsGiven);
    // Clearing empties the original but leaves it a valid list; the copy must still have both of
    // its items.
    ASSERT_EQ(Select_ClearList(list), 1);
    EXPECT_EQ(itemsOf(copy).size(), 2u);
    // After this the handle is just a number, which the last check passes in again to see it
    // refused.
    EXPECT_EQ(Select_FreeList(copy), 1);
    EXPECT_EQ(Select_DuplicateList(0), 0);
    EXPECT_EQ(Select_DuplicateList(copy), 0) << "a freed list is unknown";
}

TEST_F(ChartSelectionLists, AnObjectIsSelectedWhenAnItemIsOneOfItsElements)
{
    addTo(list, objects::Title, NoIndex, NoIndex);
    addTo(list, objects::Riser, 1, 2);
    // Only the object is asked for, so the bar of series 1, group 2 makes the whole bar object
    // selected. List 0 has nothing selected and is not an error.
    struct Case {
        ChartWord selection;
        int16_t object;
        ChartWord selected;
    } cases[] = {
        {list, objects::Title, 1},
        {list, objects::Riser, 1},
        {list, objects::Legend, 0},
        {list, objects::Subtitle, 0},
        {0, objects::Title, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select_IsObjectSelected(c.selection, c.object), c.selected) << c.object;
    // The cleared list is still known to the engine, so this answer comes from its being empty.
    ASSERT_EQ(Select_ClearList(list), 1);
    EXPECT_EQ(Select_IsObjectSelected(list, objects::Title), 0);
}

// Virtual units: the destination's height spans 16384.
TEST_F(ChartSelectionLists, HeightsTurnIntoVirtualUnitsAndBack)
{
    // The sign is kept: -150 in a height of 600 gives -150 * 16384 / 600 = -4096.
    struct Case {
        int32_t destinationHeight;
        ChartWord device, virtualUnits;
    } cases[] = {
        {300, 150, 8192},
        {300, 300, 16384},
        {300, 0, 0},
        {600, 75, 2048},
        {600, -150, -4096},
        {300, 1, 55}, // 54.61
    };
    for (const Case& c : cases) {
        // Only the height varies; the scale comes from the environment, so the chart is laid out
        // before each conversion.
        layOut(400, c.destinationHeight);
        EXPECT_EQ(dvScaleHeight(environment(), c.device), c.virtualUnits) << c.destinationHeight << " " << c.device;
        // Rounding does not get in the way back: 55 * 300 / 16384 is 1.007, which is 1 again.
        EXPECT_EQ(vdScaleHeight(environment(), c.virtualUnits), c.device) << c.destinationHeight;
    }
    // Without an environment there is no height to scale by, and both directions give 0.
    EXPECT_EQ(dvScaleHeight(0, 150), 0);
    EXPECT_EQ(vdScaleHeight(0, 8192), 0);
}

} // namespace
