#pragma once
// The printing of a chart or map whose value grid is based on an OLAP grid
// object: its key, the values of the grid's row and column parameters at
// the current record, and its value grid filled from the grid's cube
// through the chart's own query.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DSDataContext;
class DSGridValueBase;
class RDOlapValueGridDefinition;

// One text per parameter of the OLAP grid `valueGrid` is based on: the
// value of the parameter's field at the context's current record as text
// (empty for a parameter without a field or a value). 14596 without an
// OLAP grid object.
[[nodiscard]] uint32_t GetOlapChartParameterValues(DSDataContext& context, const RDOlapValueGridDefinition& valueGrid,
    std::vector<CString>& values);

// The OLAP grid's cube connected when it is not open (as the report's
// rules allow), the grid refreshed from it, the chart's query made (in step
// with the grid) when it has none, the key's values applied to the query
// when there is one per parameter, then `grid` filled from the query's
// cells: a row per member of the first charted dimension. 14596 without an
// OLAP grid object; a failed connection's status; the server's failures as
// the query and the manager give them.
[[nodiscard]] uint32_t FillOlapValueGrid(RDOlapValueGridDefinition& valueGrid, const std::vector<CString>& keyValues,
    DSGridValueBase& grid);
