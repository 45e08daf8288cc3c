#pragma once
// Sorting a list of data values by the one comparison of typed values
// (CompareDataValues.h), for the group value lists, the value grids and
// top-N: nulls first ascending and last descending, not-a-number last both
// ways, equal values in the order they had.
#include "data/values/CompareDataValues.h"

#include <cstdint>

class DSDataValueList;

// Sorts the elements of `values` (each of value type `type`; a missing
// element is a null value) by CompareDataValues with `condition`,
// `descending`, `stringCompare` and `stringContext` as it takes them; a
// boolean list by condition 0, since the other boolean conditions are
// tests of a group break and no order. Each value's bytes are fetched once
// before the sort: a value that cannot be fetched stops it with its status
// and leaves the list as it was. 14594 when memory is short.
[[nodiscard]] uint32_t SortDataValues(DSDataValueList& values, int32_t type, int32_t condition, int32_t descending,
    DSStringCompareRoutine stringCompare, uintptr_t stringContext);
