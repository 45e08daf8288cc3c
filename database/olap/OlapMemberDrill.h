#pragma once
// The members a dimension condition stands for on a view's dimension, and
// the drill that opens them one level at a time: the start a group's OLAP
// grid is built from.
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

struct IOlapDimension;
struct IOlapMember;

// The member `name` names on the dimension; the dimension's own name (plain
// or bracketed) stands for its default, the members of its top level.
// 31779 when the dimension has no such member or does not answer.
[[nodiscard]] uint32_t CollectOlapMembers(IOlapDimension* dimension, const CString& name,
    std::vector<ComPtr<IOlapMember>>& members);
// The dimension's selection becomes `members`, then is drilled one level at
// a time from the shallowest of their levels down to `level` (nothing is
// drilled when they are at `level` or below). 31779 when the selection or
// a member's level cannot be read or the drill fails.
[[nodiscard]] uint32_t DrillOlapMembers(IOlapDimension* dimension, const std::vector<ComPtr<IOlapMember>>& members,
    int32_t level);
