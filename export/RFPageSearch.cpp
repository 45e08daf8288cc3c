// The text search of the page routers: page by page from a position,
// formatting each page as it is reached.
#include "export/RFPageRouter.h"
#include "export/RFRoutedDataSource.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// The character position a backward search starts from on a new page.
constexpr uint32_t EndOfSection = 65535;

} // namespace

uint32_t RFPageRouter::findText(const CString& text, CSPort* port, uint32_t* pageNumber, int32_t* sectionIndex,
    int32_t* objectIndex, uint32_t* characterPosition, uint16_t* found, uint16_t* cancelledOut, uint16_t forward,
    uint16_t, uint16_t, uint32_t maxPages, const bool* stopFlag)
{
    if (!pageNumber || !sectionIndex || !objectIndex || !characterPosition || !found)
        return ReportError(Status::NotSupported);
    PFReportInstanceFormatInfo* info = nullptr;
    if (findOrCreateFormatInfo(info) || !info)
        return ReportError(Status::MemoryFull);
    acceptProvisionalTotals = 1;
    *found = 0;
    if (cancelledOut)
        *cancelledOut = 0;
    if (const uint32_t status = createFormatter(info, port))
        return status;
    passStatusSinkToFormatter();
    passPageSinkToFormatter();
    const bool prompt = dataSource->getPromptOnCancel();
    dataSource->setPromptOnCancel(false);
    dataSource->setCancelled(false, true);

    const SIZE size = pageSize();
    uint32_t number = *pageNumber == 0 ? 1 : *pageNumber;
    uint32_t status = formatter->formatToPage(number, size);
    uint32_t searched = 0;
    bool endedByCancel = false;
    while (status == 0) {
        if (dataSource->isCancelled()) {
            endedByCancel = true;
            break;
        }
        PFFormattedPage* page = nullptr;
        if (info->lookupPage(number, page) != 0 || !page)
            break;
        *pageNumber = number;
        // A negative index starts afresh: forward at the first section,
        // backward at the last; a position on an object goes on from it.
        PFPageSearchPosition position;
        position.sectionIndex = *sectionIndex;
        position.objectIndex = *objectIndex;
        position.found = *characterPosition;
        position.inSection = *sectionIndex >= 0 && *objectIndex >= 0;
        const bool hit = page->findText(text, position, forward);
        ++searched;
        if (hit) {
            *sectionIndex = position.sectionIndex;
            *objectIndex = position.objectIndex;
            *characterPosition = position.found;
            *found = 1;
            break;
        }
        if (dataSource->isCancelled()) {
            endedByCancel = true;
            break;
        }
        if (forward ? page->isLastPage != 0 : number == 1)
            break;
        if ((stopFlag && *stopFlag) || (maxPages != 0 && searched >= maxPages + 1))
            break;
        const uint32_t asked = forward ? number + 1 : number - 1;
        *sectionIndex = forward ? 0 : -1;
        *objectIndex = -1;
        *characterPosition = forward ? 0 : EndOfSection;
        number = asked;
        status = formatter->formatToPage(number, size);
        // A request past the end answers the last page, searched already.
        if (status == 0 && forward && number < asked)
            break;
    }
    if (endedByCancel && cancelledOut)
        *cancelledOut = 1;
    dataSource->setPromptOnCancel(prompt);
    deleteFormatter();
    return status;
}
