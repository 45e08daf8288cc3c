/*
 * Runs a print job, from the page geometry down to the slices of a single page. PrintReportJob
 * works out the geometry and opens the device, printPasses divides the copies between driver and
 * engine, and PrintPageRangeCopies wraps walks of the range in print documents. walkRange fetches
 * pages through the router and hands them to printPageOnce. The router's cancel state is the
 * shared stop signal: a device failure asks for it, and the outer loops test it.
 */
#include "export/RFPrintJob.h"

#include "data/status/DSPrintProgressStatusSink.h"
#include "export/RFPageRouter.h"
#include "export/RFRoutedDataSource.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

namespace {

// "Error starting print job. Please check your printer or network
// connection."
constexpr uint32_t PrintJobNotStarted = 31569;
// The router answered a page before the range.
constexpr uint32_t RangeStartMissed = 31571;

// A router without a document gets no report.
void reportToDocument(RFPagePrinterRouter& router, uint32_t status)
{
    if (RDReportDocument* document = router.getDocument())
        (void)document->reportError(status);
}

// A print document that cannot be started cancels the router and is
// reported; the job returns it too.
uint32_t failStart(RFPagePrinterRouter& router)
{
    (void)router.cancel(1);
    const uint32_t status = ReportError(PrintJobNotStarted);
    reportToDocument(router, status);
    return status;
}

// The page once, in slices as wide as the printable area until they cover
// its content. False when a step failed.
bool printPageOnce(RFPagePrinterRouter& router, RFPrintDevice& device, PFFormattedPage& page)
{
    if (router.progressSink)
        router.progressSink->printingPage(page.pageNumber);
    const int32_t printableWidth = router.printableRect.right - router.printableRect.left;
    const int32_t contentWidth = std::max(page.width, page.getContentWidth());
    int32_t shift = 0;
    // With 10000 twips printable and 25000 of content, the shifts are 0, 10000 and 20000: three
    // sheets. The body runs once even for empty content, and a printable width of 0 or less gives
    // one slice instead of an endless loop.
    do {
        if (!device.startPage())
            return false;
        const bool drawn = device.drawPage(page, router.pageOrigin, shift, router.printableRect);
        // endPage stands first in the test so that a started page is closed even when drawing
        // failed.
        if (!device.endPage() || !drawn)
            return false;
        shift += printableWidth;
    } while (printableWidth > 0 && shift < contentWidth);
    return true;
}

// One walk of the range; `missed` when the first page came before it.
uint32_t walkRange(RFPagePrinterRouter& router, RFPrintDevice& device, uint16_t times, const RFPrintOptions& options,
    bool& missed)
{
    uint32_t status = 0;
    bool first = true;
    // 32 bits wide, so the step past page 65535 gives 65536 and ends the loop; 16 bits would wrap
    // to 0. A first page of 0 counts as 1.
    uint32_t number = std::max<uint16_t>(options.firstPage, 1);
    while (number <= options.lastPage) {
        uint32_t delivered = number;
        PFFormattedPage* page = nullptr;
        status = router.getPage(&delivered, device.getPort(), &page);
        // A status alone does not end the walk: a page that came with it is still printed, and the
        // next fetch overwrites the status.
        if (status)
            reportToDocument(router, status);
        if (router.isCancelled())
            break;
        if (first && page && delivered < options.firstPage) {
            missed = true;
            break;
        }
        first = false;
        if (!page)
            break;
        for (uint16_t time = 0; time < times; ++time) {
            if (!printPageOnce(router, device, *page)) {
                (void)router.cancel(1);
                break;
            }
        }
        if (page->isLastPage || router.isCancelled())
            break;
        // Counts on from the page that came, not the one asked for: when 5 is requested and 7
        // delivered, 8 is next.
        number = delivered + 1;
    }
    return status;
}

} // namespace

// For pages 1 and 2 and three passes, collated gives 1 2 1 2 1 2 in three walks, uncollated 1 1 1
// 2 2 2 in one.
uint32_t PrintPageRangeCopies(RFPagePrinterRouter& router, RFPrintDevice& device, uint16_t passes, bool collate,
    const CString& jobName, const RFPrintOptions& options)
{
    const uint16_t walks = collate ? passes : 1;
    const uint16_t times = collate ? 1 : passes;
    // A file holds one document: every walk goes into it.
    const bool oneDocument = !options.outputFile.IsEmpty();
    if (oneDocument && !device.startDoc(jobName, options.outputFile))
        return failStart(router);
    uint32_t status = 0;
    bool missed = false;
    for (uint16_t walk = 0; walk < walks; ++walk) {
        if (router.progressSink)
            router.progressSink->printingCopy(walk + 1u);
        if (!oneDocument && !device.startDoc(jobName, options.outputFile))
            return failStart(router);
        status = walkRange(router, device, times, options, missed);
        // A false endDoc counts as a failure only when the job was not cancelled. failStart
        // cancels the router, so the test below ends the remaining walks.
        if (!oneDocument && !device.endDoc(router.isCancelled()) && !router.isCancelled())
            status = failStart(router);
        if (router.isCancelled() || missed)
            break;
    }
    if (oneDocument && !device.endDoc(router.isCancelled()) && !router.isCancelled())
        status = failStart(router);
    return missed ? ReportError(RangeStartMissed) : status;
}

namespace {

CString jobNameOf(RFPagePrinterRouter& router)
{
    CString name(u"Lumora Reports - ");
    if (RDReportDocument* document = router.getDocument())
        name += document->GetTitle();
    return name;
}

// Step 6: who makes the copies, and how many passes the engine prints.
uint32_t printPasses(RFPagePrinterRouter& router, RFPrintDevice& device, const RFPrintOptions& options,
    const CString& jobName)
{
    const uint16_t copies = std::max<uint16_t>(options.copies, 1);
    // With an output file the engine makes all copies and the driver's copy count is left alone.
    if (!options.outputFile.IsEmpty())
        return PrintPageRangeCopies(router, device, copies, options.collate != 0, jobName, options);
    // At least 1, or the batch loop below could take 0 copies at a time and never finish.
    const int32_t maximum = std::max(device.getMaxCopies(), 1);
    if (!options.collate) {
        if (device.supportsCollation() && copies <= maximum && device.setCopies(copies, false))
            return PrintPageRangeCopies(router, device, 1, false, jobName, options);
        return PrintPageRangeCopies(router, device, copies, false, jobName, options);
    }
    if (maximum == 1)
        return PrintPageRangeCopies(router, device, copies, true, jobName, options);
    uint32_t status = 0;
    int32_t remaining = copies;
    while (remaining > 0) {
        // Ten copies with a driver maximum of 4 go out as 4, 4 and 2, each batch a single walk.
        const int32_t n = std::min(remaining, maximum);
        if (!device.setCopies(n, true))
            return PrintPageRangeCopies(router, device, static_cast<uint16_t>(remaining), true, jobName, options);
        status = PrintPageRangeCopies(router, device, 1, true, jobName, options);
        if (status || router.isCancelled())
            break;
        remaining -= n;
    }
    return status;
}

} // namespace

uint32_t PrintReportJob(RFPagePrinterRouter& router, const RFPrintOptions& options, RFPrintDevice& device)
{
    std::array<int32_t, 4> margins{PFPageFormatter::NotSet, PFPageFormatter::NotSet, PFPageFormatter::NotSet,
        PFPageFormatter::NotSet};
    if (RFRoutedDataSource* source = router.getDataSource())
        source->getPageMargins(margins);
    // Must come before the arithmetic below, which would otherwise subtract the NotSet marker as
    // if it were a width.
    for (int32_t& margin : margins)
        if (margin == PFPageFormatter::NotSet)
            margin = 0;
    std::array<int32_t, 4> unprintable{};
    device.getUnprintableMargins(unprintable);
    const SIZE sheet = device.getPageSize();
    if (!device.open())
        return failStart(router);
    // A sheet of 12240 by 15840 twips with margins of 720 gives a rectangle of 10800 by 14400.
    // With unprintable edges of 360 the origin is 360, 360 before scaling, which needs the opened
    // device.
    router.printableRect = RECT{0, 0, sheet.cx - margins[0] - margins[1], sheet.cy - margins[2] - margins[3]};
    router.pageOrigin = device.toDevice(POINT{margins[0] - unprintable[0], margins[2] - unprintable[2]});
    const CString jobName = jobNameOf(router);
    if (router.getOptions() != 0) {
        router.progressSink = new (std::nothrow) DSPrintProgressStatusSink(router.progressDialog);
        if (!router.progressSink)
            return ReportError(Status::MemoryFull);
        router.progressSink->addRef();
    }
    const uint32_t status = printPasses(router, device, options, jobName);
    // The router outlives the job, so neither the dialog nor the released sink stays in it.
    router.progressDialog = nullptr;
    if (router.progressSink)
        router.progressSink->release();
    router.progressSink = nullptr;
    return status;
}
