#pragma once
// Where a report's special field of one kind was last found in its field
// manager's special list. Its holder keeps one a kind and hands it to each
// lookup, which checks that slot before it scans the list.
#include <cstdint>

class DSFieldManagerInterface;

struct DSSpecialFieldSlot {
    const DSFieldManagerInterface* fields = nullptr;
    int32_t index = -1;
};
