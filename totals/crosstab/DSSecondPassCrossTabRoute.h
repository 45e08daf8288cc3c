#pragma once
// The grids of the cross-tabs the first pass does not total: a printing's
// grid is totalled from the saved records of its group the first time
// formatting asks for it and kept by the document's cross-tab grid manager
// under the printing's key, so that the next request, and the saved
// report, have it without reading the records again.
#include "platform/mfc/core/CString.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"

#include <cstdint>

class DSCrossTabGrid;
class DSDataSource;
class RDReportObject;
struct DSCrossTabPrinting;

// Totals the cross-tab `description` gives over the `recordCount` saved
// records of `dataSource` from output position `firstRecord` on (to the last
// record when fewer are left). The caller releases `grid`.
[[nodiscard]] uint32_t TotalCrossTabOverRecords(const DSCrossTabTotallerInfo::Description& description,
    DSDataSource& dataSource, uint32_t firstRecord, uint32_t recordCount, DSCrossTabGrid*& grid);

// Totals `crossTab` over the `recordCount` saved records of `dataSource`
// from output position `firstRecord` on. The caller releases `grid`.
// 14596 for an object that is no cross-tab with groupings.
[[nodiscard]] uint32_t ComputeRecordRangeCrossTabGrid(RDReportObject& crossTab, DSDataSource& dataSource,
    uint32_t firstRecord, uint32_t recordCount, DSCrossTabGrid*& grid);

// The key of a printing: the group instance it prints for, the first
// record of its group (";N;"); the group's values do not key it.
CString MakeCrossTabPrintingKey(const DSCrossTabPrinting& printing);

// The index of `crossTab` among its report's cross-tabs, by which the
// stored grids name it; false when the report does not list it.
bool FindCrossTabGridNumber(const RDReportObject& crossTab, uint16_t& gridNumber);

// Lets data contexts reach the grids of such cross-tabs.
void InstallDSSecondPassCrossTabRoute();
