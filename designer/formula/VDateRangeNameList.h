#pragma once
// The names of the formula language's date ranges (WeekToDateFromSun to
// LastYearYTD) as choosable dialog list items, for the selection, named
// group and parameter dialogs.
#include <cstdint>

class CSObArray;

// Appends the 27 items; 1, or 0 after deleting what it appended when an
// item cannot be made.
int32_t FillDateRangeNameList(CSObArray& list);
