/*
 * Carries out page requests, page counts and drill hit tests on a format info that the document
 * keeps under a context key, so routers with the same document and key share its pages. A
 * formatter, by contrast, serves a single request: createFormatter makes it, flags and sinks are
 * set on it after that, and deleteFormatter ends it while the finished pages stay in the format
 * info. The view router adds the sinks and can fall back to an earlier page after a cancel. The
 * printer router counts the pages before it fetches one. Both end in getPageOfRouter, and drilling
 * goes through the virtual getPage.
 */
#include "export/RFPageRouter.h"

#include "data/status/DSPrintProgressStatusSink.h"
#include "export/RFRoutedDataSource.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/CSStatusSink.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <array>
#include <new>

namespace {

// The kind under which a router's format infos are kept in the document.
constexpr int32_t RoutedFormatInfoKind = 1;

} // namespace

RFPageRouter::~RFPageRouter()
{
    deleteFormatter();
}

int32_t RFPageRouter::cancel(uint16_t flag)
{
    cancelled = flag;
    if (!dataSource)
        return flag;
    dataSource->setCancelled(flag != 0, true);
    dataSource->setPromptOnCancel(false);
    return 0;
}

namespace {

PFReportInstanceFormatInfo* existingFormatInfo(RDReportDocument* document, CSObject* key)
{
    // A missing document, a missing entry and an entry of another type all give null, so callers
    // have one case to test.
    return document ? dynamic_cast<PFReportInstanceFormatInfo*>(document->findFormatInfo(RoutedFormatInfoKind, key))
                    : nullptr;
}

} // namespace

PFReportInstanceFormatInfo* RFPageRouter::findFormatInfo(RDReportDocument* document, CSObject* contextKey)
{
    return existingFormatInfo(document, contextKey);
}

uint32_t RFPageRouter::getRecordsPrinted()
{
    PFReportInstanceFormatInfo* info = existingFormatInfo(document, contextKey);
    // Asking does not make a format info: before any formatting the answer is 0.
    return info ? info->getRecordCountThroughLastPage() : 0;
}

uint16_t RFPageRouter::getLastFormattedPage()
{
    PFReportInstanceFormatInfo* info = existingFormatInfo(document, contextKey);
    // Only the low 16 bits of the count are passed on, so 70000 formatted pages answer 4464.
    return info ? static_cast<uint16_t>(info->getFormattedPageCount() & 0xFFFFu) : 0;
}

void* RFPageRouter::getDataContext(uint16_t ownOnly)
{
    if (ownOnly == 0 && subContext)
        return subContext->getDataContext();
    // The formatter exists only during a request, so between requests this is null.
    return formatter ? formatter->getDocumentContext() : nullptr;
}

const PFSectionInstance* RFPageRouter::getCurrentSectionInstance(uint16_t isMainReport)
{
    if (isMainReport)
        return formatter ? formatter->getCurrentSectionInstance() : nullptr;
    // The sub-context may be of a kind that has no formatter; the cast then gives null, and so
    // does the method.
    const auto* subPage = dynamic_cast<CMSubPageProcessingContext*>(subContext);
    return subPage && subPage->getFormatter() ? subPage->getFormatter()->getCurrentSectionInstance() : nullptr;
}

uint32_t RFPageRouter::findOrCreateFormatInfo(PFReportInstanceFormatInfo*& formatInfo)
{
    formatInfo = existingFormatInfo(document, contextKey);
    if (formatInfo)
        return 0;
    if (!document || !dataSource)
        return ReportError(Status::MemoryFull);
    // The data source is prepared before the format info is made, and a failure leaves the
    // document without a new entry.
    if (const uint32_t status = dataSource->prepareFormatting())
        return status;
    // The document makes format infos of the formatting subsystem for the
    // call only; whoever made the document keeps its own maker.
    const PFFormatInfo::Maker previous = InstallReportInstanceFormatInfos();
    PFFormatInfo* made = nullptr;
    const uint32_t status
        = document->createFormatInfo(RoutedFormatInfoKind, contextKey, dataSource->getFormatInfoExtra(), made);
    // The maker is put back before the status is looked at, so a failed creation does not leave
    // this one installed.
    PFFormatInfo::setMaker(previous);
    if (status)
        return status;
    // The new entry is looked up again instead of using `made`, which also checks that it has the
    // type the routers need.
    formatInfo = existingFormatInfo(document, contextKey);
    return formatInfo ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RFPageRouter::createFormatter(PFReportInstanceFormatInfo* formatInfo, CSPort* port)
{
    // A router holds at most one formatter, so one left from an earlier request goes first.
    deleteFormatter();
    // Each word starts as NotSet so that margins the data source leaves alone can be told from
    // real ones: NotSet, 10, NotSet, 20 becomes 0, 10, 0, 20.
    std::array<int32_t, 4> words{PFPageFormatter::NotSet, PFPageFormatter::NotSet, PFPageFormatter::NotSet,
        PFPageFormatter::NotSet};
    dataSource->getPageMargins(words);
    // A margin the definition does not set is none.
    for (int32_t& word : words)
        if (word == PFPageFormatter::NotSet)
            word = 0;
    const PFPageMargins margins{words[0], words[1], words[2], words[3]};
    // The result goes into a local first, so after a failure the member is still null and the
    // count of formatters is unchanged.
    PFPageFormatter* made = nullptr;
    if (const uint32_t status = PFPageFormatter::createForRouter(dataSource->getFormattingSource(), contextKey,
            dataSource->getDocumentContext(), formatInfo, margins, port, dataSource->getPageLoop(formatInfo, port), made))
        return status;
    formatter = made;
    ++formattersMade;
    const bool total = dataSource->needsTotalPageCount();
    formatter->setUsesTotalPageCount(total);
    formatter->setUsesPageNOfM(total);
    return 0;
}

void RFPageRouter::deleteFormatter()
{
    delete formatter;
    // The pointer is cleared because a second call must do nothing: a derived destructor calls
    // this, and the base destructor calls it again.
    formatter = nullptr;
}

SIZE RFPageRouter::pageSize() const
{
    return dataSource ? dataSource->getPageSize() : SIZE{0, 0};
}

uint32_t RFPageRouter::getPage(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page)
{
    return getPageOfRouter(pageNumber, port, page);
}

uint32_t RFPageRouter::getPageOfRouter(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page)
{
    if (!page || !pageNumber)
        return ReportError(Status::NotSupported);
    *page = nullptr;
    if (*pageNumber == 0)
        *pageNumber = 1;
    PFReportInstanceFormatInfo* info = existingFormatInfo(document, contextKey);
    if (info) {
        // LastPage becomes a real number here only if the end is already known. Otherwise the
        // value goes on to formatToPage, which formats to the end and delivers the number.
        if (*pageNumber == LastPage && info->isLastPageKnown())
            *pageNumber = info->getLastStartedPageNumber();
        // The router's three flags help decide whether a cached page may be reused. The status is
        // ignored, since without a page the request simply goes on to format one.
        PFFormattedPage* cached = nullptr;
        (void)info->getCachedPage(*pageNumber, cached, keepRefreshPages != 0, acceptProvisionalTotals != 0,
            requireAlternateContent != 0);
        if (cached) {
            *page = cached;
            return 0;
        }
    } else if (const uint32_t status = findOrCreateFormatInfo(info)) {
        return status;
    }
    if (const uint32_t status = createFormatter(info, port))
        return status;
    // The flags and sinks have to be set for every request, as each one gets a new formatter.
    formatter->setAlternateContent(requireAlternateContent != 0);
    formatter->setAcceptProvisionalTotals(acceptProvisionalTotals != 0);
    formatter->setKeepRefreshPages(keepRefreshPages != 0);
    passStatusSinkToFormatter();
    passPageSinkToFormatter();
    const uint32_t status = formatter->formatToPage(*pageNumber, pageSize());
    // The formatter can go before the page is looked up, because the page belongs to the format
    // info.
    deleteFormatter();
    if (status)
        return status;
    PFFormattedPage* found = nullptr;
    const uint32_t looked = info->lookupPage(*pageNumber, found);
    // A page formatted while the count was delayed may show a wrong total.
    if (found && acceptProvisionalTotals && !info->isLastPageKnown())
        found->missingTotalPageCount = 1;
    *page = found;
    return looked;
}

uint32_t RFPageRouter::countPages(CSPort* port, uint16_t* ran, uint32_t maxPages, const bool* stopFlag)
{
    if (ran)
        *ran = 0;
    if (!dataSource || !dataSource->needsTotalPageCount())
        return 0;
    if (dataSource->checkCancel(true))
        return ReportError(Status::UserCancelled);
    PFReportInstanceFormatInfo* info = nullptr;
    if (const uint32_t status = findOrCreateFormatInfo(info))
        return status;
    // This is read before formatting, which may itself make the last page known.
    const bool knownBefore = info->isLastPageKnown();
    if (const uint32_t status = createFormatter(info, port))
        return status;
    passStatusSinkToFormatter();
    passPageSinkToFormatter();
    bool totalsKnown = false;
    const uint32_t status = formatter->formatPageRange(pageSize(), totalsKnown, 0, maxPages, stopFlag);
    deleteFormatter();
    // Set even if formatting failed or stopped at maxPages; it says that the end was unknown when
    // the run began, not that it is known now.
    if (ran && !knownBefore)
        *ran = 1;
    return status;
}

uint32_t RFPageRouter::drillAt(uint32_t pageNumber, CSPort* port, int32_t x, int32_t y, RFDrillResult* result)
{
    return drillWith(pageNumber, port, x, y, result, false);
}

uint32_t RFPageRouter::drillSubreportAt(uint32_t pageNumber, CSPort* port, int32_t x, int32_t y,
    RFDrillResult* result)
{
    return drillWith(pageNumber, port, x, y, result, true);
}

uint32_t RFPageRouter::drillWith(uint32_t pageNumber, CSPort* port, int32_t x, int32_t y, RFDrillResult* result,
    bool subreportOnly)
{
    // None of the three has a message of its own.
    constexpr uint32_t PageNotAvailable = 31558;
    constexpr uint32_t DrillFailed = 31559;
    constexpr uint32_t NoObjectHere = 31561;
    // The result is cleared first, so a failed drill does not leave the hit of an earlier one.
    if (result)
        *result = RFDrillResult{};
    acceptProvisionalTotals = 1;
    uint32_t number = pageNumber;
    PFFormattedPage* page = nullptr;
    if (const uint32_t status = getPage(&number, port, &page))
        return ReportError(PageNotAvailable, status);
    // The point is checked after the page is fetched, so a page that fails is reported as 31558
    // even for a negative point.
    if (x < 0 || y < 0)
        return ReportError(DrillFailed, ReportError(NoObjectHere));
    PFFormattedSection* section = nullptr;
    PFFormattedReportObjectBase* hit = page ? page->hitTest(x, y, &section) : nullptr;
    // A subreport drill needs an object that is a subreport; any other drill leaves the choice to
    // the object hit. No page or no object counts as nothing to drill.
    const bool accepts = hit && (subreportOnly ? hit->reportObject && hit->reportObject->isSubreportObject() : hit->canDrillDown());
    if (!accepts)
        return ReportError(DrillFailed, ReportError(NoObjectHere));
    // The number is the one getPage delivered, which may differ from the one asked for, as with
    // LastPage. Object and section point into the cached page and are good only as long as it
    // exists.
    if (result)
        *result = RFDrillResult{number, x, y, hit, section};
    return 0;
}

// ---- the view router ----

// Hands the formatter's reports to the attached status sink.
class RFPageViewRouter::FormatterSink : public PFFormatterProgressSink {
public:
    explicit FormatterSink(CSStatusSink& sink) : m_sink(sink) {}
    void generatingPage(uint32_t pageNumber) override { m_sink.generatingPage(pageNumber); }
    void formattingPage(uint32_t pageNumber) override { m_sink.formattingPage(pageNumber); }
    void determiningTotalPageCount() override { m_sink.determiningTotalPageCount(); }
    void done() override { m_sink.statusEnd(); }
    CSStatusSink* sink() const { return &m_sink; }

private:
    // Not owned; the attached sink has to outlive this wrapper.
    CSStatusSink& m_sink;
};

RFPageViewRouter::~RFPageViewRouter()
{
    // The formatter goes before the wrapper it may still point to. Left to the base destructor, it
    // would be deleted after the wrapper.
    deleteFormatter();
    delete m_formatterSink;
}

void RFPageViewRouter::passStatusSinkToFormatter()
{
    if (!statusSink || !formatter)
        return;
    // The wrapper is kept across requests and made anew only when another sink is attached. If
    // memory runs out it is null, and the formatter works without a progress sink.
    if (!m_formatterSink || m_formatterSink->sink() != statusSink) {
        delete m_formatterSink;
        m_formatterSink = new (std::nothrow) FormatterSink(*statusSink);
    }
    formatter->setProgressSink(m_formatterSink);
}

void RFPageViewRouter::passPageSinkToFormatter()
{
    if (formatter)
        formatter->setPageDoneCallback(pageSink);
}

uint32_t RFPageViewRouter::getPage(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page)
{
    if (const uint32_t status = getPageOfRouter(pageNumber, port, page))
        return status;
    // The fallback is only for a cancelled request that gave no page and no error.
    if (*page || !dataSource || !dataSource->isCancelled())
        return 0;
    PFReportInstanceFormatInfo* info = existingFormatInfo(document, contextKey);
    const PFPageStartInfo* last = info ? info->getLastPageStartInfo() : nullptr;
    // An earlier page is offered only if a page start is on record and the data source reports its
    // stages done.
    if (!last || !dataSource->areReadStagesDone() || !dataSource->areAllStagesDone() || last->pageNumber < 1)
        return 0;
    // The viewer gets the last page formatted completely instead of
    // nothing.
    const uint32_t n = last->pageNumber;
    // The cancel is cleared before the second request, which would otherwise still find it set.
    // With the last page start at 8, that request is for page 7, as page 8 may be unfinished; with
    // 1 it stays at 1.
    dataSource->setCancelled(false, true);
    dataSource->setHalted(true);
    *pageNumber = n > 1 ? n - 1 : n;
    return getPageOfRouter(pageNumber, port, page);
}

// ---- the printer router ----

RFPagePrinterRouter::~RFPagePrinterRouter()
{
    // The router gives up its hold on the sink here; the progress dialog is left alone.
    if (progressSink)
        progressSink->release();
    progressSink = nullptr;
}

uint32_t RFPagePrinterRouter::getPage(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page)
{
    uint16_t ran = 0;
    // No page limit and no stop flag are given, so counting goes on to the end unless it fails or
    // is cancelled.
    if (const uint32_t status = countPages(port, &ran, 0, nullptr))
        return status;
    // Only a count that began with the end unknown leads here; otherwise the pages already in the
    // format info are kept.
    if (ran) {
        // The printed pages are formatted again with the final total.
        if (PFReportInstanceFormatInfo* info = existingFormatInfo(document, contextKey))
            info->restartFromPage(1);
    }
    return getPageOfRouter(pageNumber, port, page);
}
