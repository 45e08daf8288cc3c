#pragma once
// The ranges of group levels that a document's data sets read, as pairs
// (first level, last level); only the low 16 bits of each value are used.
//
// The grouping analysis that decides the ranges fills them later; until it
// runs a document has the single range (0, G + 1): one data set reads every
// level from the report down to the details.
#include "foundation/containers/CSDWordPairArray.h"

#include <cstdint>

class DSGroupLevelRanges : public CSDWordPairArray {
public:
    DSGroupLevelRanges() = default;

    // Replaces the ranges by the single range (0, groupCount + 1); false,
    // and the ranges empty, when memory cannot be had.
    bool setSingleRange(uint16_t groupCount);
    uint16_t getFirstLevel(int32_t range) const;
    uint16_t getLastLevel(int32_t range) const;

    // Where a set beginning at `first` starts to read by itself: the last
    // level of the last range that ends at or before `first` (ranges meet
    // at their boundary level), or `first` when no range ends there (as
    // with the single range).
    uint16_t getPreviousRangeEnd(uint16_t first) const;
};
