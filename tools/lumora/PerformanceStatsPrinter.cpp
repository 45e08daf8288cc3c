#include "tools/lumora/PerformanceStatsPrinter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/statistics/RDPerformanceStatsCategory.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// The categories go with the list.
struct OwningCategoryList : RDPerformanceStatsCategoryList {
    ~OwningCategoryList() override { deleteAll(); }
};

void printItem(const RDPerformanceStatsItem& item)
{
    std::string line = item.getName().ToUtf8() + ": " + item.getValue().ToUtf8();
    if (!item.getUnits().IsEmpty())
        line += " " + item.getUnits().ToUtf8();
    if (!item.getNote().IsEmpty())
        line += " (" + item.getNote().ToUtf8() + ")";
    std::printf("      %s\n", line.c_str());
}

} // namespace

void PrintPerformanceStatistics(RDReportDocument& document)
{
    OwningCategoryList categories;
    // The statistics leave out what memory could not be had for, saying so
    // only in the error chain; the listing is then not printed short.
    ClearCurrentError();
    document.collectPerformanceStats(categories);
    if (GetCurrentError().getCode() == Status::MemoryFull)
        throw std::bad_alloc();
    std::printf("  performance statistics\n");
    for (int32_t i = 0; i < categories.getSize(); ++i) {
        const RDPerformanceStatsCategory* category = categories.category(i);
        std::printf("    %s\n", category->getName().ToUtf8().c_str());
        const RDPerformanceStatsItemList& items = category->getItems();
        for (int32_t row = 0; row < items.getSize(); ++row)
            printItem(*items.item(row));
    }
}
