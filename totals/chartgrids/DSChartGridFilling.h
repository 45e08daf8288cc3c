#pragma once
// The value grid of a chart or map filled from a totaller when formatting
// needs it: a group chart from the group summaries of the tree, a detail
// chart from the records of its group.
#include <cstdint>

class DSGridValueBase;
class DSRecord;
class DSTotaller;
class DSValueGridDefinitionView;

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

// By the kind of the grid's definition: a detail chart of each record or
// of its own groups, a group chart from the summaries; 14596 for other
// kinds. Every failure is 30358 with the cause.
[[nodiscard]] uint32_t FillValueGrid(const DSTotaller& totaller, uint32_t position, DSGridValueBase& grid,
    DSGridRecordSource& records);
// A group chart: the node of `level` at output position `position`, a row
// per child (the first `levelOffset` levels below it are charted; with two
// "on change of" fields the grandchildren are columns), row 0 the node's
// own totals when the definition asks for a grand total.
[[nodiscard]] uint32_t FillGroupValueGrid(const DSTotaller& totaller, const DSValueGridDefinitionView& view,
    uint16_t levelOffset, uint16_t level, uint32_t position, DSGridValueBase& grid);
// A chart of each record of the group at `position`: a row per record;
// 14596 when no group holds the position.
[[nodiscard]] uint32_t FillDetailRows(const DSTotaller& totaller, const DSValueGridDefinitionView& view,
    uint32_t position, DSGridValueBase& grid, DSGridRecordSource& records);
// A chart of the records' own groups, totalled now for the group at
// `position`.
[[nodiscard]] uint32_t FillDetailChart(const DSTotaller& totaller, const DSValueGridDefinitionView& view,
    uint32_t position, DSGridValueBase& grid, DSGridRecordSource& records);
