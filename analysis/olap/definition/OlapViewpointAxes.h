#pragma once
// Reading an OLAP viewpoint's axes for the grid definition: axis 1 the
// columns, 2 the rows, 3 the filter; on an axis, dimension 1 is the
// innermost.
#include "engines/olap/IOlapComponent.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

namespace olapaxes {

constexpr int16_t ColumnAxis = 1;
constexpr int16_t RowAxis = 2;
constexpr int16_t FilterAxis = 3;

// The dimensions of axis `axis` of `viewpoint` (a view); `axesFailure` when
// the viewpoint yields no axes collection, 31779 when the axis or its
// dimensions cannot be had.
[[nodiscard]] uint32_t axisDimensions(IUnknown* viewpoint, int16_t axis, ComPtr<IOlapDimensionList>& dimensions,
    uint32_t axesFailure);
// 31779 when the collection cannot count.
[[nodiscard]] uint32_t dimensionCount(IOlapDimensionList* dimensions, int32_t& count);
// Item `i` (from 1); false when it cannot be had.
bool dimensionAt(IOlapDimensionList* dimensions, int32_t i, ComPtr<IOlapDimension>& dimension);
// The matching name of a dimension object; 31779 when it is none.
[[nodiscard]] uint32_t objectName(IUnknown* object, CString& name);
// The first dimension of the collection named `name`; `found` stays empty
// when none is. 31779 when an item cannot be had, a name query's status.
[[nodiscard]] uint32_t findByName(IOlapDimensionList* dimensions, const CString& name,
    ComPtr<IOlapDimension>& found);

// A new view on `cube` whose axes hold, in order, the dimensions of the
// old viewpoint's axes that the cube has by name, each selecting those of
// the old one's selected members that the cube has. 31776 when the view
// cannot be made or attached, 31779 when an axis cannot be read.
[[nodiscard]] uint32_t transferViewpoint(IUnknown* viewpoint, IUnknown* cube, ComPtr<IUnknown>& transferred);

} // namespace olapaxes
