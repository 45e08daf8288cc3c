#pragma once
// The cross-tab of one group computed when it is needed: the group's
// records that pass the cross-tab's conditions, read again and totalled by
// a cross-tab totaller of their own into the group's grid.
#include "totals/tree/DSCrossTabTotallerInfo.h"

#include <cstdint>

class DSCrossTabGrid;
class DSGridObjectView;
class DSGridRecordSource;
class DSTotaller;

// The grid (one use for the caller) of the cross-tab `description` names
// for the group of `level` holding output position `position`; an empty
// grid when no record of the group passes. Every failure is 30358 with
// the cause.
[[nodiscard]] uint32_t ComputeGroupCrossTab(const DSTotaller& totaller,
    const DSCrossTabTotallerInfo::Description& description, uint16_t level, uint32_t position,
    DSGridRecordSource& records, const DSGridObjectView* gridObject, DSCrossTabGrid*& grid);
