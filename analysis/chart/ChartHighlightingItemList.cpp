/*
 * Keeps a chart's colour conditions as clones of its own and replaces them as a whole, so that no
 * item is shared with the source list.
 */
#include "analysis/chart/ChartHighlightingItemList.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <vector>

IMPLEMENT_DYNAMIC(ChartHighlightingItemList, HighlightingItemList)

ChartHighlightingItemList::~ChartHighlightingItemList()
{
    deleteAll();
}

ChartHighlightingItem* ChartHighlightingItemList::item(int32_t index) const
{
    // The cast is unchecked and relies on the list holding chart items only, which copyFrom
    // ensures with its isChartItem test.
    return static_cast<ChartHighlightingItem*>(getAt(index));
}

uint32_t ChartHighlightingItemList::copyFrom(const HighlightingItemList& items)
{
    // Copied first: the list may be this one.
    std::vector<HighlightingItem*> copies;
    bool failed = false;
    for (int32_t n = 0; n < items.getSize() && !failed; ++n) {
        const HighlightingItem* source = items.item(n);
        if (!source || !source->isChartItem())
            continue;
        HighlightingItem* copy = source->clone();
        failed = !copy;
        if (copy)
            copies.push_back(copy);
    }
    deleteAll();
    for (HighlightingItem* copy : copies) {
        // After the first refused add the remaining copies are deleted here, as the list never
        // took them; those it did take go with deleteAll below.
        if (failed || !add(copy)) {
            delete copy;
            failed = true;
        }
    }
    if (!failed)
        return 0;
    deleteAll();
    return ReportError(Status::MemoryFull);
}
