#pragma once
// A spilled totaller made by a pass, or loaded with the report, is handed
// to its document's cross-tab grid store, which makes the grids of the
// second pass's cross-tab instances with it; the store sits above this
// layer, which installs the hand-over.
#include <cstdint>

class DSGridRecordsManager;
class DSSpilledTotaller;
class DSTotallerInfo;

// The store takes `info` and what it needs of `spilled` (which need not
// outlive the call), replacing an earlier pass's. 14594 when the store
// cannot be made.
using DSSecondPassTotallerHandOver = uint32_t (*)(DSGridRecordsManager& crossTabGrids, DSTotallerInfo* info,
    const DSSpilledTotaller* spilled);
// Returns the one before; without one nothing is handed over.
DSSecondPassTotallerHandOver SetDSSecondPassTotallerHandOver(DSSecondPassTotallerHandOver handOver);
// 0 without a store or without an installed hand-over.
[[nodiscard]] uint32_t HandOverSecondPassTotaller(DSGridRecordsManager* crossTabGrids, DSTotallerInfo* info,
    const DSSpilledTotaller* spilled);
