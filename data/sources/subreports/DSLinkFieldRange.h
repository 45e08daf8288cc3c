#pragma once
// The range of values a linked data source reads, from one group value of
// its parent: a date, time or date-time group becomes the span of its
// period (start inclusive, end exclusive, except a time span that ends at
// midnight, which ends at 86399 inclusive); any other value is one value.
// A small form of the field ranges of record selection, for the links of
// parameterised data sources; the selection's field ranges take its place
// once they are there.
#include "data/sources/source/DSDataSource.h"

#include <cstdint>
#include <vector>

struct DSLinkFieldRange {
    // The operator codes of the ranges: a value, or a null value.
    static constexpr uint16_t OperatorValue = 20;
    static constexpr uint16_t OperatorNull = 34;

    uint16_t operatorCode = OperatorNull;
    int32_t type = -1;
    // A span of a period (dates, times, date-times) or one value.
    bool isSpan = false;
    int32_t startDate = -1;
    int32_t startTime = -1;
    bool startInclusive = true;
    int32_t endDate = -1;
    int32_t endTime = -1;
    bool endInclusive = false;
    // The value of a type other than date and time.
    std::vector<uint8_t> bytes;
};

// The range of `value`; false for a date, time or date-time value whose
// period condition is not one of its type's.
bool MakeLinkFieldRange(const DSLinkGroupValue& value, DSLinkFieldRange& range);
