#pragma once
// The group values a chart's value grid keeps behind its columns, as the
// data source reads them to find the group a chart element stands for.
// The value grids of the totals implement it.
#include <cstdint>

class DSFieldDataValue;

class DSGroupValueGrid {
public:
    virtual ~DSGroupValueGrid() = default;
    // Group value `index`; none past the end.
    virtual DSFieldDataValue* getGroupValue(int32_t index) const = 0;
};
