// The family's entry for the dispatch: every date and time id of the
// function table finds its implementation, no other id does, and the named
// date ranges stand in the order of the table's ids.
#include "formula/functions/datetime/FLDateTimeFunctions.h"

#include "formula/functions/datetime/DateTimeBuiltIns.h"
#include "formula/names/FormulaNameTables.h"
#include "foundation/calendar/DateRanges.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

bool isDateTimeId(uint32_t id)
{
    return (id >= 117 && id <= 130) || (id >= 142 && id <= 151) || (id >= 184 && id <= 212);
}

TEST(FLDateTimeFunctionsTest, EveryDateAndTimeIdIsFoundAndNoOther)
{
    std::set<FLBuiltInFunction> distinct;
    for (uint16_t id = 0; id < 400; ++id) {
        const FLBuiltInFunction function = FindDateTimeFunction(id);
        EXPECT_EQ(function != nullptr, isDateTimeId(id)) << id;
        if (function && !(id >= 186 && id <= 212))
            distinct.insert(function);
    }
    EXPECT_EQ(distinct.size(), 26u);
    EXPECT_EQ(FindDateTimeFunction(146), DateTimeBuiltIns::CurrentDate);
    EXPECT_EQ(FindDateTimeFunction(151), DateTimeBuiltIns::Weekday);
    EXPECT_EQ(FindDateTimeFunction(200), DateTimeBuiltIns::NamedDateRange);
}

TEST(FLDateTimeFunctionsTest, NamedRangesFollowTheFunctionTable)
{
    int found = 0;
    for (const FLNameRow* row = FLBuiltInFunctionNames; row->name; ++row) {
        if (row->code < DateTimeBuiltIns::FirstDateRangeId || row->code > DateTimeBuiltIns::LastDateRangeId)
            continue;
        ++found;
        EXPECT_EQ(std::u16string_view(DateRangeTable[row->code - DateTimeBuiltIns::FirstDateRangeId].name),
                  std::u16string_view(row->name));
    }
    EXPECT_EQ(found, DateRangeCount);
}

} // namespace
