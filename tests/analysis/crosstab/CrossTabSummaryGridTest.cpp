// A cross-tab as the grid its summaries are taken in: the levels a
// percentage of a row's or a column's level can be of, the summaries it
// claims by showing them and lets go of, and the numerator summaries it
// makes without showing them.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

namespace {

using crosstabtest::CrossTabReport;

class CrossTabSummaryGridTest : public CrossTabReport {};

// Levels count from 1. With country added before region, row level 1 is country and row level 2 is
// region. Level 0, a negative level and a level past the count all give null, and the two
// directions are counted apart: level 2 exists for the rows but not for the columns.
TEST_F(CrossTabSummaryGridTest, TheBaseLevelsAreTheRowAndColumnGroupingsFromTheOutermostIn)
{
    RDCrossTabObject* object = make();
    ASSERT_NE(object, nullptr);
    RDCrossTabDefinition& grid = *object->getCrossTabDefinition();
    ASSERT_EQ(grid.addRowGrouping(country), Status::Ok);
    ASSERT_EQ(grid.addRowGrouping(region), Status::Ok);
    ASSERT_EQ(grid.addColumnGrouping(orderDate), Status::Ok);
    constexpr uint32_t rows = RDSummaryGrid::RowDirection;
    constexpr uint32_t columns = 2;
    EXPECT_EQ(grid.countBaseLevels(rows), 2);
    EXPECT_EQ(grid.countBaseLevels(columns), 1);
    const struct {
        uint32_t direction;
        int32_t level;
        const RDFieldDefinition* field;
    } cases[] = {{rows, 1, country}, {rows, 2, region}, {columns, 1, orderDate}, {rows, 0, nullptr},
        {rows, 3, nullptr}, {columns, 2, nullptr}, {columns, -1, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(grid.getBaseLevelField(c.direction, c.level), c.field) << c.direction << "/" << c.level;
}

TEST_F(CrossTabSummaryGridTest, AShownSummaryIsClaimedUntilItIsRemoved)
{
    RDCrossTabObject* object = make();
    ASSERT_NE(object, nullptr);
    RDCrossTabDefinition& grid = *object->getCrossTabDefinition();
    ASSERT_EQ(grid.addColumnGrouping(orderDate), Status::Ok);
    ASSERT_EQ(grid.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
    // The second summary is there to show that removing the first drops that one's claim and
    // leaves its neighbour's alone.
    ASSERT_EQ(grid.addSummary(quantity, 0, nullptr, 0, 0, 0), Status::Ok);
    // Both pointers are fetched before the removal, because afterwards index 0 names the summary
    // that was at index 1.
    auto* sum = dynamic_cast<RDSummaryFieldDefinition*>(grid.getSummaryField(0));
    auto* other = dynamic_cast<RDSummaryFieldDefinition*>(grid.getSummaryField(1));
    ASSERT_NE(sum, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(sum->getGrid(), &grid);
    EXPECT_EQ(other->getGrid(), &grid);
    // Held apart from the cross-tab, so that removing it does not delete it.
    sum->addHold();
    ASSERT_EQ(grid.removeSummary(0), Status::Ok);
    EXPECT_EQ(sum->getGrid(), nullptr) << "a summary the cross-tab no longer shows is not taken in it";
    EXPECT_EQ(other->getGrid(), &grid);
    // Pairs with addHold above. The summary must not be touched after this, since the hold was
    // what kept it alive.
    sum->releaseHold();
}

TEST_F(CrossTabSummaryGridTest, ANumeratorIsACrossTabSummaryTheCrossTabDoesNotShow)
{
    RDCrossTabObject* object = make();
    ASSERT_NE(object, nullptr);
    RDCrossTabDefinition& grid = *object->getCrossTabDefinition();
    ASSERT_EQ(grid.addRowGrouping(country), Status::Ok);
    RDSummaryFieldDefinition* numerator = nullptr;
    // The new summary comes back through the last argument, while the return value is only the
    // status.
    ASSERT_EQ(grid.createGridSummary(amount, RDSummaryFieldDefinitionBase::CountOperation, numerator), Status::Ok);
    ASSERT_NE(numerator, nullptr);
    // The test keeps its own use on the numerator while it reads it, and gives it back at the end;
    // no cell refers to this summary.
    numerator->addUse();
    EXPECT_EQ(numerator->getLocationKind(), RDSummaryFieldDefinition::CrossTabLocation);
    EXPECT_EQ(numerator->getOperation(), RDSummaryFieldDefinitionBase::CountOperation);
    EXPECT_EQ(numerator->getSummarizedField(), amount);
    EXPECT_EQ(numerator->getGrid(), nullptr) << "only a summary it shows is claimed";
    EXPECT_EQ(grid.getSummaryCount(), 0);
    // Refreshing the formats of a summary without cells is not an error, so a caller need not find
    // out first whether the summary is shown.
    EXPECT_EQ(grid.refreshSummaryFormats(*numerator, true), Status::Ok) << "no cell shows it";
    numerator->releaseUse();
}

} // namespace
