#include "tools/lumora/host/PerformanceStatsPrinter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/statistics/RDPerformanceStatsCategory.h"
#include "tools/lumora/host/TerminalText.h"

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
    std::string line = TerminalSafe(item.getName().view()) + ": " + TerminalSafe(item.getValue().view());
    if (!item.getUnits().IsEmpty())
        line += " " + TerminalSafe(item.getUnits().view());
    if (!item.getNote().IsEmpty())
        line += " (" + TerminalSafe(item.getNote().view()) + ")";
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
    // A subreport's categories follow the main report's, each subreport's
    // under a heading that names it, as their rows are alike.
    const RDReportDocument* heading = &document;
    for (int32_t i = 0; i < categories.getSize(); ++i) {
        const RDPerformanceStatsCategory* category = categories.category(i);
        const RDReportDocument* owner = category->getDocument();
        if (owner && owner != heading) {
            heading = owner;
            if (owner->getSubreportName().IsEmpty())
                std::printf("  performance statistics of a subreport without a name\n");
            else
                std::printf("  performance statistics of the subreport %s\n",
                    TerminalSafe(owner->getSubreportName().view()).c_str());
        }
        std::printf("    %s\n", TerminalSafe(category->getName().view()).c_str());
        const RDPerformanceStatsItemList& items = category->getItems();
        for (int32_t row = 0; row < items.getSize(); ++row)
            printItem(*items.item(row));
    }
}
