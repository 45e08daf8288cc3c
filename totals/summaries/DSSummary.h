#pragma once
// The accumulators of the summary operations. A summary folds the values
// of one field (or of a pair of fields) over the records of a group, a
// cross-tab cell or a report into one result. Numbers are doubles in
// hundredths throughout (ValueToNumber): integer values times 100, numbers
// and currency as stored.
//
// Only the summary union (DSSummaryUnion.h) makes, feeds and reads them,
// always with the info that made the accumulator; merge and compare are
// called only between accumulators of the same info.
//
// The operation codes (LMSummaryType): 0 sum, 1 average, 2 sample variance,
// 3 sample standard deviation, 4 maximum, 5 minimum, 6 count, 7 population
// variance, 8 population standard deviation, 9 distinct count, 10
// correlation, 11 covariance, 12 weighted average, 13 median, 14
// percentile, 15 Nth largest, 16 Nth smallest, 17 mode, 18 Nth most
// frequent, 19 percentage. A sum and a count are a bare number and a bare
// counter that the union keeps itself; 19 and above have no accumulator.
#include "foundation/object/CSObject.h"

#include <cstdint>

class DSCachedDataValue;
class DSSummaryInfo;

namespace DSSummaryOperation {
inline constexpr int32_t Sum = 0;
inline constexpr int32_t Average = 1;
inline constexpr int32_t SampleVariance = 2;
inline constexpr int32_t SampleStdDev = 3;
inline constexpr int32_t Maximum = 4;
inline constexpr int32_t Minimum = 5;
inline constexpr int32_t Count = 6;
inline constexpr int32_t PopVariance = 7;
inline constexpr int32_t PopStdDev = 8;
inline constexpr int32_t DistinctCount = 9;
inline constexpr int32_t Correlation = 10;
inline constexpr int32_t Covariance = 11;
inline constexpr int32_t WeightedAverage = 12;
inline constexpr int32_t Median = 13;
inline constexpr int32_t Percentile = 14;
inline constexpr int32_t NthLargest = 15;
inline constexpr int32_t NthSmallest = 16;
inline constexpr int32_t Mode = 17;
inline constexpr int32_t NthMostFrequent = 18;
inline constexpr int32_t Percentage = 19;
// Whether the operation shares a counted-value list with the others of
// its field (median, percentile, mode, Nth most frequent).
bool sharesValueList(int32_t operation);
} // namespace DSSummaryOperation

class DSSummary : public CSObject {
public:
    DSSummary(const DSSummary&) = delete;
    DSSummary& operator=(const DSSummary&) = delete;
    ~DSSummary() override = default;

    // Folds one record: `value` and `secondValue` are the raw bytes of the
    // summarized and of the second field (null: a null value, which leaves
    // the summary as it was); `fromOverride` tells that the value was read
    // through the info's override field. A failing add changes nothing.
    [[nodiscard]] virtual uint32_t addValue(const DSSummaryInfo& info, const void* value, const void* secondValue,
        bool fromOverride) = 0;
    // Folds another accumulator of the same info into this one.
    [[nodiscard]] virtual uint32_t merge(const DSSummary& other, const DSSummaryInfo& info) = 0;
    // The result as new value bytes that the caller owns and frees with
    // FreeValueBuffer (null: no value); the summary itself is unchanged. A
    // numeric result of exactly 0.0 sets `isZero` and allocates nothing.
    [[nodiscard]] virtual uint32_t getResult(const DSSummaryInfo& info, void*& result, bool& isZero) = 0;
    // The result as a number; "no value" (0.0, `isNull` set) but for the
    // distinct count, which answers its count (not scaled).
    virtual double getResultAsDouble(bool& isNull) const;
    // No value has been folded in.
    virtual bool isEmpty() const = 0;
    // -1, 0 or 1 as this result is smaller than, equal to or larger than
    // the other's; an empty summary is smaller than a filled one and equal
    // to an empty one unless the class says otherwise.
    virtual int32_t compare(const DSSummary& other, const DSSummaryInfo& info) const = 0;
    // Back to the state it was made in.
    virtual void reset() = 0;
    // A new cached value of the info's summary field holding the result,
    // with one use that the caller releases; none (null) when there is no
    // result. 14594 when it cannot be made.
    [[nodiscard]] virtual uint32_t createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value);

protected:
    DSSummary() = default;

    // The shared tails of the numeric classes: "no value" when `empty`, else
    // `r` with the zero rule.
    [[nodiscard]] static uint32_t numericResult(bool empty, double r, void*& result, bool& isZero);
    [[nodiscard]] static uint32_t numericResultValue(const DSSummaryInfo& info, bool empty, double r,
        DSCachedDataValue*& value);
    // The emptiness rule, then the numbers.
    static int32_t compareNumbers(bool empty, double r, bool otherEmpty, double otherR);
};

// A new accumulator for the info's operation (the maximum, minimum and
// distinct count by its numeric flag), or none for the sum and the count,
// which the union keeps as bare numbers. 14594 "Memory full." for codes
// above 18 and when memory is short (null then).
[[nodiscard]] uint32_t createSummary(const DSSummaryInfo& info, DSSummary*& made);

// Wraps `bytes` (null: no data) in a new cached value of `info`'s summary
// field with one use; 14594 when it cannot be made.
[[nodiscard]] uint32_t MakeSummaryResultValue(const DSSummaryInfo& info, const void* bytes, DSCachedDataValue*& value);
