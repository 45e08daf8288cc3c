#pragma once
// The named date ranges of the formula language ("WeekToDateFromSun" to
// "LastYearYTD"), a table indexed in their fixed order. Each function takes
// today's day number and gives the first and last day of its range; each
// returns true.
#include <cstdint>
#include <string_view>

using DateRangeFunction = bool (*)(int32_t today, int32_t& firstDay, int32_t& lastDay);

struct DateRangeEntry {
    const char16_t* name;
    DateRangeFunction function;
};

inline constexpr int32_t DateRangeCount = 27;

extern const DateRangeEntry DateRangeTable[DateRangeCount];

// The index of the range with this name, letters compared ignoring ASCII
// case; -1 for no such range.
int32_t FindDateRange(std::u16string_view name);
