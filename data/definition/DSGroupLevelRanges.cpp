#include "data/definition/DSGroupLevelRanges.h"

bool DSGroupLevelRanges::setSingleRange(uint16_t groupCount)
{
    setSize(0);
    if (addPair(0, static_cast<DWORD>(groupCount) + 1))
        return true;
    // A failure on the second value keeps the first.
    setSize(0);
    return false;
}

uint16_t DSGroupLevelRanges::getFirstLevel(int32_t range) const
{
    DWORD first = 0;
    DWORD last = 0;
    getAt(range, first, last);
    return static_cast<uint16_t>(first & 0xFFFF);
}

uint16_t DSGroupLevelRanges::getLastLevel(int32_t range) const
{
    DWORD first = 0;
    DWORD last = 0;
    getAt(range, first, last);
    return static_cast<uint16_t>(last & 0xFFFF);
}

uint16_t DSGroupLevelRanges::getPreviousRangeEnd(uint16_t first) const
{
    uint16_t start = first;
    bool found = false;
    for (int32_t i = 0; i < getSize(); ++i) {
        const uint16_t last = getLastLevel(i);
        // The set's own range ends at `first` only when it is one level
        // deep; it does not count as a range before the set.
        if (last <= first && getFirstLevel(i) < first && (!found || last > start)) {
            start = last;
            found = true;
        }
    }
    return start;
}
