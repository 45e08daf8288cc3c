#pragma once
// The running totals of one data context: one summary per running-total
// field, fed record by record in print order, each reset by its reset
// condition and fed when its evaluate condition holds. A running total
// shown as a percentage is divided by the total of the span it runs over,
// which the totaller reads ahead into the base union: the whole pass for
// one that never resets, else the records up to its next reset.
//
// Conditions by kind: 0 every record (reset: never); 1 the condition's
// field changes from the record before (or has a value on only one of the
// two); 2 the record opens the condition's group or an outer one; 3 the
// condition's formula is true. Any other kind never holds.
#include "data/records/DSDataContext.h"
#include "foundation/object/CSObject.h"
#include "totals/summaries/DSRunningTotalSummaryUnion.h"

#include <cstdint>

class DSCachedDataValue;
class DSDataContextInterface;
class DSSummaryInfoList;
class RDFieldDefinition;
class RDRTotalConditionRef;
class RDRunningTotalFieldDefinition;

class DSRunningTotaller : public CSObject, public DSContextRunningTotals {
public:
    DSRunningTotaller() = default;
    // An empty totaller with no use, then assigned from `other`.
    DSRunningTotaller(const DSRunningTotaller& other);
    // Takes the other's current and previous accumulators and its ready
    // flag; the use count stays this totaller's own, since the holders of
    // the other do not hold this one.
    DSRunningTotaller& operator=(const DSRunningTotaller& other);
    ~DSRunningTotaller() override = default;

    // Holders take and drop uses; the last release (or the release of an
    // unused totaller) deletes it.
    void addUse() { ++m_useCount; }
    void releaseUse();
    uint16_t getUseCount() const { return m_useCount; }
    // A data context holds it by these.
    void addContextUse() override { addUse(); }
    void releaseContextUse() override { releaseUse(); }
    // The running total's value so far, whichever record asks.
    [[nodiscard]] uint32_t getRunningTotalValue(const RDFieldDefinition* runningTotal, bool currentRecord,
        DSCachedDataValue*& value) override
    {
        (void)currentRecord;
        return getResultValue(runningTotal, value);
    }

    // The union over `list`; 14593 "Not implemented." when it holds no
    // running total, else ready.
    [[nodiscard]] virtual uint32_t initialize(DSSummaryInfoList* list);
    // Takes a copy of `other`; answers whether there is a running total.
    virtual bool assign(const DSRunningTotalSummaryUnion& other);
    // The running total's value so far (see DSRunningTotalSummaryUnion);
    // none while not ready.
    [[nodiscard]] virtual uint32_t getResultValue(const RDFieldDefinition* runningTotal, DSCachedDataValue*& value);
    // Folds the context's current record: on the first record the bases of
    // percentages are read ahead; then each running total in turn is reset
    // (and its base read ahead again) when its reset condition holds and
    // fed when its evaluate condition does. The first failure is returned.
    [[nodiscard]] uint32_t accumulateRecord(DSDataContextInterface& context) override;

    bool isReady() const { return m_ready != 0; }
    const DSRunningTotalSummaryUnion& getUnion() const { return m_union; }

    // Whether `condition` holds on the context's current record (a
    // condition that cannot be evaluated does not).
    static bool conditionHolds(const RDRTotalConditionRef* condition, DSDataContextInterface& context);

private:
    // Fills the base of percentage `runningTotal` from the context's
    // position: the whole pass, or up to its next reset.
    [[nodiscard]] uint32_t readAhead(const RDRunningTotalFieldDefinition& runningTotal, uint16_t baseIndex,
        DSDataContextInterface& context);

    DSRunningTotalSummaryUnion m_union;
    uint16_t m_useCount = 0;
    uint16_t m_ready = 0;
};
