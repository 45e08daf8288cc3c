#pragma once
// What a cross-tab object totals, as the report's totaller info lists it
// for the level of the section that holds the object: its summaries, its
// row groupings and its column groupings, with the definition's group
// options.
#include "totals/tree/DSCrossTabTotallerInfo.h"

class RDReportObject;

// False for an object that is no cross-tab, or a cross-tab that groups
// neither rows nor columns or sums a field that is no summary.
bool DescribeCrossTabTotals(RDReportObject& object, DSCrossTabTotallerInfo::Description& description);

// Lets the report's groups total the cross-tabs placed in their sections,
// and spilled totallers keep the groups' grids.
void InstallCrossTabTotalling();
