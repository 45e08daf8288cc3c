#pragma once
// The print-time values and running totals of one record as they stood
// when the page loop was about to move past it: what the sections placed
// for that record showed. Each section placed for the record keeps a copy, so that a
// record context it makes later reads the values it printed, not values
// computed again over the formula variables as they stand by then.
#include <cstdint>
#include <memory>

class DSPrintValueSnapshot;
class DSRunningTotalSummaryUnion;

class PFValueSnapshot {
public:
    // The number of the record the values belong to.
    uint32_t recordNumber = 0;
    // The record's print-time values; none when it had none.
    std::shared_ptr<const DSPrintValueSnapshot> printValues;
    // The running totals with the record counted in; none when the record
    // context carried none.
    std::shared_ptr<const DSRunningTotalSummaryUnion> runningTotals;
};
