#include "analysis/chart/ChartHighlightingItemList.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(ChartHighlightingItemList, HighlightingItemList)

ChartHighlightingItemList::~ChartHighlightingItemList()
{
    deleteAll();
}

uint32_t ChartHighlightingItemList::copyFrom(const HighlightingItemList& items)
{
    deleteAll();
    for (int32_t n = 0; n < items.getSize(); ++n) {
        RDHighlightingItem* copy = items.item(n)->clone();
        if (!copy || !add(copy)) {
            delete copy;
            deleteAll();
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}
