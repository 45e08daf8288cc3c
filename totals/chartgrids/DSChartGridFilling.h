#pragma once
// What the totaller needs to fill the value grid of a chart or map when
// formatting asks for it (DSTotaller::fillValueGrid, defined in
// DSChartGridFilling.cpp): a group chart from the group summaries of the
// tree, a detail chart from the records of its group.
#include <cstdint>

class DSRecord;

// Failures of filling a grid come up as this, with the cause.
constexpr uint32_t GridFillFailed = 30358;
// A grid holds at most this many group rows and columns.
constexpr uint32_t MaxGroupRows = 65534;

// Where the records of a group come from for a chart filled on demand.
class DSGridRecordSource {
public:
    virtual ~DSGridRecordSource() = default;
    // The record numbered `number` read into a record the source keeps;
    // none past the records.
    [[nodiscard]] virtual uint32_t readRecord(uint32_t number, DSRecord*& record) = 0;
    // Whether all the definition's record conditions hold for `record`.
    [[nodiscard]] virtual uint32_t conditionsHold(DSRecord& record, bool& hold)
    {
        (void)record;
        hold = true;
        return 0;
    }
};

