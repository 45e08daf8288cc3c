#pragma once
// What a printing of an OLAP grid (or of a chart or map based on one) does
// with the grid's viewpoint before it is drawn: hands the viewpoint out,
// brings the cube to the printing's key, selects each parameter's members
// for the current record, and makes sure the grid's data is there.
#include "analysis/olap/printing/RDOlapKeyApplication.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DSOlapGridManager;
class RDOlapGridObject;
struct IUnknown;

// The grid's viewpoint, one reference added for the caller; 31776 when the
// object has no definition or no viewpoint.
[[nodiscard]] uint32_t GetOlapQuery(const RDOlapGridObject& grid, IUnknown*& query);

// The key's values applied to the grid's viewpoint (see
// ApplyOlapKeyToCube); `changed` set when the key has a value per
// parameter, `captions` the members' captions.
[[nodiscard]] uint32_t FetchOlapData(const RDOlapGridObject& grid, const std::vector<CString>& keyValues,
    bool& changed, std::vector<CString>& captions);

// The grid refreshed from its server, then each parameter of a copy of its
// list given the members of its values, over `query` (none: the grid's
// viewpoint).
[[nodiscard]] uint32_t ResolveOlapParameters(RDOlapGridObject& grid, IUnknown* query,
    const RDOlapParameterValueSource& valuesOf);

// The document's manager keeps the grid of this printing, the grid object
// refreshed from its server when it keeps none.
[[nodiscard]] uint32_t EnsureOlapGridData(DSOlapGridManager& manager, RDOlapGridObject& grid, const CString& key);
