#pragma once
// The union of a running totaller: its first union holds one summary per
// running total; the base union holds a copy of the info of each running
// total shown as a percentage, and accumulates the total of the span the
// running total covers, which its value is divided by.
#include "totals/summaries/DSSummaryUnion.h"

class DSRunningTotalSummaryUnion : public DSSummaryUnion {
public:
    DSRunningTotalSummaryUnion() = default;
    DSRunningTotalSummaryUnion(const DSRunningTotalSummaryUnion& other);
    DSRunningTotalSummaryUnion& operator=(const DSRunningTotalSummaryUnion& other);
    ~DSRunningTotalSummaryUnion() override = default;

    // The first union over `list`, then the base union over copies of the
    // percentage infos (none when there is no percentage). 14594.
    [[nodiscard]] uint32_t initialize(DSSummaryInfoList* list) override;
    // A percentage's base is reset first, then the running total.
    [[nodiscard]] uint32_t resetSummary(const RDFieldDefinition* summary, bool keepSumStorage) override;
    // A running total's value; a percentage's is v / b x 10000 over its
    // base b (none when b is 0; 14596 when either has no value).
    [[nodiscard]] uint32_t getResultValue(const RDFieldDefinition* summary, DSCachedDataValue*& value) override;

    DSSummaryUnion& getBaseUnion() { return m_base; }
    const DSSummaryUnion& getBaseUnion() const { return m_base; }

private:
    DSSummaryUnion m_base;
};
