#pragma once
// The value grid of a chart placed on a cross-tab, filled from the
// cross-tab's computed grid. By rows, each outer row group is a chart row
// with the value of its row total; by rows with a sub-group, each crossing
// of an outer row group with an outer column group is a chart cell; by
// columns the same with columns and rows exchanged (the column totals are
// the grand-total row's cells). Each label is added once, with the value
// its group shows as the key of its row or column.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>

class DSCachedDataValue;
class DSCrossTabGrid;
class DSGridGroup;
class DSGridValueBase;
class RDFieldDefinition;

struct DSCrossTabChartLayout {
    // Chart rows from the cross-tab's columns.
    bool byColumns = false;
    // A chart column per group of the other direction.
    bool subdivide = false;
};

// The label a row or column group shows and the value it shows (as
// GetGridCellDataValue chooses it; a use the filler takes over, none for a
// group without a value); a status.
using DSCrossTabGroupLabel =
    std::function<uint32_t(const DSGridGroup& group, CString& label, DSCachedDataValue*& shown)>;

// Adds `summary`'s value of each cell the layout takes into `chart`. 14596
// for a summary the grid does not hold.
[[nodiscard]] uint32_t FillChartFromCrossTab(DSCrossTabGrid& grid, const RDFieldDefinition& summary,
    const DSCrossTabChartLayout& layout, const DSCrossTabGroupLabel& labelOf, DSGridValueBase& chart);
