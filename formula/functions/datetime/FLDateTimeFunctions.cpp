/*
 * Maps function ids to the date and time implementations in two forms built from the same entries:
 * a lookup for one id, and a full row list put together at compile time. The named date ranges
 * share one handler, so the lookup answers them with a range test and the list generates their
 * rows in a loop. The remaining ids sit in one table that feeds both forms, so an entry added
 * there reaches the lookup and the list together.
 */
#include "formula/functions/datetime/FLDateTimeFunctions.h"

#include "formula/functions/FLFunctionTable.h"
#include "formula/functions/datetime/DateTimeBuiltIns.h"

#include <array>
#include <iterator>

namespace {

using namespace DateTimeBuiltIns;

constexpr FLFunctionEntry functions[] = {
    {117, CDate},       {118, CTime},         {119, CDateTime},   {120, IsDate},
    {121, IsTime},      {122, IsDateTime},    {123, MonthName},   {124, WeekdayName},
    {125, DateAdd},     {126, DateDiff},      {127, DatePart},    {128, DateSerial},
    {129, TimeSerial},  {130, Timer},         {142, Hour},        {143, Minute},
    {144, Second},      {145, CurrentTime},   {146, CurrentDate}, {147, CurrentDateTime},
    {148, Year},        {149, Month},         {150, Day},         {151, Weekday},
    {184, NextNBusinessDays}, {185, IsBusinessDay},
};

// The named date ranges, one function for all, ahead of the others.
constexpr auto rows = [] {
    // The size must match what the two loops write: 212 - 186 + 1 = 27 range rows plus the 26
    // table entries, 53 in all.
    std::array<FLFunctionEntry, LastDateRangeId - FirstDateRangeId + 1 + std::size(functions)> all{};
    size_t at = 0;
    for (uint16_t id = FirstDateRangeId; id <= LastDateRangeId; ++id)
        all[at++] = {id, NamedDateRange};
    for (const FLFunctionEntry& entry : functions)
        all[at++] = entry;
    return all;
}();

} // namespace

FLBuiltInFunction FindDateTimeFunction(uint16_t id)
{
    // The range ids have no entry in `functions`, so they must be answered before the table is
    // searched.
    if (id >= FirstDateRangeId && id <= LastDateRangeId)
        return NamedDateRange;
    return FindFunctionEntry(functions, id);
}

FLFunctionEntries DateTimeFunctionEntries()
{
    return rows;
}
