// The Common page's rules over field items of each value type: the
// condition preselected for a new field, the period restarted by a
// specified order, the boolean changes kept only with the original order,
// the record's condition 0 for a field without conditions, and the sort
// orders the cross-tab form offers.
#include "designer/experts/RVGroupCommonPageModel.h"

#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

#include <vector>

namespace {

using namespace groupsheettest;
using RDType = RDFieldDefinitionInterface;
using CommonModel = RVGroupCommonPageModel;

// The fixture adds nothing of its own; it only gives these cases their own suite name over the
// shared GroupSheetReportTest.
class RVGroupCommonPageModelTest : public GroupSheetReportTest {};

TEST_F(RVGroupCommonPageModelTest, ANewFieldPreselectsTheConditionOfItsType)
{
    struct Case {
        const char* name;
        int32_t type;
        const char* shown;
    };
    const Case cases[] = {
        {"commonDate", RDType::DateType, "for each week."},
        {"commonDateTime", RDType::DateTimeType, "for each week."},
        {"commonTime", RDType::TimeType, "for each second."},
        {"commonBoolean", RDType::BooleanType, "on any change."},
    };
    GroupSheetItems items;
    for (const Case& c : cases) {
        // Each case starts with a new model, so the condition it shows cannot be one left over
        // from the type before it.
        CommonModel model;
        model.chooseField(typedItem(items, c.name, c.type));
        ASSERT_TRUE(model.fieldHasConditions()) << c.name;
        // The text is compared and not the position, because a position means something only
        // together with a value type: position 0 reads "for each day." for a date but "on any
        // change." for a boolean.
        EXPECT_EQ(CommonModel::conditionText(c.type, model.getConditionPosition()).ToUtf8(), c.shown) << c.name;
    }
    EXPECT_EQ(CommonModel::conditionCount(RDType::DateTimeType), 12);
    // The date-time list holds date and time periods in one run, so seconds are reached at
    // position 8 here, while a time field has a list of its own.
    EXPECT_EQ(CommonModel::conditionText(RDType::DateTimeType, 8).ToUtf8(), "for each second.");
    EXPECT_EQ(CommonModel::conditionText(RDType::BooleanType, 6).ToUtf8(), "on next is no.");
}

TEST_F(RVGroupCommonPageModelTest, SpecifiedOrderRestartsAPeriodAndTellsTheSheet)
{
    GroupSheetItems items;
    std::vector<int32_t> told;
    CommonModel model;
    // The listener is set before the first field is chosen, so every direction told from here on
    // ends up in the list.
    model.setDirectionListener([&told](int32_t direction) { told.push_back(direction); });
    model.chooseField(typedItem(items, "commonOrderDate", RDType::DateType));
    // Position 4 is neither the first period nor the week preselected for a date, so the 0
    // expected below can only come from the specified order.
    model.chooseCondition(4);
    model.chooseSortOrder(CommonModel::SpecifiedPosition);
    EXPECT_EQ(model.getConditionPosition(), 0) << "for each day.";
    // The whole list is compared: the three choices above may tell exactly two directions,
    // ascending and then specified order, and a further notification would fail the test.
    EXPECT_EQ(told, (std::vector<int32_t>{RDGroupOptions::Ascending, RDGroupOptions::SpecifiedOrder}));
    // The same model goes on with a field of another type; its condition is again moved off the
    // first period before the specified order is chosen.
    model.chooseField(typedItem(items, "commonOrderTime", RDType::TimeType));
    model.chooseCondition(2);
    model.chooseSortOrder(CommonModel::SpecifiedPosition);
    EXPECT_EQ(CommonModel::conditionText(RDType::TimeType, model.getConditionPosition()).ToUtf8(), "for each second.");
}

TEST_F(RVGroupCommonPageModelTest, ABooleanChangeForcesOriginalOrderAndAscendingResetsIt)
{
    GroupSheetItems items;
    std::vector<int32_t> told;
    CommonModel model;
    model.setDirectionListener([&told](int32_t direction) { told.push_back(direction); });
    model.chooseField(typedItem(items, "commonFlag", RDType::BooleanType));
    // The call names only a condition, yet the sort direction follows it: condition 1 goes with
    // the original order, and the listener must hear of the direction as well.
    model.chooseCondition(1);
    EXPECT_EQ(model.getSortDirection(), RDGroupOptions::OriginalOrder) << "on change to yes.";
    EXPECT_EQ(told.back(), RDGroupOptions::OriginalOrder);
    // The opposite way: leaving the original order takes the condition back to 0, since condition
    // 1 cannot stay with an ascending sort. The record written below must hold that consistent
    // pair.
    model.chooseSortOrder(CommonModel::AscendingPosition);
    EXPECT_EQ(model.getConditionPosition(), 0) << "on any change.";
    RDGroupOptions record;
    ASSERT_TRUE(model.applyTo(record, false));
    EXPECT_EQ(record.getSortDirection(), RDGroupOptions::Ascending);
    EXPECT_EQ(record.getCondition(), 0);
}

TEST_F(RVGroupCommonPageModelTest, AFieldWithoutConditionsGivesConditionZeroAndNoFieldFailsTheApply)
{
    GroupSheetItems items;
    CommonModel model;
    RDGroupOptions record;
    // Without a field there is nothing to group on, so the apply reports failure through its
    // return value.
    EXPECT_FALSE(model.applyTo(record, false)) << "no field chosen";
    for (int32_t type : {RDType::StringType, RDType::NumberType}) {
        model.chooseField(typedItem(items, type == RDType::StringType ? "commonText" : "commonNumber", type));
        EXPECT_FALSE(model.fieldHasConditions());
        // Position 3 is chosen although the type offers no conditions; the 0 read from the record
        // shows that such a choice does not get through.
        model.chooseCondition(3);
        ASSERT_TRUE(model.applyTo(record, false));
        EXPECT_EQ(record.getCondition(), 0);
        // The record is used for both types, so in the second round this also shows that the first
        // round's field was replaced.
        EXPECT_EQ(record.getConditionField(), model.getField()->getFieldDefinition(false));
    }
}

TEST_F(RVGroupCommonPageModelTest, TheCrossTabFormOffersNoOriginalOrderAndOpensSuchARecordAscending)
{
    GroupSheetItems items;
    // The constructor's argument limits how many sort orders the form offers; the default
    // constructed model at the end offers the original order too.
    CommonModel crossTab(CommonModel::CrossTabSortOrderCount);
    EXPECT_EQ(crossTab.positionOf(RDGroupOptions::OriginalOrder), -1);
    EXPECT_EQ(crossTab.positionOf(RDGroupOptions::SpecifiedOrder), CommonModel::SpecifiedPosition);
    // A position that is not offered is ignored: the direction stays ascending and is not moved to
    // a neighbouring order.
    crossTab.chooseSortOrder(CommonModel::OriginalPosition);
    EXPECT_EQ(crossTab.getSortDirection(), RDGroupOptions::Ascending) << "the position is not offered";
    VFieldListItem* item = typedItem(items, "commonCrossTabText", RDType::StringType);
    // A record can already hold the original order when the cross-tab form opens on it; initialise
    // must then turn it into an order the form can show.
    RDGroupOptions original(item->getFieldDefinition(false), 0, RDGroupOptions::OriginalOrder);
    crossTab.initialise(original, item);
    EXPECT_EQ(crossTab.getSortDirection(), RDGroupOptions::Ascending);
    // The value chosen here travels through applyTo into the record's fourth option word, which is
    // read back below as the same 1.
    crossTab.chooseValue(1);
    RDGroupOptions written;
    ASSERT_TRUE(crossTab.applyTo(written, true));
    EXPECT_EQ(written.getSortDirection(), RDGroupOptions::Ascending);
    EXPECT_EQ(written.getFourthOptionWord(), 1) << "the last date of the period";
    CommonModel plain;
    EXPECT_EQ(plain.positionOf(RDGroupOptions::OriginalOrder), CommonModel::OriginalPosition);
    EXPECT_EQ(CommonModel::sortOrderText(CommonModel::OriginalPosition).ToUtf8(), "in original order.");
}

} // namespace
