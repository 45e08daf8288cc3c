#pragma once
// The dimensions a view lays on one of its orientations (1 columns, 2 rows,
// 3 slicer), in the view's order (item 1 first: the innermost of an axis).
#include "platform/com/ComPtr.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

struct IOlapDimension;
struct IOlapMemberList;
struct IOlapView;

// Appended to `dimensions`; 31779 when the server fails.
[[nodiscard]] uint32_t GetOlapAxisDimensions(IOlapView* view, LONG orientation,
    std::vector<ComPtr<IOlapDimension>>& dimensions);
// The members a dimension shows along its axis, in the server's order: its
// positions (the selected members) where the server offers them, else
// every member; with their count. 31779 when the server fails.
[[nodiscard]] uint32_t GetOlapAxisMembers(IOlapDimension* dimension, ComPtr<IOlapMemberList>& members, LONG& count);
