#pragma once
// Copies of a chart's highlighting items, owned by the list: what is kept of
// a chart's colour highlighting to give it back after the chart's data
// changed.
#include "fields/objects/HighlightingItemList.h"

#include <cstdint>

class ChartHighlightingItemList : public HighlightingItemList {
    DECLARE_DYNAMIC(ChartHighlightingItemList)
public:
    ChartHighlightingItemList() = default;
    // Destroys the copies.
    ~ChartHighlightingItemList() override;
    ChartHighlightingItemList(const ChartHighlightingItemList&) = delete;
    ChartHighlightingItemList& operator=(const ChartHighlightingItemList&) = delete;

    // Copies of every item of `items` replace the held ones; 14594 (the list
    // then empty) when a copy cannot be made.
    [[nodiscard]] uint32_t copyFrom(const HighlightingItemList& items);
    void clear() { deleteAll(); }
};
