/*
 * Lays out one report page from its start record. formatPage runs formatPageOnce, which positions
 * a fresh data context, creates the page and repeats open group headers. It then places group
 * headers, details and group footers record by record until the page is full or the data ends;
 * page header, page footer and the hand-over to finishPage follow. The steps talk through shared
 * state: page.isFull ends the page, m_currentBreakState sends a section on to the next column,
 * m_keptGroup marks a group that may move whole to the next page, and m_resetPending marks a
 * section that restarts page numbering. m_formatter must be set before the other steps run, which
 * formatPage does first.
 */
#include "formatting/formatter/PFPageLoopFormatter.h"

#include "formatting/formatter/PFPageLoopHolders.h"
#include "formatting/formatter/PFSectionLayout.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/state/PFReportEvents.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/state/PFValueSnapshot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>

namespace {

// Loop turns that move no record (column continuations) before the loop
// gives up on a page: far more than any page has columns.
constexpr int32_t loopTurnsWithoutMoveLimit = 4096;

} // namespace

// The events may be null; each use of them here is guarded. The formatter is not known yet and
// arrives with each formatPage call.
PFPageLoopFormatter::PFPageLoopFormatter(const PFReportStructure& structure, PFSectionLayout& sectionLayout,
    PFDataContextSource& dataSource, PFReportEvents* events)
    : m_structure(structure), m_layout(sectionLayout), m_source(dataSource), m_events(events)
{
}

// Setting null through the setters gives back the references held on the three states, so a loop
// destroyed halfway through a report leaves none behind.
PFPageLoopFormatter::~PFPageLoopFormatter()
{
    setCurrentBreakState(nullptr);
    setBreakStartState(nullptr);
    setPrintTimeState(nullptr);
}

void PFPageLoopFormatter::setPrintTimeState(PFPrintTimeState* state)
{
    // The new state is taken before the old one is released. When both are the same object,
    // releasing first could drop its last reference and leave the member pointing at a deleted
    // state.
    if (state)
        state->addRef();
    if (m_printTimeState)
        m_printTimeState->release();
    m_printTimeState = state;
}

// While this state is set, a section is going on in the next column of the same page. The header,
// detail and footer steps then stop early and the record loop turns again without moving to
// another record.
void PFPageLoopFormatter::setCurrentBreakState(PFPageStartInfo* state)
{
    if (state)
        state->addRef();
    if (m_currentBreakState)
        m_currentBreakState->release();
    m_currentBreakState = state;
}

// Holds its reference for one page at most: formatPageOnce clears it before the layout starts and
// again after finishPage succeeds. The order of addRef and release matters here as in
// setPrintTimeState.
void PFPageLoopFormatter::setBreakStartState(PFPageStartInfo* state)
{
    if (state)
        state->addRef();
    if (m_breakStartState)
        m_breakStartState->release();
    m_breakStartState = state;
}

// Answers the start record of the page right after `state`, or null. findPageStart gives the
// nearest record at or below the number asked for, so the number is checked too: for page 5 it
// asks for 6, and when only page 5 is registered it gets that one back and answers null.
PFPageStartInfo* PFPageLoopFormatter::registeredNext(const PFPageStartInfo& state) const
{
    PFPageStartInfo* found = nullptr;
    if (m_formatter->findPageStart(state.pageNumber + 1, *m_formatter->getFormatInfo(), found) || !found)
        return nullptr;
    return found != &state && found->pageNumber == state.pageNumber + 1 ? found : nullptr;
}

uint32_t PFPageLoopFormatter::registerNext(PFPageStartInfo* next, PFPageStartInfo* previous, PFFormattedPage& page,
    bool forceBreak)
{
    // A cancelled or stopped page registers nothing and still answers 0, so callers cannot take
    // success to mean that a next record exists; registeredNext tells them that.
    if (!next || m_cancelled || m_stoppedReport)
        return 0;
    const uint16_t mode = m_structure.getLayoutMode();
    // A break inside a column layout need not end the page. If the section's area runs in columns
    // and another column fits, isFull is cleared again and the record loop goes on. Callers that
    // must end the page, such as moveKeptGroup and placePageHeader, pass forceBreak to skip this.
    if (mode != 0 && !forceBreak && next->resumeSection) {
        const PFAreaId area = PFAreaId::of(*next->resumeSection);
        if (m_structure.isFormattedInColumns(area.kind, area.group) && page.fitsAnotherColumn()) {
            // The section goes on in the next column of this page.
            if (mode == 2) {
                setCurrentBreakState(next);
                m_columnResumeSection = next->resumeSection;
                page.moveToNextCell();
            }
            page.isFull = 0;
            return 0;
        }
    }
    // Numbering restarts only if the section that asked for it is still on the page. The pointer
    // is only compared with the sections there and not followed, so it does no harm when that
    // section has gone.
    if (m_resetPending) {
        for (int32_t i = 0; i < page.getSectionCount(); ++i)
            if (page.getSection(i) == m_resetPending) {
                if (previous)
                    previous->resetPageNumberAfter = 1;
                next->displayedPageNumber = 1;
                break;
            }
    }
    return m_formatter->registerNextPageStart(next, previous, &page, forceBreak);
}

// Builds a new data context for every page instead of moving the old one, so the page depends only
// on its start record and the data source. m_dataContext is replaced before the move to the
// record, so after a failure it holds the new, unpositioned context.
uint32_t PFPageLoopFormatter::restoreDataContext(PFPageStartInfo& state)
{
    std::unique_ptr<PFFormattingDataContext> made;
    if (const uint32_t status = m_source.createDataContext(made))
        return ReportError(DataContextNotPositioned, status);
    if (!made)
        return ReportError(DataContextNotPositioned, ReportError(Status::MemoryFull));
    made->setAlternateContent(m_formatter->isAlternateContent());
    m_dataContext = std::move(made);
    uint16_t groupStart = 0;
    // One more than the group count stands for no pending level. With 3 groups, a pending value of
    // 4 leaves groupStart at 0, while a value of 2 is passed on to moveToRecord.
    const uint16_t pending = m_source.getPendingGroupLevel();
    if (pending != m_structure.getGroupCount() + 1)
        groupStart = pending;
    if (const DSRunningTotalSummaryUnion* totals = state.getRunningTotals())
        m_dataContext->setRunningTotals(*totals);
    if (const uint32_t status
        = m_dataContext->moveToRecord(state.recordPosition, state.getPrintTimeFormulaState(), groupStart, 0))
        return ReportError(DataContextNotPositioned, status);
    // The report is started on page 1 only, once the context stands on its record; later pages
    // take their running totals and formula state from their start record instead.
    if (state.pageNumber == 1)
        if (const uint32_t status = m_dataContext->startReport())
            return ReportError(DataContextNotPositioned, status);
    return 0;
}

// Creates the empty page with one reference that belongs to the caller; formatPageOnce gives it
// back through PageHold. On failure `page` stays null.
uint32_t PFPageLoopFormatter::createPage(PFPageStartInfo& state, PFFormattedPage*& page)
{
    page = nullptr;
    const int32_t width = m_formatter->getPrintableWidth();
    int32_t height = m_formatter->getPrintableHeight();
    // The footer's room is taken off the page height up front, so the body cannot use it. A
    // printable height of 15000 with 700 reserved gives a body of 14300; a reserve larger than the
    // page gives 0, not a negative height. formatPageFooter relies on this room.
    if (m_structure.hasPageAreaPair())
        height -= std::max(m_structure.getPageFooterReservedHeight(), 0);
    auto* made = new (std::nothrow) PFFormattedPage(state.pageNumber, width, std::max(height, 0),
        static_cast<uint16_t>(std::max(m_structure.getGroupCount(), 0)), width);
    if (!made)
        return ReportError(Status::MemoryFull);
    made->addRef();
    if (const uint16_t mode = m_structure.getLayoutMode()) {
        PFColumnLayout columns;
        columns.kind = mode;
        columns.columnWidth = m_structure.getCellSize().cx;
        columns.columnHeight = mode == 1 ? fixedCellHeight() : m_structure.getCellSize().cy;
        columns.horizontalGap = m_structure.getCellGaps().cx;
        columns.verticalGap = m_structure.getCellGaps().cy;
        columns.direction = m_structure.getColumnDirection();
        // Group 0 decides for all groups: when its areas run in columns, both flags are set,
        // otherwise both are cleared.
        columns.groupsInColumns = columns.resetsGroupLevels
            = m_structure.isFormattedInColumns(PFAreaId::GroupKind, 0) ? 1 : 0;
        made->setColumnLayout(columns);
    }
    made->alternateContent = m_formatter->isAlternateContent() ? 1 : 0;
    page = made;
    return 0;
}

uint32_t PFPageLoopFormatter::formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode)
{
    // Every later step reads m_formatter, so it is set before formatPageOnce. The reference is
    // kept as a pointer and replaced on each call.
    m_formatter = &formatter;
    m_countMode = countMode ? 1 : 0;
    const uint32_t status = formatPageOnce(state);
    if (status)
        return status;
    // 18. The last page again once the run totals are fixed up, so that
    // it shows the final total page count.
    PFReportInstanceFormatInfo* info = formatter.getFormatInfo();
    // Only the page whose record is marked last gets here, and only while the run totals are still
    // open. The status of the second pass is returned directly, so one call lays a page out at
    // most twice; report events can then be raised twice for that page.
    if (state.lastPageKnown && !m_reformatting && !info->isRunTotalFixUpDone() && m_structure.needsTotalPageCount()) {
        info->restartFromPage(1);
        if (const uint32_t fixed = info->fixUpRunTotals())
            return fixed;
        m_reformatting = 1;
        const uint32_t again = formatPageOnce(state);
        m_reformatting = 0;
        return again;
    }
    return 0;
}

uint32_t PFPageLoopFormatter::formatPageOnce(PFPageStartInfo& state)
{
    // 1. Per page.
    m_pageHeaderPlaced = 0;
    // These members describe one page and would carry over from the page before, since the same
    // loop object formats many pages. The indent is the exception: it starts from the value the
    // start record saved, because the page may begin inside an indented group.
    m_pageHeaderOverflowed = 0;
    m_hierarchicalIndent = state.hierarchicalIndent;
    m_cancelled = m_formatter->isCancelled() ? 1 : 0;
    m_reportFinished = 0;
    m_keptGroup = -1;
    m_newPagePending = 0;
    m_brokenBefore = 0;
    m_stoppedReport = 0;
    m_resetPending = nullptr;
    m_areaCompleted = 0;
    setBreakStartState(nullptr);
    setPrintTimeState(nullptr);

    // 2.-3. The data context at the page's record; page 1 starts the
    // running totals from the summaries the data source has now.
    if (state.pageNumber == 1)
        if (DSSummaryInfoList* summaries = m_source.getRunningTotalSummaryInfo())
            if (const uint32_t status = state.setRunningTotalsFromSummary(summaries))
                return ReportError(PlacementFailed, status);
    // Fetched before restoreDataContext and applied after it, because that call replaces the
    // context and positions it with the start record's formula state. Applied earlier, the initial
    // values would go to the old context.
    FLFormulaState* initialShared = state.pageNumber == 1 ? m_source.getInitialSharedState() : nullptr;
    if (const uint32_t status = restoreDataContext(state))
        return ReportError(PlacementFailed, status);
    if (initialShared)
        m_dataContext->restoreFormulaState(initialShared);

    // 4. No record at all.
    if (m_dataContext->isEndOfData() && m_events) {
        bool cancel = false;
        m_events->noData(cancel);
        // The request to cancel an empty report ends here with success and no page: the record is
        // marked last, and finishPage is not called. A report with an OLAP grid ignores the
        // request and is laid out without records.
        if (cancel && !m_structure.hasOlapGrid()) {
            state.lastPageKnown = 1;
            return 0;
        }
    }

    // 5. The page begins.
    if (m_events)
        m_events->beforeFormatPage(state.pageNumber, *m_dataContext);
    m_dataContext->setHeaderPass(true);
    m_dataContext->setFirstRecordOfPage(true);
    if (m_dataContext->isEndOfData())
        m_dataContext->markOpensAndClosesAllGroups();
    m_dataContext->setAlternateContent(m_formatter->isAlternateContent());

    // 6. The page and its numbers.
    PFFormattedPage* page = nullptr;
    if (createPage(state, page))
        return ReportError(PlacementFailed, ReportError(Status::MemoryFull));
    // Gives back createPage's reference on every way out, the error returns included. Whoever
    // wants to keep the page after this method must hold a reference of their own.
    struct PageHold {
        PFFormattedPage* page;
        ~PageHold() { page->release(); }
    } pageHold{page};
    if (const uint32_t status = m_dataContext->setPageNumber(state.displayedPageNumber))
        return ReportError(PageNumberFailed, status);
    // Must come before setTotalPageCount below, which reads the total and the "Page N of M" text
    // that this call stores in the formatter.
    m_formatter->setPageNumberValues(state.displayedPageNumber, state);
    if (const uint32_t status
        = m_dataContext->setTotalPageCount(m_formatter->getTotalPageCountValue(), m_formatter->getPageNOfMText()))
        return ReportError(TotalPageCountFailed, status);

    // 7. A page that continues an area instance repeats its group headers.
    RDSection* resumeSection = state.pageNumber == 1 ? nullptr : state.resumeSection;
    // Page 1 has no resume section, and a page that resumes in a report area lies outside the
    // groups, so neither repeats any header.
    if (resumeSection && PFAreaId::of(*resumeSection).kind != PFAreaId::ReportKind)
        if (const uint32_t status = repeatGroupHeaders(state, resumeSection, *page))
            return status;

    // 8.-9. The records.
    int32_t keptGroupStartIndex = page->getSectionCount();
    int32_t turnsWithoutMove = 0;
    bool stuck = false;
    // Each turn handles one record: its group headers, its details, then its group footers. The
    // turn ends the page, goes on in the next column with the same record, or moves to the next
    // record.
    while (!page->isFull) {
        if (m_cancelled || m_formatter->isCancelled())
            break;
        bool moveKept = false;
        if (const uint32_t status = formatGroupHeaders(state, resumeSection, *page, keptGroupStartIndex))
            return status;
        // Headers and footers are tried at the end of the data too, so an empty report can still
        // show them; only details need a record.
        if (!m_dataContext->isEndOfData())
            if (const uint32_t status = formatDetails(state, resumeSection, *page))
                return status;
        if (page->isFull && m_keptGroup >= 0 && !m_stoppedReport && keepTogetherMoves(*page, keptGroupStartIndex))
            moveKept = true;
        int32_t lastFooterGroup = -1;
        bool footerCompleted = false;
        if (const uint32_t status = formatGroupFooters(state, resumeSection, *page, lastFooterGroup, footerCompleted))
            return status;
        // With no kept group open, whatever follows the footers just placed is the earliest place
        // from which a later group could be moved.
        if (m_keptGroup < 0 && lastFooterGroup >= 0)
            keptGroupStartIndex = page->getSectionCount();
        if (m_keptGroup >= 0 && lastFooterGroup >= 0) {
            // Group numbers grow inwards and lastFooterGroup is the outermost footer tried. Say
            // group 1 is kept and the page is full. A last footer of group 2 means group 1 is
            // still open, so it moves. A last footer of group 1 moves it too, unless that footer
            // is complete and ends on this page. A last footer of group 0 means group 1 had
            // already closed, so it stays.
            if (page->isFull) {
                if (m_keptGroup <= lastFooterGroup && !m_stoppedReport
                    && keepTogetherMoves(*page, keptGroupStartIndex)) {
                    if (m_keptGroup == lastFooterGroup) {
                        const PFFormattedSection* last = page->getLastSection();
                        if (!(footerCompleted && last && !last->continuesOnNextPage))
                            moveKept = true;
                    } else {
                        moveKept = true;
                    }
                }
            } else if (lastFooterGroup <= m_keptGroup) {
                // The page still has room and the kept group's own footer, or one further out, has
                // been tried: the group ended on this page and no longer needs to move.
                m_keptGroup = -1;
                keptGroupStartIndex = page->getSectionCount();
            }
        }
        if (moveKept && !m_cancelled) {
            if (const uint32_t status = moveKeptGroup(state, *page, keptGroupStartIndex, resumeSection))
                return status;
            break;
        }
        if (page->isFull)
            break;
        if (m_currentBreakState) {
            // A column continuation: the same record goes on in the next
            // column.
            if (++turnsWithoutMove > loopTurnsWithoutMoveLimit)
                break;
            // The section goes on with the formula state saved at the break, and registerNext has
            // left the section to resume in m_columnResumeSection. The record does not change,
            // which is why these turns are counted against the limit.
            m_dataContext->restoreFormulaState(m_currentBreakState->getPrintTimeFormulaState());
            resumeSection = m_columnResumeSection;
            continue;
        }
        if (m_reportFinished || m_dataContext->cannotMove() || m_dataContext->isEndOfData())
            break;
        // The number is read before the move, so that the test below can tell whether the context
        // really went to another record.
        const uint32_t before = m_dataContext->getRecordNumber();
        if (const uint32_t status = moveToNextRecord(*page))
            return ReportError(PlacementFailed, status);
        // A context that stays on its record would turn here for ever.
        if (!m_dataContext->isEndOfData() && m_dataContext->getRecordNumber() == before) {
            // Treated below as the end of the data, so the page and its record are marked last and
            // no further page starts from the same record.
            stuck = true;
            break;
        }
        turnsWithoutMove = 0;
    }

    // 10.-11. Where the page ends in the records, and the last page.
    const bool dataEnded
        = m_reportFinished || stuck || m_dataContext->isEndOfData() || m_dataContext->cannotMove();
    // Record numbers count from 1: the last one placed is the number of
    // records printed through the page.
    if (page->getSectionCount() > 0 && !m_dataContext->isEndOfData())
        state.recordCountAfterPage = page->recordNumber;
    // A cancel also ends the pass, but it leaves both last-page marks unset: records may remain,
    // and the page count must not be taken as final.
    if (!page->isFull && (dataEnded || m_cancelled)) {
        m_reportFinished = 1;
        if (!m_cancelled) {
            page->isLastPage = 1;
            state.lastPageKnown = 1;
        }
    }

    // 12.-14. Page header and footer.
    if (!page->isFull && !m_pageHeaderPlaced && !m_stoppedReport)
        if (const uint32_t status = placePageHeader(*page, state))
            return status;
    // Body sections still waiting for values get them now, while the context holds those of this
    // page. formatPageFooter evaluates further sections and changes the formula state and running
    // totals.
    flushPendingValues(*page);
    if (!m_pageHeaderOverflowed && !m_stoppedReport)
        if (const uint32_t status = formatPageFooter(*page, state))
            return ReportError(PageFooterFailed, status);

    // 15. Past the last record, or the values of the last sections.
    if (m_reportFinished && !m_cancelled) {
        if (!m_dataContext->isEndOfData())
            (void)m_dataContext->moveToNextRecord(false);
    } else {
        flushPendingValues(*page);
    }

    // 16.-17. The finished page; a cancel seen here ends the request too.
    if (m_cancelled)
        m_formatter->setSectionFormatterCancelled(true);
    // Columns are distributed before finishPage, since that call may put the page in the cache and
    // the sections should have their final places by then.
    page->distributeColumns();
    if (const uint32_t status = m_formatter->finishPage(page, m_countMode != 0))
        return status;
    setBreakStartState(nullptr);
    setPrintTimeState(nullptr);
    if (m_events)
        m_events->afterFormatPage(state.pageNumber, *m_dataContext);
    return 0;
}

// Decides whether a kept group that does not fit goes to the next page. Later pages always move
// it. Page 1 moves it only if the structure allows that or the group starts in the lower half: on
// a page 14000 high a group starting at 8000 moves, while one starting at 5000 stays and is split.
bool PFPageLoopFormatter::keepTogetherMoves(const PFFormattedPage& page, int32_t keptGroupStartIndex) const
{
    if (keptGroupStartIndex < 0 || keptGroupStartIndex >= page.getSectionCount())
        return true;
    if (page.pageNumber != 1 || m_structure.movesKeptGroupsOnFirstPage())
        return true;
    return page.getSection(keptGroupStartIndex)->y > page.height / 2;
}

// Moves the kept group to the next page: it builds a start record from the first section to be
// moved, takes that section and all after it off this page, and registers the record as a forced
// break. resumeSection becomes the first section of the group's header.
uint32_t PFPageLoopFormatter::moveKeptGroup(PFPageStartInfo& state, PFFormattedPage& page,
    int32_t keptGroupStartIndex, RDSection*& resumeSection)
{
    const PFAreaId header{PFAreaId::GroupKind, static_cast<uint16_t>(m_keptGroup), true};
    resumeSection = m_structure.getSection(header, 0);
    // The flags of a next page already registered carry over.
    uint16_t lastPageKnown = 0;
    uint16_t resetAfter = 0;
    int32_t runTotal = 0;
    bool hadNext = false;
    // A record registered when the page filled up starts behind the sections that now move, so it
    // is removed and replaced by one that starts earlier. What is known about its page is kept for
    // the replacement.
    if (PFPageStartInfo* registered = registeredNext(state)) {
        lastPageKnown = registered->lastPageKnown;
        resetAfter = registered->resetPageNumberAfter;
        runTotal = registered->runTotalPages;
        hadNext = true;
        m_formatter->removePageStart(registered, *m_formatter->getFormatInfo());
    }
    if (keptGroupStartIndex >= page.getSectionCount())
        return 0;
    const PFFormattedSection* firstMoved = page.getSection(keptGroupStartIndex);
    // The state saved when the first moved section was placed tells where the next page starts.
    // Without one, the page's own record position and the current indent are used.
    const PFPageStartInfo* from = firstMoved->getStartState();
    PFRecordPosition position = from ? from->recordPosition : state.recordPosition;
    PFPrintTimeState* printTime = from ? from->getPrintTimeState() : nullptr;
    const int32_t indent = from ? from->hierarchicalIndent : m_hierarchicalIndent;
    PFHeldStartInfo next(PFPageStartInfo::createNext(state, resumeSection, 0, &position, printTime, indent));
    if (!next.get())
        return ReportError(PlacementFailed, ReportError(Status::MemoryFull));
    // Everything needed from `from` must be read before removeSectionsFrom below, because the
    // state is reached through a section which that call takes off the page.
    if (from)
        if (const uint32_t status = next->copyIncrementalStates(from))
            return ReportError(PlacementFailed, status);
    // The section that would restart the numbering leaves with the group. Its pointer is dropped
    // here, since the page deletes the sections it gives up and the numbering must not restart
    // after this page.
    if (m_resetPending)
        for (int32_t i = keptGroupStartIndex; i < page.getSectionCount(); ++i)
            if (page.getSection(i) == m_resetPending)
                m_resetPending = nullptr;
    page.removeSectionsFrom(keptGroupStartIndex);
    page.isFull = 1;
    if (hadNext) {
        next->lastPageKnown = lastPageKnown;
        next->resetPageNumberAfter = resetAfter;
        next->runTotalPages = runTotal;
    }
    m_keptGroup = -1;
    return registerNext(next.get(), &state, page, true);
}

// Gives the context's present values to the sections placed since the last flush. It walks back
// from the end and stops at the first section already final: with sections 0 to 3 final and 4 to 6
// new, it fills 6, 5 and 4. Without a snapshot the sections are still marked final.
void PFPageLoopFormatter::flushPendingValues(PFFormattedPage& page)
{
    PFFormattedSection* last = page.getLastSection();
    if (!last || last->valuesFinal)
        return;
    PFValueSnapshot* snapshot = m_dataContext->takeValueSnapshot();
    for (int32_t i = page.getSectionCount() - 1; i >= 0; --i) {
        PFFormattedSection& placed = *page.getSection(i);
        if (placed.valuesFinal)
            break;
        if (snapshot)
            m_dataContext->giveValueSnapshot(snapshot, placed);
        placed.valuesFinal = 1;
    }
    if (snapshot)
        m_dataContext->releaseValueSnapshot(snapshot);
}

uint32_t PFPageLoopFormatter::moveToNextRecord(PFFormattedPage& page)
{
    // The waiting sections belong to the record the context is on now; after the move they would
    // be given the values of the next record.
    flushPendingValues(page);
    return m_dataContext->moveToNextRecord(true);
}

// Repeats the headers of the groups still open where the page resumes. With 4 groups and a resume
// at section 1 of group 2's header, groups 0 and 1 are repeated whole and group 2 only up to its
// section 0. A resume in details repeats all four, and one in group 2's footer only groups 0 and
// 1. Groups not set to repeat are left out.
uint32_t PFPageLoopFormatter::repeatGroupHeaders(PFPageStartInfo& state, RDSection*& resumeSection,
    PFFormattedPage& page)
{
    m_dataContext->setRepeatingHeaders(true);
    const int32_t groupCount = m_structure.getGroupCount();
    int32_t levels = groupCount;
    int32_t ownGroup = -1;
    int32_t ownSections = 0;
    if (resumeSection && PFAreaId::of(*resumeSection).kind == PFAreaId::GroupKind) {
        const PFAreaId area = PFAreaId::of(*resumeSection);
        levels = area.group;
        if (area.header) {
            for (int32_t k = 0; k < m_structure.getSectionCount(area); ++k)
                if (m_structure.getSection(area, k) == resumeSection)
                    ownSections = k;
            if (ownSections > 0)
                ownGroup = area.group;
        }
    }
    const int32_t firstIndex = page.getSectionCount();
    // A failure ends the loop through this variable instead of returning, so the repeating mode is
    // switched off below in that case too.
    uint32_t status = 0;
    for (int32_t group = 0; group < groupCount && !page.isFull && status == 0; ++group) {
        if (group >= levels && group != ownGroup)
            continue;
        if (!m_structure.repeatsGroupHeader(static_cast<uint16_t>(group)))
            continue;
        // The repeated headers start from their first section, so they get an empty resume section
        // and the caller's own is left for the body.
        RDSection* none = nullptr;
        const uint16_t limit = group == ownGroup ? static_cast<uint16_t>(ownSections) : uint16_t{0xFFFF};
        status = formatSectionInstance(state, none,
            PFAreaId{PFAreaId::GroupKind, static_cast<uint16_t>(group), true}, page, true, limit);
    }
    if (status == 0 && page.isFull && !m_stoppedReport) {
        // Headers alone on the page help nobody: the body gets the room.
        int32_t from = firstIndex;
        while (from < page.getSectionCount() && !page.getSection(from)->repeatedHeader)
            ++from;
        page.removeSectionsFrom(from);
        page.isFull = 0;
    }
    m_dataContext->setRepeatingHeaders(false);
    return status ? ReportError(PlacementFailed, status) : 0;
}

uint32_t PFPageLoopFormatter::formatGroupHeaders(PFPageStartInfo& state, RDSection*& resumeSection,
    PFFormattedPage& page, int32_t& keptGroupStartIndex)
{
    if (page.isFull)
        return 0;
    uint16_t startLevel = 0;
    bool resuming = false;
    if (resumeSection) {
        const PFAreaId area = PFAreaId::of(*resumeSection);
        // A resume in details or in a footer means that this record's headers were placed on an
        // earlier page.
        if (!area.header || !(area.kind == PFAreaId::GroupKind || area.kind == PFAreaId::ReportKind))
            return 0;
        startLevel = static_cast<uint16_t>(area.groupNumber());
        resuming = true;
    } else if (!m_dataContext->opensGroups(startLevel)) {
        return 0;
    }
    m_dataContext->setHeaderPass(true);
    const int32_t groupCount = m_structure.getGroupCount();
    int32_t lastStarted = -1;
    for (int32_t level = startLevel; level <= groupCount; ++level) {
        const PFAreaId area = PFAreaId::forLevel(static_cast<uint16_t>(level), true);
        if (area.kind == PFAreaId::GroupKind) {
            // Levels run from the outermost inwards, so the outermost kept group wins and inner
            // ones do not replace it. A group that starts a page without any body is not kept,
            // because moving it would gain no room. The index is taken before the header is
            // placed, so the header moves with its group.
            if (m_keptGroup < 0 && m_structure.keepsGroupTogether(area.group) && hasBody(page)) {
                m_keptGroup = area.group;
                keptGroupStartIndex = page.getSectionCount();
            }
            // A resumed header adds no indent, because the start record already carries it.
            // Otherwise hierarchy level 2 with an indent of 300 adds 600, which formatGroupFooters
            // takes off again.
            if (!resuming)
                if (const int32_t indent = m_structure.getGroupIndent(area.group); indent > 0)
                    m_hierarchicalIndent += m_dataContext->getHierarchyLevel() * indent;
            lastStarted = area.group;
        }
        if (const uint32_t status = formatSectionInstance(state, resumeSection, area, page, false, 0xFFFF))
            return ReportError(GroupHeadersFailed, status);
        resuming = false;
        if (page.isFull || m_currentBreakState)
            break;
    }
    // A kept group stays kept only while its sections end the page.
    if (m_keptGroup >= 0 && lastStarted >= m_keptGroup) {
        const PFFormattedSection* last = page.getLastSection();
        const bool belongs = last
            && (last->isDetailsArea() || (last->isGroupArea() && last->getGroupNumber() >= m_keptGroup));
        if (!belongs)
            m_keptGroup = -1;
    }
    return 0;
}

uint32_t PFPageLoopFormatter::formatDetails(PFPageStartInfo& state, RDSection*& resumeSection, PFFormattedPage& page)
{
    if (page.isFull)
        return 0;
    const bool resuming = resumeSection != nullptr;
    // A resume in a group or report area leaves details out of this turn.
    if (resuming && PFAreaId::of(*resumeSection).kind != PFAreaId::DetailKind)
        return 0;
    const int32_t repeat = std::max(m_structure.getDetailRepeatCount(), 1);
    // Counts the copies of one record from 1. A resumed page goes on with the copy its start
    // record names, or with the first if none was saved.
    int32_t index = resuming ? std::max(state.detailRepeatIndex, 1) : 1;
    for (; index <= repeat && !page.isFull; ++index) {
        // A section going on in the next column comes before any other.
        if (m_currentBreakState && !resumeSection)
            break;
        const uint32_t status = formatSectionInstance(state, resumeSection,
            PFAreaId{PFAreaId::DetailKind, 0, true}, page, false, 0xFFFF);
        // Both flags change before the status is checked. From here on the context is past the
        // headers and past the first record of the page.
        m_dataContext->setHeaderPass(false);
        m_dataContext->setFirstRecordOfPage(false);
        if (status)
            return ReportError(DetailsFailed, status);
        if (page.isFull || m_currentBreakState)
            break;
    }
    // The next page must know which copy to go on with. With 3 copies and a page that fills during
    // the second, the loop stops at 2 and the next record gets 2. For a single copy there is
    // nothing to save.
    if (page.isFull && repeat >= 2)
        if (PFPageStartInfo* next = registeredNext(state))
            next->detailRepeatIndex = std::min(index, repeat);
    return 0;
}

// Places the footers of the closing groups from the innermost out. With 3 groups and an end level
// of 1, levels 3, 2 and 1 are placed; level 0, the report footer, follows only when the end level
// is 0. lastFooterGroup is left at the outermost group tried, which formatPageOnce uses to judge a
// kept group.
uint32_t PFPageLoopFormatter::formatGroupFooters(PFPageStartInfo& state, RDSection*& resumeSection,
    PFFormattedPage& page, int32_t& lastFooterGroup, bool& footerCompleted)
{
    footerCompleted = false;
    // A section goes on in the next column first.
    if (page.isFull || (m_currentBreakState && !resumeSection))
        return 0;
    const int32_t groupCount = m_structure.getGroupCount();
    uint16_t endLevel = 0;
    int32_t startLevel = groupCount;
    if (resumeSection) {
        const PFAreaId area = PFAreaId::of(*resumeSection);
        if (area.header || !(area.kind == PFAreaId::GroupKind || area.kind == PFAreaId::ReportKind))
            return 0;
        startLevel = area.groupNumber();
        // When the context closes no group, only the footer that was interrupted is finished.
        if (!m_dataContext->closesGroups(endLevel))
            endLevel = static_cast<uint16_t>(startLevel);
    } else if (!m_dataContext->closesGroups(endLevel)) {
        return 0;
    }
    m_dataContext->setHeaderPass(true);
    for (int32_t level = startLevel; level >= endLevel && level >= 0; --level) {
        const PFAreaId area = PFAreaId::forLevel(static_cast<uint16_t>(level), false);
        if (const uint32_t status = formatSectionInstance(state, resumeSection, area, page, false, 0xFFFF))
            return ReportError(GroupFootersFailed, status);
        if (area.kind == PFAreaId::GroupKind) {
            lastFooterGroup = area.group;
            footerCompleted = m_areaCompleted != 0;
            if (const int32_t indent = m_structure.getGroupIndent(area.group); indent > 0)
                m_hierarchicalIndent = std::max(m_hierarchicalIndent - m_dataContext->getHierarchyLevel() * indent, 0);
        }
        if (page.isFull || m_currentBreakState)
            break;
        // Reached only if the report footer left room on the page and no column break is open, so
        // nothing more is to come and the page is the last one.
        if (level == 0) {
            m_reportFinished = 1;
            if (!m_cancelled) {
                page.isLastPage = 1;
                state.lastPageKnown = 1;
            }
        }
    }
    return 0;
}

uint32_t PFPageLoopFormatter::placePageHeader(PFFormattedPage& page, PFPageStartInfo& state)
{
    // Set before the early returns, so a page without header sections also counts as done and is
    // not tried again.
    m_pageHeaderPlaced = 1;
    if (!m_structure.hasPageAreaPair())
        return 0;
    const PFAreaId area{PFAreaId::PageKind, 0, true};
    const int32_t count = m_structure.getSectionCount(area);
    RDSection* first = count > 0 ? m_structure.getSection(area, 0) : nullptr;
    if (!first)
        return 0;
    // The area's options are asked for through its first section, so that section is evaluated
    // first. The loop then skips the evaluation for index 0.
    if (const uint32_t status = m_dataContext->evaluateSection(first))
        return ReportError(PageHeaderFailed, status);
    PFHeldOptions areaOptions;
    if (const uint32_t status = m_dataContext->getEffectiveAreaOptions(first, areaOptions.out()))
        return ReportError(PageHeaderFailed, status);
    if (!areaOptions.get())
        return ReportError(PageHeaderFailed, ReportError(Status::NotSupported));
    m_dataContext->setHeaderPass(true);
    const int32_t firstHeaderIndex = page.getSectionCount();
    for (int32_t i = 0; i < count && !page.isFull; ++i) {
        RDSection* section = m_structure.getSection(area, i);
        if (!section)
            break;
        if (i > 0)
            if (const uint32_t status = m_dataContext->evaluateSection(section))
                return ReportError(PageHeaderFailed, status);
        const PFSectionInstance instance(section, false, PFGroupContext{});
        const PFCurrentSectionInstance current(m_currentInstance, instance);
        if (m_events && !m_events->suppressesSectionEvents() &&
            m_events->formatSection(*section, state.pageNumber, *m_dataContext))
            m_formatter->getFormatInfo()->getReportFormatInfo().reset();
        // Asked for after the formatSection event, so that what a handler changes there can count
        // for this section.
        PFHeldOptions options;
        if (const uint32_t status = m_dataContext->getEffectiveOptions(section, options.out()))
            return ReportError(PageHeaderFailed, status);
        if (!options.get())
            return ReportError(PageHeaderFailed, ReportError(Status::NotSupported));
        if (!(areaOptions->visible && options->visible)) {
            markAreaPrinted(page, area);
            continue;
        }
        SIZE available{0, 0};
        {
            // A throwaway section that carries the options only to let getSpaceLeft measure with
            // them. It is never placed, and it lets go of the options before it is destroyed.
            PFFormattedSection probe(section, 0);
            probe.setSectionOptions(options.get());
            available = page.getSpaceLeft(probe, 1);
            probe.setSectionOptions(nullptr);
        }
        if (m_dataContext->checkCancel())
            m_cancelled = 1;
        if (m_cancelled || available.cy <= 0) {
            page.isFull = 1;
            break;
        }
        PFFormattedSection* formatted = nullptr;
        if (const uint32_t status = m_layout.formatSection(section, formatted, m_dataContext.get(), nullptr, nullptr,
                available, options.get(), m_countMode != 0, true, 0, 0)) {
            // The new section has no use taken yet, so taking one and releasing it is what deletes
            // it.
            if (formatted) {
                formatted->addRef();
                formatted->release();
            }
            return ReportError(PageHeaderFailed, status);
        }
        // A stop still lets the section at hand be placed, but ends the page; with m_stoppedReport
        // set, registerNext no longer registers a next page.
        if (m_layout.isStopped()) {
            page.isFull = 1;
            m_stoppedReport = 1;
        }
        if (!formatted) {
            page.isFull = 1;
            break;
        }
        formatted->setSectionOptions(options.get());
        formatted->valuesFinal = 1;
        // Read before placeSection, which deletes a section the page does not take. After that
        // call `formatted` must not be used; the code below goes through the page instead.
        const bool continues = formatted->continuesOnNextPage != 0;
        uint16_t discard = 0;
        if (const uint32_t status = m_formatter->placeSection(page, formatted, discard))
            return ReportError(PageHeaderFailed, status);
        if (continues)
            page.isFull = 1;
        // Only a section that was placed and is complete can restart the numbering, and the first
        // one found is kept. The restart itself waits until registerNext has the next page's
        // record.
        if (!discard && !continues && !m_resetPending
            && (options->resetPageNumberAfter || areaOptions->resetPageNumberAfter))
            m_resetPending = page.getLastSection();
    }
    // 3. A header that filled the page: the body begins on the next page.
    if (!page.isFull || page.getSectionCount() == 0)
        return 0;
    if (m_stoppedReport)
        return 0;
    m_pageHeaderOverflowed = 1;
    RDSection* body = nullptr;
    // The body starts with the first header section of the outermost group that has one, or with
    // details when no group does. Without records it starts with the report footer.
    for (int32_t level = 1; level <= m_structure.getGroupCount() && !body; ++level)
        body = m_structure.getSection(PFAreaId::forLevel(static_cast<uint16_t>(level), true), 0);
    if (!body)
        body = m_structure.getSection(PFAreaId{PFAreaId::DetailKind, 0, true}, 0);
    if (m_dataContext->isEndOfData())
        body = m_structure.getSection(PFAreaId{PFAreaId::ReportKind, 0, false}, 0);
    // The page this one started from already began with the body after a
    // header that filled its page: no page would ever hold the body.
    if (state.pageNumber > 1 && state.resumeSection == body && state.resumeOffset == 0
        && !hasBody(page))
        return ReportError(PageHeaderFailed, ReportError(NothingFitted));
    PFRecordPosition position;
    // The body begins at the record the context stands on.
    m_dataContext->getRecordPosition(position);
    PFHeldStartInfo next(
        PFPageStartInfo::createNext(state, body, 0, &position, m_printTimeState, m_hierarchicalIndent));
    if (!next.get())
        return ReportError(PageHeaderFailed, ReportError(Status::MemoryFull));
    if (!page.isLastPage)
        if (const uint32_t status = registerNext(next.get(), &state, page, true))
            return ReportError(PageHeaderFailed, status);
    // Sections placed after the header (none while it fills the page) go.
    int32_t afterHeader = firstHeaderIndex;
    while (afterHeader < page.getSectionCount() && page.getSection(afterHeader)->isPageArea())
        ++afterHeader;
    page.removeSectionsFrom(afterHeader);
    page.isFull = 1;
    return 0;
}

// Puts the context back to the running totals of the last section that has them in its snapshot,
// searching from the end of the page. When no section has any, the context keeps its own.
void PFPageLoopFormatter::showLastRunningTotals(const PFFormattedPage& page)
{
    if (!m_dataContext->getRunningTotals())
        return;
    for (int32_t i = page.getSectionCount() - 1; i >= 0; --i) {
        const PFValueSnapshot* snapshot = page.getSection(i)->getValueSnapshot();
        if (snapshot && snapshot->runningTotals) {
            m_dataContext->setRunningTotals(*snapshot->runningTotals);
            return;
        }
    }
}

// Lays the footer out last, because it depends on the finished body and on the next page's start
// record: shared variables are brought to where the next page begins, running totals back to this
// page's last record. In return it can change the next record's displayed number and print-time
// state.
uint32_t PFPageLoopFormatter::formatPageFooter(PFFormattedPage& page, PFPageStartInfo& state)
{
    if (m_cancelled || !m_structure.hasPageAreaPair())
        return 0;
    const PFAreaId area{PFAreaId::PageKind, 0, false};
    const int32_t count = m_structure.getSectionCount(area);
    RDSection* first = count > 0 ? m_structure.getSection(area, 0) : nullptr;
    if (!first)
        return 0;
    // 1.-2. The last body section that ends on this page is evaluated
    // again over the shared variables as the next page starts them.
    PFPageStartInfo* next = page.isLastPage ? nullptr : registeredNext(state);
    FLFormulaState* shared = next ? next->getPrintTimeFormulaState() : m_dataContext->getPrintTimeFormulaState();
    PFFormattedSection* ending = nullptr;
    for (int32_t i = page.getSectionCount() - 1; i >= 0 && !ending; --i)
        if (!page.getSection(i)->continuesOnNextPage)
            ending = page.getSection(i);
    if (ending && !(ending->isPageArea() && !ending->isFooter()) && !ending->notPrinted) {
        // The section is refreshed through a context of its own, so that m_dataContext keeps its
        // position and formula state for the footer.
        std::unique_ptr<PFFormattingDataContext> fresh;
        if (const uint32_t status = m_source.createDataContext(fresh))
            return status;
        if (fresh) {
            fresh->setAlternateContent(m_formatter->isAlternateContent());
            if (shared)
                fresh->restoreFormulaState(shared);
            if (const uint32_t status = fresh->refreshSectionValues(*ending))
                return status;
        }
    }
    // 3. A next page that resumes inside an area: the shared variables
    // saved for the sections before its resumed one come back.
    if (next && next->resumeSection) {
        const PFAreaId resumed = PFAreaId::of(*next->resumeSection);
        const bool midArea = next->resumeOffset > 0 || m_structure.getSection(resumed, 0) != next->resumeSection;
        if (midArea) {
            // Each earlier section is evaluated and then overlaid with the state saved for it, so
            // the footer sees the variables as they stood just before the resumed section.
            for (int32_t i = 0; i < m_structure.getSectionCount(resumed); ++i) {
                RDSection* section = m_structure.getSection(resumed, i);
                if (section == next->resumeSection)
                    break;
                if (const uint32_t status = m_dataContext->evaluateSection(section))
                    return status;
                if (FLFormulaState* saved = next->findIncrementalState(section))
                    m_dataContext->restoreFormulaState(saved);
            }
        }
    }
    // The context has read on to the record the next page starts with; the
    // footer's running totals are those of the page's last record.
    showLastRunningTotals(page);
    // 4. The footer's sections below the body.
    if (const uint32_t status = m_dataContext->evaluateSection(first))
        return status;
    PFHeldOptions areaOptions;
    if (const uint32_t status = m_dataContext->getEffectiveAreaOptions(first, areaOptions.out()))
        return status;
    if (!areaOptions.get())
        return ReportError(Status::NotSupported);
    m_dataContext->setHeaderPass(true);
    // Unlike the page header, this loop does not stop when the page is full: a full body is the
    // normal case, and createPage has kept the footer's room out of the body's height.
    for (int32_t i = 0; i < count; ++i) {
        RDSection* section = m_structure.getSection(area, i);
        if (!section)
            break;
        if (i > 0)
            if (const uint32_t status = m_dataContext->evaluateSection(section))
                return status;
        const PFSectionInstance instance(section, false, PFGroupContext{});
        const PFCurrentSectionInstance current(m_currentInstance, instance);
        if (m_events && !m_events->suppressesSectionEvents() &&
            m_events->formatSection(*section, state.pageNumber, *m_dataContext))
            m_formatter->getFormatInfo()->getReportFormatInfo().reset();
        PFHeldOptions options;
        if (const uint32_t status = m_dataContext->getEffectiveOptions(section, options.out()))
            return status;
        if (!options.get())
            return ReportError(Status::NotSupported);
        if (!(areaOptions->visible && options->visible)) {
            markAreaPrinted(page, area);
            continue;
        }
        if (m_dataContext->checkCancel())
            m_cancelled = 1;
        if (m_cancelled)
            break;
        // The room offered is the section's own height across the page width. It is not measured
        // from what the body left.
        SIZE available{page.width, section->getHeight()};
        PFFormattedSection* formatted = nullptr;
        if (const uint32_t status = m_layout.formatSection(section, formatted, m_dataContext.get(), nullptr, nullptr,
                available, options.get(), m_countMode != 0, true, 0, 0)) {
            if (formatted) {
                formatted->addRef();
                formatted->release();
            }
            return status;
        }
        if (m_layout.isStopped()) {
            page.isFull = 1;
            m_stoppedReport = 1;
        }
        if (!formatted)
            continue;
        formatted->setSectionOptions(options.get());
        formatted->valuesFinal = 1;
        const bool continues = formatted->continuesOnNextPage != 0;
        uint16_t discard = 0;
        if (const uint32_t status = m_formatter->placeSection(page, formatted, discard))
            return status;
        // The next record is already registered when the footer is laid out, so the restart is
        // written straight into both records instead of waiting in m_resetPending. On the last
        // page there is no next record to change.
        if (!discard && !continues && (options->resetPageNumberAfter || areaOptions->resetPageNumberAfter)) {
            state.resetPageNumberAfter = 1;
            if (next)
                next->displayedPageNumber = 1;
        }
    }
    // 5. The next page starts with the shared variables the footer left.
    if (next && m_structure.pageFooterNeedsSharedState()) {
        // A new state is made instead of changing the old one, because print-time states are
        // reference-counted and others may hold it. Only the formula state comes from the footer;
        // the running totals are copied from the old state so that the next page does not lose
        // them.
        PFPrintTimeState* carried = PFPrintTimeState::create();
        if (!carried)
            return ReportError(Status::MemoryFull);
        PFHeldPrintTimeState held;
        held.reset(carried);
        carried->setFormulaState(m_dataContext->getPrintTimeFormulaState());
        if (PFPrintTimeState* old = next->getPrintTimeState())
            if (DSRunningTotalSummaryUnion* totals = old->getRunningTotals())
                if (const uint32_t status = carried->setRunningTotals(*totals))
                    return status;
        next->setPrintTimeState(carried);
        if (const uint32_t status = next->copyIncrementalStates(nullptr))
            return status;
    }
    return 0;
}
