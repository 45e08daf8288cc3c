#pragma once
// The dimensions a view lays on one of its orientations (1 columns, 2 rows,
// 3 slicer), in the view's order (item 1 first: the innermost of an axis).
#include "platform/com/ComPtr.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

struct IOlapDimension;
struct IOlapView;

// Appended to `dimensions`; 31779 when the server fails.
[[nodiscard]] uint32_t GetOlapAxisDimensions(IOlapView* view, LONG orientation,
    std::vector<ComPtr<IOlapDimension>>& dimensions);
