#pragma once
// A cross-tab the first pass does not total (it lies in a page or detail
// section, which no group of the first pass owns) is computed while the
// report is formatted, once per printing, from the saved records of the
// group it prints for, and kept by the document's cross-tab grid manager.
// That manager lies above this layer, which installs the route to it.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSObject;
class DSDataSource;
class RDReportObject;

// Where a cross-tab prints at a record: the group it prints for (level 0
// the whole report) with that group's records, and the names of the groups
// around it, outermost first.
struct DSCrossTabPrinting {
    const RDReportObject* crossTab = nullptr;
    uint16_t level = 0;
    uint32_t firstRecord = 0;
    uint32_t recordCount = 0;
    std::vector<CString> groupNames;
};

// The printing of `crossTab` at output position `position` of
// `dataSource`: its section's group level (a detail section prints for
// the innermost group), the range and the names of that group's records.
// An object in no section prints nowhere, and one in a group's section
// cannot be placed while the data source gives no totals: 0 and no
// cross-tab in `printing`. 14596 when the totals have no group there (the
// totals' failure when they fail).
[[nodiscard]] uint32_t FindCrossTabPrinting(DSDataSource& dataSource, const RDReportObject& crossTab,
    uint32_t position, DSCrossTabPrinting& printing);

// Gives the grid of `printing` (the grid manager keeps it; the caller takes
// no use); none, status 0, when it has none.
using DSSecondPassCrossTabRoute = uint32_t (*)(DSDataSource& dataSource, const DSCrossTabPrinting& printing,
    CSObject*& grid);
// Returns the one before; without one no such cross-tab has a grid.
DSSecondPassCrossTabRoute SetDSSecondPassCrossTabRoute(DSSecondPassCrossTabRoute route);
// 0 and none without an installed route or without a cross-tab.
[[nodiscard]] uint32_t RouteSecondPassCrossTabGrid(DSDataSource& dataSource, const DSCrossTabPrinting& printing,
    CSObject*& grid);
