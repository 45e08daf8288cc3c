/*
 * Formats one page of a subreport into a given space and holds on to two results: the finished
 * page and the state where the subreport continues. formatSubreportObject reads the records first
 * and then passes this formatter to the page loop; finishPage and registerNextPageStart store what
 * they are handed. Both results are held by reference count and released on destruction, so a
 * caller that needs them longer must add its own reference before the formatter goes.
 */
#include "formatting/subreport/PFSubRptPageFormatter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/subreport/PFSubreportDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/statistics/RDPerformanceCollector.h"

#include <new>

PFSubRptPageFormatter::PFSubRptPageFormatter(PFInstanceDataSource* dataSource, PFSubreportDataSource* subreportData,
    CSObject* contextKey, void* documentContext, PFReportInstanceFormatInfo* formatInfo, CSPort* port,
    PFPageLoop* loop, bool canBreak)
    : PFPageFormatter(dataSource, contextKey, documentContext, formatInfo, PFPageMargins{}, port, loop),
      m_subreportData(subreportData), m_canBreak(canBreak ? 1 : 0)
{
}

PFSubRptPageFormatter::~PFSubRptPageFormatter()
{
    if (m_finishedPage)
        m_finishedPage->release();
    m_finishedPage = nullptr;
    setBreakState(nullptr);
}

void PFSubRptPageFormatter::setBreakState(PFPageStartInfo* state)
{
    // The new reference is added before the old one is dropped, so passing the state already held
    // does not destroy it.
    if (state)
        state->addRef();
    if (m_breakState)
        m_breakState->release();
    m_breakState = state;
}

// A status of 0 does not prove that a page was made: cancelled reading and incomplete required
// data also return 0, so the caller has to check the finished page.
uint32_t PFSubRptPageFormatter::formatSubreportObject(PFPageStartInfo* startState, bool requireCompleteData,
    SIZE spaceSize, bool countMode, bool keepRefreshPages)
{
    RDPerformanceTimer timer(getPerformanceCollector(), RDPerformanceCollector::FormatSubreportInstance, false, true);
    // The space is the page: no margins.
    setPageSize(spaceSize);
    setKeepRefreshPages(keepRefreshPages);
    PFPageStartInfo* state = startState;
    if (!state) {
        state = new (std::nothrow) PFPageStartInfo(1, nullptr, 0, nullptr, nullptr, 1);
        if (!state)
            return ReportError(Status::MemoryFull);
    }
    // Held for the whole call, because the start state may also be m_breakState, which
    // registerNextPageStart and removePageStart can let go during formatting.
    state->addRef();
    if (PFFormatterProgressSink* sink = getProgressSink())
        sink->formattingPage(state->pageNumber);
    // From here on errors are carried in `status` instead of returned, so that the release at the
    // end is reached on every path.
    uint32_t status = 0;
    if (m_subreportData) {
        if (const uint32_t checked = m_subreportData->checkForDataSourceChanges())
            status = ReportError(SubreportDataFailed, checked);
    }
    // Without a subreport data source there is nothing to wait for, and the demand for complete
    // data is ignored.
    if (status == 0 && (!requireCompleteData || !m_subreportData || m_subreportData->areReadStagesDone())) {
        if (m_subreportData) {
            m_subreportData->setPromptOnCancel(false);
            // Stays on while the page is formatted as well; the failed, formatted and cancelled
            // paths each switch it off again.
            m_subreportData->setReadingForSubreport(true);
            if (const uint32_t read = m_subreportData->readAllRecords(getProgressSink())) {
                m_subreportData->setReadingForSubreport(false);
                status = ReportError(SubreportDataFailed, read);
            }
        }
        if (status == 0) {
            if (!m_subreportData || !m_subreportData->isCancelled()) {
                status = getPageLoop()->formatPage(*this, *state, countMode);
                if (m_subreportData) {
                    m_subreportData->setReadingForSubreport(false);
                    // The data is finished only after the last page; before that, a further page
                    // may still need it.
                    if (status == 0 && state->lastPageKnown)
                        m_subreportData->finishSubreportData();
                }
            } else {
                m_subreportData->setReadingForSubreport(false);
            }
        }
    } else if (status == 0) {
        // The data that must be complete is not: what was read goes.
        m_subreportData->invalidate(true);
    }
    state->release();
    return status;
}

uint32_t PFSubRptPageFormatter::registerNextPageStart(PFPageStartInfo* next, PFPageStartInfo* previous,
    PFFormattedPage* page, bool forceBreak)
{
    if (isCancelled() || !next)
        return 0;
    // Another column still fits, so the page is not over: isFull is cleared to let formatting go
    // on in it. Only kind 2 also keeps `next` as the break state and moves to the next cell;
    // otherwise the break state stays as it was.
    if (!forceBreak && page && page->fitsAnotherColumn()) {
        if (page->getColumnLayout().kind == 2) {
            setBreakState(next);
            page->moveToNextCell();
        }
        page->isFull = 0;
        return 0;
    }
    // If page 4 asks for a reset after it and the next state is page 5, page 5 is displayed as 1.
    // A state that does not directly follow keeps its number.
    if (previous && previous->pageNumber + 1 == next->pageNumber && previous->resetPageNumberAfter)
        next->displayedPageNumber = 1;
    setBreakState(next);
    return 0;
}

uint32_t PFSubRptPageFormatter::finishPage(PFFormattedPage* page, bool)
{
    if (isCancelled() || !page)
        return 0;
    page->isSubreportPage = 1;
    // Counted before the earlier page is released, in case the same page is finished twice.
    page->addRef();
    if (m_finishedPage)
        m_finishedPage->release();
    m_finishedPage = page;
    return 0;
}

bool PFSubRptPageFormatter::isAtTopOfPage(const PFFormattedPage& page, const PFFormattedSection& section) const
{
    // Tested before m_canBreak, so these details count as being at the top even when breaking is
    // off.
    if (page.getColumnLayout().kind == 1 && section.isDetailsArea())
        return true;
    return m_canBreak && PFPageFormatter::isAtTopOfPage(page, section);
}

uint32_t PFSubRptPageFormatter::findPageStart(uint32_t, PFReportInstanceFormatInfo&, PFPageStartInfo*& state)
{
    // The page number is ignored because a single state is kept. The pointer is lent without a new
    // reference and is null if no break was registered.
    state = m_breakState;
    return 0;
}

void PFSubRptPageFormatter::removePageStart(PFPageStartInfo*, PFReportInstanceFormatInfo&)
{
    // Drops the one state held, whichever state is passed in.
    setBreakState(nullptr);
}

void PFSubRptPageFormatter::setPageNumberValues(int32_t displayed, const PFPageStartInfo& state)
{
    const bool known = m_runTotalKnown != 0;
    // While the run total is unknown, 0xFFFFFFFF stands in for the count, and the text is built
    // with `known` false so that it can tell the total is not valid.
    setPageNumberTexts(known ? static_cast<uint32_t>(state.runTotalPages) : 0xFFFFFFFF,
        pageNOfMText(displayed, state.runTotalPages, known));
}
