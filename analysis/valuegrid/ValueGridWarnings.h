#pragma once
// What a value grid tells the host while a report loads: a part of the
// stored grid that it cannot keep. The warning goes to the host's message
// sink, so no box blocks a load; loading goes on.
#include "platform/mfc/core/CString.h"

namespace ValueGridWarnings {

// A detail grid read with more groups than it charts: the group on
// `fieldName` is left out.
void groupLeftOut(const CString& fieldName);
// A cross-tab or OLAP grid whose stored object was not found: the chart
// stays without one. `objectKind` names the kind ("cross-tab", "OLAP grid").
void objectNotFound(const CString& objectKind, int32_t storedIndex);

} // namespace ValueGridWarnings
