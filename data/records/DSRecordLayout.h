#pragma once
// The counts by which a data source's records are sized: how many values
// of each evaluation time a record holds, the print-time buffer's size,
// and, per group level, where the level's print-time values begin. The
// report state fills it (DSReportState::fillRecordLayout) each time the
// field lists are built.
#include "foundation/containers/CSDWordPairArray.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class RDReportDefinition;

class DSRecordLayout : public CSObject {
    DECLARE_DYNAMIC(DSRecordLayout)
public:
    // Sized for `definition`'s groups.
    explicit DSRecordLayout(const RDReportDefinition& definition);

    // Sizes the levels for `definition`'s groups (one per group and one for
    // the report) with every pair 0, and zeroes the counters; false when
    // the levels cannot be sized.
    [[nodiscard]] bool reset(const RDReportDefinition& definition);

    // Level L (0 the report, then the groups from the outermost): the
    // print-time value index of its first value and its number of values.
    int32_t getLevelCount() const { return levels.getSize(); }
    void getLevel(int32_t level, uint32_t& firstValue, uint32_t& valueCount) const;
    void setLevel(int32_t level, uint32_t firstValue, uint32_t valueCount);

    CSDWordPairArray levels;
    uint16_t constantCount = 0;
    uint16_t recurringCount = 0;
    uint16_t printCount = 0;
    uint16_t printFormulaCount = 0;
    uint32_t printByteSize = 0;
    uint16_t memoCount = 0;
    // The print-time formula count once the early print-time formulas are
    // placed: the print states from here on belong to values a record
    // moving on may keep.
    uint16_t earlyPrintCount = 0;
};
