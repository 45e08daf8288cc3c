/*
 * Follows named groups from their condition text to the map. The quoted values of a condition
 * become the group's members, rows of groups that share a member are added up on it, and the
 * members' regions are merged into one region per group on a combined layer. The last test takes
 * the members from OLAP levels instead of conditions. Definition and grid are set before
 * prepareMap, and the results are read from the control, its current layer and the instance's
 * geoset.
 */
#include "tests/chartbridge/map/MapInstanceDoubles.h"

#include "chartbridge/map/DSCombinedValueGrid.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

namespace {

using maptest::FillGrid;
using maptest::MapInstanceTest;

TEST_F(MapInstanceTest, NamedGroupsSplitIntoTheirQuotedValuesWithinTheText)
{
    ASSERT_EQ(control.prepareMap(&instance, 1), 0u);
    struct Case {
        const char16_t* condition;
        std::vector<CString> names;
    };
    // Only text between a pair of quotes counts as a name; what stands before the first quote is
    // ignored. Broken text is no error: the call returns 0 with the names completed so far.
    const Case cases[] = {
        {u"{Orders.State} in \"CA\", \"OR\", \"WA\"", {u"CA", u"OR", u"WA"}},
        {u"{Orders.State} in \"CA\"", {u"CA"}},
        {u"{Orders.State} in nothing", {}},
        // An unclosed value, or a list cut after a closing quote, ends the list.
        {u"{Orders.State} in \"CA", {}},
        {u"{Orders.State} in \"CA\",", {u"CA"}},
        {u"{Orders.State} in \"CA\", \"", {u"CA"}},
        {u"\"", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        // The second group has a value of its own, so NY in a result would mean that the wrong
        // group's condition was read.
        definition->groups = {{u"West", c.condition}, {u"East", u"{Orders.State} in \"NY\""}};
        std::vector<CString> names;
        ASSERT_EQ(control.splitNamedGroup(u"West", names), 0u);
        EXPECT_EQ(names, c.names) << std::u16string(c.condition).size();
    }
    std::vector<CString> names;
    // A group that isn't defined succeeds with no names; only the definition that isn't specified,
    // below, is refused.
    ASSERT_EQ(control.splitNamedGroup(u"North", names), 0u);
    EXPECT_TRUE(names.empty());
    definition->specified = false;
    EXPECT_EQ(control.splitNamedGroup(u"West", names), 14596u);
}

TEST_F(MapInstanceTest, GroupsThatShareAMemberAddUpOnIt)
{
    definition->namedGroups = true;
    // CA belongs to West and to Coast, the other members to one group each. None has no quoted
    // value at all.
    definition->groups = {{u"West", u"{S} in \"CA\", \"OR\", \"WA\""}, {u"Coast", u"{S} in \"CA\", \"NY\""},
        {u"None", u"{S} in nothing"}};
    FillGrid(grid, {u"Sum", u"Count"}, {{u"West", {10, 1}}, {u"Coast", {5, 2}}, {u"None", {99, 9}}});
    ASSERT_EQ(control.prepareMap(&instance, 1), 0u);
    // The call fills this pointer, so the test owns the combined grid; the source grid stays with
    // the fixture.
    std::unique_ptr<DSCombinedValueGrid> combined;
    ASSERT_EQ(control.buildCombinedGrid(&grid, combined, 0), 0u);
    int32_t rows = 0;
    ASSERT_EQ(combined->getNumberOfRows(&rows), S_OK);
    ASSERT_EQ(rows, 4);
    struct Expected {
        const char16_t* name;
        double sum;
        double count;
    };
    // CA gets 10 + 5 = 15 and 1 + 2 = 3; the others keep their group's values. Members stand in
    // the order they first appear, so NY comes last. None's 99 and 9 reach no row, as it has no
    // member to carry them.
    const Expected expected[] = {{u"CA", 15, 3}, {u"OR", 10, 1}, {u"WA", 10, 1}, {u"NY", 5, 2}};
    for (int32_t row = 0; row < 4; ++row) {
        BSTR label = nullptr;
        ASSERT_EQ(combined->getRowLabel(row, &label), S_OK);
        EXPECT_EQ(std::u16string(label), expected[row].name);
        // getRowLabel hands out a string the caller must free.
        SysFreeString(label);
        // The combined grid counts rows and columns from 0, unlike the engine's dataset, which
        // counts both from 1.
        EXPECT_DOUBLE_EQ(combined->valueAt(row, 0), expected[row].sum) << row;
        EXPECT_DOUBLE_EQ(combined->valueAt(row, 1), expected[row].count) << row;
    }
}

TEST_F(MapInstanceTest, ANamedGroupMapShowsOneMergedRegionPerGroup)
{
    definition->namedGroups = true;
    definition->groups = {{u"Iberia", u"{Orders.Country} in \"Portugal\", \"Spain\""},
        {u"Alps", u"{Orders.Country} in \"Austria\", \"Italy\""}};
    FillGrid(grid, {u"Sum"}, {{u"Iberia", {30}}, {u"Alps", {12}}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    EXPECT_EQ(instance.lastWord, 1);
    EXPECT_EQ(instance.viewTaken, 1);
    const CMapXLayer& bound = control.currentLayer();
    EXPECT_EQ(bound.GetName(), CString(u"Combined Country"));
    const CMapXFeatures features = bound.AllFeatures();
    ASSERT_EQ(features.GetCount(), 2);
    // Features count from 1 and follow the order of the definition's groups.
    EXPECT_EQ(features.Item(1).GetKeyValue(), CString(u"Iberia"));
    EXPECT_EQ(features.Item(2).GetKeyValue(), CString(u"Alps"));
    // Iberia holds the rings of Portugal and Spain.
    auto* merged = dynamic_cast<mapcontrol::MCFeature*>(features.Item(1).dispatch());
    ASSERT_NE(merged, nullptr);
    // Merging collects the members' rings and doesn't dissolve them into one outline: two regions
    // of one ring each give two.
    EXPECT_EQ(merged->rings().size(), 2u);
    // The grid bound at last is the instance's own, the groups by name.
    EXPECT_EQ(control.getCurrentGrid(), static_cast<IDSValueGrid*>(&grid));
    EXPECT_EQ(engineDataset()->names(), (std::vector<std::u16string>{u"Iberia", u"Alps"}));
    // The combined layer, captured, is stored to be skipped.
    bool skipped = false;
    for (size_t n = 0; n < instance.getGeoset()->getLayerCount(); ++n)
        skipped = skipped || instance.getGeoset()->getLayer(n)->isDataLayer != 0;
    EXPECT_TRUE(skipped);
}

TEST_F(MapInstanceTest, AnOlapMapWhoseLevelsBindOnlyToTheCombinedLayerIsInvalid)
{
    definition->kind = 3;
    definition->rowSource = u"Region";
    // The rows are no regions; level 1 names regions of no layer.
    definition->levels = {{{u"Europe", u"Atlantis"}}};
    FillGrid(grid, {u"Sum"}, {{u"Europe", {30}}});
    // Stored layers and the combined flag make it a level-search map.
    ASSERT_EQ(control.prepareMap(&instance, 0), 14596u);
    EXPECT_EQ(instance.viewTaken, 0);
    // With a level whose members are regions, the search takes it.
    definition->levels = {{{u"Europe", u"Atlantis"}}, {{u"Europe", u"France"}, {u"Europe", u"Spain"}}};
    // The same instance is prepared again with other levels, so its cache and the control's hold
    // on it are dropped first.
    instance.releaseCache();
    ASSERT_EQ(control.prepareMap(nullptr, 0), 0u);
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    EXPECT_EQ(instance.viewTaken, 1);
    EXPECT_EQ(control.currentLayer().GetName(), CString(u"Combined Region"));
    // Both members carry the row name Europe, so they merge into one feature under that key.
    ASSERT_EQ(control.currentLayer().AllFeatures().GetCount(), 1);
    EXPECT_EQ(control.currentLayer().AllFeatures().Item(1).GetKeyValue(), CString(u"Europe"));
}

} // namespace
