#pragma once
// The rows a chart's records make in its value grid: one row per record,
// labelled with the record's number or its "on change of" value, its cells
// the record's values, its colour the first highlighting item that
// matches. Shared by the detail totaller while the records are read and by
// the on-demand filling of a chart of each record.
#include <cstdint>

class DSGridValueBase;
class DSRecord;
class DSTotallerNode;
class DSCachedDataValue;
class DSValueGridDefinitionView;

// Rows past this one are not added.
constexpr uint32_t LastRecordRow = 65535;

// Adds `record` as grid row `row`: nothing above LastRecordRow; the
// status of filling the cells.
[[nodiscard]] uint32_t AddRecordRow(const DSValueGridDefinitionView& view, DSGridValueBase& grid, DSRecord& record,
    uint32_t row);
// The colour of a group chart's row from a group's value and, for a chart
// of one value, the group's summary (`node`, when given and `set`). 14596
// without highlighting items or without an "on change of" field.
[[nodiscard]] uint32_t ChooseSummaryColour(const DSValueGridDefinitionView& view, const DSTotallerNode* node,
    const void* value, DSGridValueBase& grid, uint32_t row, bool set);
