// Mapping a pasted data context's fields onto the report's: each field once
// on either side, the selections kept after mapping and unmapping, and OK
// only when every context field is mapped.
#include "designer/formula/VReportPartMapFieldDialogModel.h"

#include <gtest/gtest.h>

namespace {

using MapFieldNames = std::vector<CString>;

// The model starts from report fields and context fields, and map takes an index into what is left
// of each: context first, report second. A mapped pair leaves both lists, so later indices count
// the remaining names. Unmapping returns the names and says which pair to select next.
TEST(VReportPartMapFieldDialogModelTest, MappingTakesEachNameOutOfItsTree)
{
    VReportPartMapFieldDialogModel model({u"Client.Name", u"Client.City", u"Orders.Id"},
        {u"Customer.Name", u"Customer.City"});
    EXPECT_FALSE(model.canConfirm());
    EXPECT_FALSE(model.canUnmap(0));

    ASSERT_TRUE(model.map(0, 0));
    EXPECT_EQ(model.unmappedFields(), MapFieldNames({u"Customer.City"}));
    EXPECT_EQ(model.availableReportFields(), MapFieldNames({u"Client.City", u"Orders.Id"}));
    EXPECT_FALSE(model.canConfirm());

    // One context field and two report fields are left, so context index 1 and report index 2 are
    // both out of range.
    EXPECT_FALSE(model.canMap(1, 0));
    EXPECT_FALSE(model.map(0, 2));
    ASSERT_TRUE(model.map(0, 0));
    EXPECT_EQ(model.mappedFrom(), MapFieldNames({u"Customer.Name", u"Customer.City"}));
    EXPECT_EQ(model.mappedTo(), MapFieldNames({u"Client.Name", u"Client.City"}));
    EXPECT_TRUE(model.unmappedFields().empty());
    EXPECT_TRUE(model.canConfirm());
    EXPECT_FALSE(model.canMap(0, 0));
}

TEST(VReportPartMapFieldDialogModelTest, UnmappingGivesBothNamesBackAndSelectsTheNeighbour)
{
    VReportPartMapFieldDialogModel model({u"R1", u"R2", u"R3"}, {u"C1", u"C2", u"C3"});
    // The pairs become C1-R3, C2-R1 and C3-R2, as each call shortens both lists.
    ASSERT_TRUE(model.map(0, 2));
    ASSERT_TRUE(model.map(0, 0));
    ASSERT_TRUE(model.map(0, 0));
    EXPECT_TRUE(model.canConfirm());

    EXPECT_EQ(model.unmap(1), 1);
    EXPECT_EQ(model.mappedFrom(), MapFieldNames({u"C1", u"C3"}));
    EXPECT_EQ(model.mappedTo(), MapFieldNames({u"R3", u"R2"}));
    EXPECT_EQ(model.unmappedFields(), MapFieldNames({u"C2"}));
    EXPECT_EQ(model.availableReportFields(), MapFieldNames({u"R1"}));
    EXPECT_FALSE(model.canConfirm());

    // The last pair goes, so the selection moves up to 0. Then -1 means no pair is left, and -2
    // that there was none to unmap.
    EXPECT_EQ(model.unmap(1), 0);
    EXPECT_EQ(model.unmap(0), -1);
    EXPECT_EQ(model.unmap(0), -2);
    // The names came back as C2, C3, C1 yet stand in their first order.
    EXPECT_EQ(model.unmappedFields(), MapFieldNames({u"C1", u"C2", u"C3"}));
}

TEST(VReportPartMapFieldDialogModelTest, ARefilledTreeKeepsItsSelectionIndexOrTheLast)
{
    // An index past the end drops to the last row, 5 of 1 giving 0; an empty tree gives -1.
    const struct {
        int32_t index;
        size_t count;
        int32_t kept;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 2}, {5, 1, 0}, {0, 0, -1}, {-1, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VReportPartMapFieldDialogModel::keptSelection(c.index, c.count), c.kept) << c.index << "/" << c.count;
}

} // namespace
