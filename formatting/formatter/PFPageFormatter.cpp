/*
 * Formats report pages through a PFPageLoop and keeps track of where pages start. The starts live
 * in the format info: createForRouter makes sure page 1 has one, formatPageAndAdvance formats a
 * page in count mode and looks up the start after it, and countTotalPages and formatToPage walk on
 * from there. Pages are stored by finishPage outside count mode only. While m_cancelled is set,
 * neither registerNextPageStart nor finishPage records anything. The page size must be set before
 * formatting; countTotalPages relies on its caller for that.
 */
#include "formatting/formatter/PFPageFormatter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "formatting/state/PFPageStartInfoManager.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/statistics/RDPerformanceCollector.h"

#include <new>
#include <string>

namespace {

// Formatting statuses; only NothingFitted has a message of its own.
constexpr uint32_t PageNotFormatted = 29763;
constexpr uint32_t PageCountNotMade = 29776;
constexpr uint32_t NextPageNotFormatted = 29775;
constexpr uint32_t NothingFitted = 29762;

// Looks through the whole chain of causes, because a cancel may lie beneath another code, as when
// countTotalPages reports PageCountNotMade over the status of a failed page.
bool currentErrorContains(uint32_t code)
{
    const CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        if (record->getCode() == code)
            return true;
    return false;
}

} // namespace

PFPageFormatter::PFPageFormatter(PFInstanceDataSource* dataSource, CSObject* contextKey, void* documentContext,
    PFReportInstanceFormatInfo* formatInfo, const PFPageMargins& margins, CSPort* port, PFPageLoop* loop)
    : m_dataSource(dataSource), m_contextKey(contextKey), m_formatInfo(formatInfo), m_documentContext(documentContext),
      m_loop(loop), m_margins(margins), m_port(port)
{
}

PFPageFormatter::~PFPageFormatter() = default;

uint32_t PFPageFormatter::createForRouter(PFInstanceDataSource* dataSource, CSObject* contextKey,
    void* documentContext, PFReportInstanceFormatInfo* formatInfo, const PFPageMargins& margins, CSPort* port,
    PFPageLoop* loop, PFPageFormatter*& formatter)
{
    formatter = nullptr;
    if (!formatInfo || !loop)
        return ReportError(Status::NotSupported);
    auto* made = new (std::nothrow)
        PFPageFormatter(dataSource, contextKey, documentContext, formatInfo, margins, port, loop);
    if (!made)
        return ReportError(Status::MemoryFull);
    PFPageStartInfo* first = nullptr;
    uint32_t status = formatInfo->findPageStartInfo(1, first);
    // The walks need a start to begin from. A start for page 1 that the format info already has is
    // kept, so several formatters can share one format info.
    if (status == 0 && !first) {
        first = new (std::nothrow) PFPageStartInfo(1, nullptr, 0, nullptr, nullptr, 1);
        if (!first) {
            status = ReportError(Status::MemoryFull);
        } else {
            // Held during the call, so the release afterwards ends just this function's use, also
            // when adding the start failed.
            first->addRef();
            status = formatInfo->addPageStartInfo(first);
            first->release();
        }
    }
    if (status) {
        // The formatter has not been handed out yet, so it is deleted here and the caller's
        // pointer stays null.
        delete made;
        return status;
    }
    formatter = made;
    return 0;
}

void PFPageFormatter::setPageSize(SIZE pageSize)
{
    m_pageWidth = pageSize.cx;
    m_pageHeight = pageSize.cy;
    // What the margins leave of the page: a height of 1000 with margins of 50 and 70 leaves 880.
    m_printableHeight = m_pageHeight - m_margins.bottom - m_margins.top;
    m_printableWidth = m_pageWidth - m_margins.right - m_margins.left;
}

bool PFPageFormatter::pollCancel()
{
    // A cancelled section answers at once, without asking the data source. Either kind sets
    // m_cancelled, which stops page starts and pages from being recorded; a halt, asked for
    // separately, does not set it.
    const bool cancelled = m_sectionCancelled || (m_dataSource && m_dataSource->checkCancel(false));
    if (cancelled)
        m_cancelled = 1;
    return cancelled;
}

bool PFPageFormatter::isHalted() const
{
    return m_dataSource && m_dataSource->isHalted();
}

void PFPageFormatter::tellDone()
{
    if (m_progressSink)
        m_progressSink->done();
}

uint32_t PFPageFormatter::findPageStart(uint32_t pageNumber, PFPageStartInfo*& state)
{
    return findPageStart(pageNumber, *m_formatInfo, state);
}

uint32_t PFPageFormatter::findPageStart(uint32_t pageNumber, PFReportInstanceFormatInfo& formatInfo,
    PFPageStartInfo*& state)
{
    return formatInfo.findPageStartInfo(pageNumber, state);
}

void PFPageFormatter::removePageStart(PFPageStartInfo* state, PFReportInstanceFormatInfo& formatInfo)
{
    if (state && formatInfo.getPageStarts())
        formatInfo.getPageStarts()->remove(state);
}

uint32_t PFPageFormatter::formatPageAndAdvance(PFPageStartInfo& state, PFPageStartInfo*& next)
{
    next = nullptr;
    // A pass that is due starts with the first page only; later pages continue the running one.
    if (state.pageNumber == 1)
        m_formatInfo->startNewPassIfDue();
    RDPerformanceTimer timer(m_collector, RDPerformanceCollector::FormatPageStart, false, true);
    // The data source's formatting flag is off while the page is formatted for counting. It and
    // m_countMode are put back before the status is tested, so a failed page does not leave them
    // changed.
    const bool formatting = m_dataSource && m_dataSource->isFormatting();
    if (m_dataSource)
        m_dataSource->setFormatting(false);
    m_countMode = 1;
    const uint32_t status = m_loop->formatPage(*this, state, true);
    m_countMode = 0;
    if (m_dataSource)
        m_dataSource->setFormatting(formatting);
    if (status)
        return status;
    // Read after the page was formatted, since the formatting itself may have found the end of the
    // report.
    if (state.lastPageKnown && m_dataSource)
        m_dataSource->onReportFinished(0);
    // Success does not promise a following page: next can be null or the same state again, and
    // callers must test for both.
    if (const uint32_t found = findPageStart(state.pageNumber + 1, next))
        return found;
    if (m_pageDoneCallback)
        m_pageDoneCallback->pageFormatted(state.pageNumber, state.lastPageKnown != 0);
    return 0;
}

uint32_t PFPageFormatter::countTotalPages(bool& passChanged, bool& totalsKnown, uint32_t upToPage, uint32_t maxPages,
    const bool* cancelFlag)
{
    // totalsKnown must be set by the caller beforehand: it is left alone when the data source
    // skips the count, and when the last page is known but the run totals are still not fixed up.
    passChanged = false;
    if (m_dataSource && m_dataSource->skipsPageCount())
        return 0;
    bool interrupted = false;
    if (!m_formatInfo->isLastPageKnown()) {
        const uint16_t pass = m_dataSource ? m_dataSource->getPassNumber() : 0;
        totalsKnown = false;
        PFPageStartInfo* state = m_formatInfo->getLastPageStartInfo();
        if (!state)
            return ReportError(Status::NotSupported);
        uint32_t formatted = 0;
        while (!state->lastPageKnown) {
            // A limit of 0 is no limit. upToPage is a page number and maxPages a number of pages
            // for this call: from page 5, upToPage 8 and maxPages 3 both format pages 5, 6 and 7.
            // The cancel flag is looked at only after two pages, so a call that finds it already
            // set still makes progress.
            if ((upToPage && state->pageNumber >= upToPage) || (maxPages && formatted >= maxPages)
                || (formatted >= 2 && cancelFlag && *cancelFlag))
                break;
            if (pollCancel() || isHalted()) {
                interrupted = true;
                break;
            }
            if (formatted == 0 && m_dataSource && m_dataSource->areAllStagesDone() && m_progressSink)
                m_progressSink->determiningTotalPageCount();
            PFPageStartInfo* next = nullptr;
            if (const uint32_t status = formatPageAndAdvance(*state, next))
                return ReportError(PageCountNotMade, status);
            ++formatted;
            // Asked again after the page, so that a cancel or halt raised while it was formatted
            // ends the count before another start is taken.
            if (pollCancel() || isHalted()) {
                interrupted = true;
                break;
            }
            // Goes on from the last recorded start rather than from next, which may be null.
            state = m_formatInfo->getLastPageStartInfo();
        }
        // Without this reset, registerNextPageStart and finishPage would go on dropping their
        // results, and the page that formatToPage still formats after a cancelled count would be
        // lost.
        if (interrupted)
            m_cancelled = 0;
        // Tells formatToPage that a new pass began during the count, so that it does not ask for
        // another one at page 1.
        if (m_dataSource && m_dataSource->getPassNumber() != pass)
            passChanged = true;
    }
    if (!m_formatInfo->isRunTotalFixUpDone()) {
        if (const uint32_t status = m_formatInfo->fixUpRunTotals())
            return status;
    }
    // Asked again, because the fix-up can succeed without being complete. An interruption is
    // reported last, after totals that can be known have been answered.
    if (m_formatInfo->isRunTotalFixUpDone())
        totalsKnown = true;
    return interrupted ? ReportError(Status::UserCancelled) : 0;
}

uint32_t PFPageFormatter::formatPageRange(SIZE pageSize, bool& totalsKnown, uint32_t upToPage, uint32_t maxPages,
    const bool* cancelFlag)
{
    setPageSize(pageSize);
    if (m_dataSource)
        m_dataSource->checkCancel(true);
    bool passChanged = false;
    return countTotalPages(passChanged, totalsKnown, upToPage, maxPages, cancelFlag);
}

uint32_t PFPageFormatter::formatNextPage(PFPageStartInfo& state, SIZE pageSize, PFPageStartInfo*& nextState)
{
    nextState = nullptr;
    if (m_dataSource)
        m_dataSource->setHalted(false);
    setPageSize(pageSize);
    PFPageStartInfo* next = nullptr;
    if (const uint32_t status = formatPageAndAdvance(state, next))
        return ReportError(NextPageNotFormatted, status);
    // The same state coming back means there is no further page, which the caller sees as null.
    nextState = next == &state ? nullptr : next;
    return 0;
}

// Serves the page from the cache or formats it, walking there from the nearest known start.
// pageNumber comes back as the page really reached: asking for 9 in a report that ends at 4 gives
// 4.
uint32_t PFPageFormatter::formatToPage(uint32_t& pageNumber, SIZE pageSize)
{
    // Put back on the successful returns, so that errors met on the way, such as a cancelled
    // count, do not stay current. The failing returns leave their own error in place.
    const CSErrorInfoRef callersError = GetCurrentError();
    setPageSize(pageSize);
    RDPerformanceTimer timer(m_collector,
        pageNumber <= 1 ? RDPerformanceCollector::FormatFirstPage : RDPerformanceCollector::FormatLaterPage, false,
        true);

    bool passChanged = false;
    // Counting formats all remaining pages, so it is done only when the report uses the total and
    // a provisional one is not accepted.
    if (!m_acceptProvisionalTotals && m_usesTotalPageCount) {
        bool totalsKnown = false;
        if (const uint32_t status = countTotalPages(passChanged, totalsKnown, 0, 0, nullptr)) {
            // A cancel ends only the count: the page is still formatted.
            if (status != Status::UserCancelled && !currentErrorContains(Status::UserCancelled))
                return ReportError(PageNotFormatted, status);
        }
    }

    PFFormattedPage* cached = nullptr;
    if (const uint32_t status = m_formatInfo->getCachedPage(pageNumber, cached, m_keepRefreshPages,
            m_acceptProvisionalTotals, m_alternateContent))
        return ReportError(PageCountNotMade, status);
    if (cached) {
        SetCurrentError(callersError);
        return 0;
    }

    PFPageStartInfo* state = nullptr;
    // The start found may belong to an earlier page than the one asked for; the loop below covers
    // the distance.
    if (const uint32_t status = findPageStart(pageNumber, state)) {
        tellDone();
        return ReportError(PageNotFormatted, status);
    }
    if (!state) {
        tellDone();
        return ReportError(PageNotFormatted, ReportError(Status::NotSupported));
    }
    // Looks again under the state's own number, since the first lookup used the number asked for.
    // Lowering pageNumber to it also means that the loop below is not entered when the state is
    // already the last page.
    auto tryCache = [&](bool& served) -> uint32_t {
        served = false;
        pageNumber = state->pageNumber;
        PFFormattedPage* page = nullptr;
        if (const uint32_t status = m_formatInfo->getCachedPage(pageNumber, page, m_keepRefreshPages,
                m_acceptProvisionalTotals, m_alternateContent))
            return ReportError(PageNotFormatted, status);
        served = page != nullptr;
        return 0;
    };
    bool served = false;
    if (state->lastPageKnown) {
        if (const uint32_t status = tryCache(served))
            return status;
        if (served) {
            SetCurrentError(callersError);
            return 0;
        }
    }

    bool cancelled = false;
    // Formats the pages before the wanted one in count mode: from a start at 3 with 6 wanted,
    // pages 3, 4 and 5 are gone through and state ends at 6.
    while (state->pageNumber < pageNumber) {
        if (m_progressSink)
            m_progressSink->generatingPage(state->pageNumber);
        PFPageStartInfo* next = nullptr;
        if (const uint32_t status = formatPageAndAdvance(*state, next))
            return ReportError(PageNotFormatted, status);
        cancelled = pollCancel();
        // Stopping ends the walk, not the call: state normally stays at the page just gone
        // through, and that page is the one formatted below.
        if (cancelled || isHalted()) {
            if (next == state) {
                if (!cancelled)
                    (void)findPageStart(pageNumber, state);
            } else if (next) {
                m_formatInfo->restartPageStartsFrom(next->pageNumber);
            }
            break;
        }
        if (!next)
            break;
        // A start that leads back to itself marks the last page, which also ends the loop.
        if (next == state)
            state->lastPageKnown = 1;
        else
            state = next;
        if (state->lastPageKnown)
            break;
    }

    pageNumber = state->pageNumber;
    if (m_progressSink)
        m_progressSink->formattingPage(pageNumber);
    // Skipped when the count already changed the pass, as a second new pass would start the first
    // page over again.
    if (state->pageNumber == 1 && !passChanged)
        m_formatInfo->startNewPassIfDue();
    // The walk may have ended on a last page that is already in the cache under its own number.
    if (state->lastPageKnown) {
        if (const uint32_t status = tryCache(served))
            return status;
        if (served) {
            tellDone();
            SetCurrentError(callersError);
            return 0;
        }
    }

    // Formatted outside count mode this time, so that finishPage stores the page for the lookup
    // below.
    if (const uint32_t status = m_loop->formatPage(*this, *state, false))
        return ReportError(PageNotFormatted, status);
    if (state->lastPageKnown && m_dataSource)
        m_dataSource->onReportFinished(0);

    PFFormattedPage* page = nullptr;
    if (const uint32_t status = m_formatInfo->lookupPage(pageNumber, page))
        return ReportError(PageNotFormatted, status);
    // No page although nothing was cancelled means that the report ends here.
    if (!cancelled && !page)
        state->lastPageKnown = 1;
    // A page that uses the total is marked provisional as long as the last page is not known.
    if (page)
        page->provisionalTotals = m_usesTotalPageCount && !m_formatInfo->isLastPageKnown() ? 1 : 0;
    tellDone();
    SetCurrentError(callersError);
    return 0;
}

uint32_t PFPageFormatter::registerNextPageStart(PFPageStartInfo* next, PFPageStartInfo* previous, PFFormattedPage*,
    bool)
{
    if (m_cancelled || !next)
        return 0;
    // Must be set before the start is added. A reset after page 4 makes page 5 show 1, but does
    // not touch a start further on, such as page 6.
    if (previous && previous->pageNumber + 1 == next->pageNumber && previous->resetPageNumberAfter)
        next->displayedPageNumber = 1;
    return m_formatInfo->addPageStartInfo(next);
}

uint32_t PFPageFormatter::finishPage(PFFormattedPage* page, bool countMode)
{
    if (m_cancelled || !page)
        return 0;
    // A full page with nothing on it means that not even the first content fitted. That is an
    // error unless the data source was cancelled, which can leave a page empty as well.
    if (page->isFull && page->getSectionCount() == 0 && page->getLineCount() == 0 && page->getBoxCount() == 0) {
        if (m_dataSource && m_dataSource->isCancelled())
            return 0;
        return ReportError(NothingFitted);
    }
    if (!countMode) {
        page->alternateContent = m_alternateContent;
        m_formatInfo->addFormattedPage(page);
    }
    return 0;
}

// With column kind 1 a details section counts as at the top wherever it stands; otherwise an empty
// page does for any section.
bool PFPageFormatter::isAtTopOfPage(const PFFormattedPage& page, const PFFormattedSection& section) const
{
    const PFColumnLayout& columns = page.getColumnLayout();
    if (columns.kind == 1 && section.isDetailsArea())
        return true;
    if (page.getSectionCount() == 0)
        return true;
    // Only a section in the columns stands at a column's top.
    return columns.kind != 0 && page.usesColumns(section) && page.currentY == page.columnTop;
}

uint32_t PFPageFormatter::placeSection(PFFormattedPage& page, PFFormattedSection* section, uint16_t& discard)
{
    discard = 0;
    if (!section)
        return 0;
    // Held for the call: the page takes its own use when it keeps the
    // section, and the release below frees one it did not keep.
    section->addRef();
    const uint32_t status = page.placeSection(section, discard, nullptr);
    section->release();
    return status;
}

CString PFPageFormatter::pageNOfMText(int32_t displayed, int32_t total, bool totalKnown)
{
    std::u16string text = totalKnown ? u"Page %1l of %2l" : u"Page %1l";
    // A missing token is passed over, so 3 and 10 give "Page 3 of 10" with a known total and "Page
    // 3" without one.
    auto put = [&text](const std::u16string& token, int32_t value) {
        const size_t at = text.find(token);
        if (at == std::u16string::npos)
            return;
        const std::string digits = std::to_string(value);
        text.replace(at, token.size(), std::u16string(digits.begin(), digits.end()));
    };
    put(u"%1l", displayed);
    put(u"%2l", total);
    return CString(text.c_str());
}

void PFPageFormatter::setPageNumberValues(int32_t displayed, const PFPageStartInfo& state)
{
    const bool known = m_formatInfo->isRunTotalFixUpDone();
    // 0xFFFFFFFF stands for a total that is not known yet; the state's own total is used only once
    // the run totals are fixed up.
    m_totalPageCount = known ? static_cast<uint32_t>(state.runTotalPages) : 0xFFFFFFFF;
    if (m_usesPageNOfM)
        m_pageNOfM = pageNOfMText(displayed, state.runTotalPages, known);
}
