#pragma once
// The checks of the numbers hosts give a summary or a running total: the
// operation parameter is a 16-bit count and the hierarchical summary type
// one of LMHierarchicalSummaryType's values. A wider number is refused
// rather than cut, so a host never stores another value than it gave.
#include <cstdint>

constexpr bool IsSummaryOperationParameter(int32_t parameter)
{
    return parameter >= 0 && parameter <= 0xFFFF;
}

constexpr bool IsHierarchicalSummaryType(int32_t type)
{
    return type == 0 || type == 1;
}
