#pragma once
// A chart's colour conditions (ChartHighlightingItem), owned by the list, in
// priority order: what a chart style keeps, and what is kept of it to give
// it back after the chart's data changed.
#include "fields/objects/ChartHighlightingItem.h"
#include "fields/objects/HighlightingItemList.h"

#include <cstdint>

class ChartHighlightingItemList : public HighlightingItemList {
    DECLARE_DYNAMIC(ChartHighlightingItemList)
public:
    ChartHighlightingItemList() = default;
    // Destroys the items.
    ~ChartHighlightingItemList() override;
    ChartHighlightingItemList(const ChartHighlightingItemList&) = delete;
    ChartHighlightingItemList& operator=(const ChartHighlightingItemList&) = delete;

    ChartHighlightingItem* item(int32_t index) const;
    // Copies of the chart items of `items` (others are no chart conditions
    // and are left out) replace the held ones; 14594 (the list then empty)
    // when a copy cannot be made. `items` may be this list.
    [[nodiscard]] uint32_t copyFrom(const HighlightingItemList& items);
    void clear() { deleteAll(); }
};
