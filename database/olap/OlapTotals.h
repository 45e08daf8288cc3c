#pragma once
// Copying the totals of one view's rows and columns onto another. Where the
// target's other orientation is filtered, a total splits into what is shown
// and what is left out; where it is partly sorted the total follows the
// shown members. Every failure returns its status at once; totals deleted
// before it stay deleted.
#include "engines/olap/IOlapComponent.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The target's row and column totals replaced by those the source's imply.
[[nodiscard]] uint32_t CopyOlapTotals(IOlapView* source, IOlapView* target);

struct OlapTotalsState {
    bool columnsHaveTotals = false;
    bool rowsHaveTotals = false;
    bool columnsFirstKind4 = false;
    bool rowsFirstKind4 = false;
};
// 31779 when a totals collection cannot be had, 31793 for failing reads.
[[nodiscard]] uint32_t ReadOlapTotalsState(OlapTotalsState& state, IOlapOrientation* rows,
    IOlapOrientation* columns);
[[nodiscard]] uint32_t ClearOrientationTotals(IOlapOrientation* orientation);
// A count that cannot be read counts as 0; a failing delete is 31793.
[[nodiscard]] uint32_t DeleteAllTotals(IOlapTotals* totals);
// `kindFlag` set gives kind 2, else kind 4.
[[nodiscard]] uint32_t ApplyOlapTotals(bool columnsHaveTotals, bool rowsHaveTotals, IOlapOrientation* rows,
    IOlapOrientation* columns, bool kindFlag);
[[nodiscard]] uint32_t AddOlapTotals(IOlapTotals* totals, const CString& totalName, const CString& displayedName,
    const CString& excludedName, LONG kind, bool otherFiltered, bool otherHasUnflaggedSort);
// 31779 when the filter cannot be had, 31789 when it cannot be counted.
[[nodiscard]] uint32_t GetFilterConditionCount(IOlapOrientation* orientation, LONG& count);
// 31779 when the sort list cannot be had, 31790 for failing reads; an entry
// whose flag cannot be read is not counted.
[[nodiscard]] uint32_t CountUnflaggedSortEntries(IOlapOrientation* orientation, LONG& count);
