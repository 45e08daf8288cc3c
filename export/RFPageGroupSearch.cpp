// The page routers' searches by record: the page a group begins on,
// decided from the page-start records, and the record-by-record search
// with the report's search formula.
#include "data/totals/DSGroupPath.h"
#include "export/RFPageRouter.h"
#include "export/RFRoutedDataSource.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFPageStartInfoManager.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/state/PFReportStructure.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"


namespace {

// A page-start record that names no record.
constexpr uint32_t NoRecord = 0xFFFFFFFF;

// Whether a state decides for the group, and the page it decides for.
bool decidesPage(const PFPageStartInfo& state, uint32_t firstRecord, uint16_t groupLevel, bool headerFlag,
    uint32_t& decided)
{
    // Only the record the page starts on and the section it resumes take part in the decision. A
    // return of false means that a later page has to be looked at.
    const uint32_t current = state.recordPosition.currentMark;
    const uint32_t page = state.pageNumber;
    // Page numbers count from 1, so page 1 has no page before it and stands for itself.
    const uint32_t before = page > 1 ? page - 1 : 1;
    decided = page;
    // With the flag, a page that starts on the very record settles it without a look at the
    // resumed section: for first record 120 and page 7 starting at 120, the answer is 6.
    if (headerFlag && current == firstRecord) {
        decided = before;
        return true;
    }
    // NoRecord is the largest 32-bit value and would pass the comparison with any first record, so
    // it is ruled out first.
    if (current != NoRecord && current >= firstRecord) {
        // A page starting past the first record means the group began earlier. With first record
        // 120, page 6 at 100 and page 7 at 130, page 7 decides for page 6. This relies on the
        // states being tried in rising page order, so that the first one past the record is the
        // nearest.
        if (current != firstRecord) {
            decided = before;
            return true;
        }
        // The page starts exactly on the group's first record. Headers shown before that record
        // may already have used up the previous page, so the section the page resumes with has to
        // settle it.
        const bool resumed = state.resumeSection != nullptr;
        const PFAreaId area = resumed ? PFAreaId::of(*state.resumeSection) : PFAreaId{};
        const bool groupHeader = resumed && area.kind == PFAreaId::GroupKind && area.header;
        // Area groups count from 0 and group levels from 1, so area group 1 is level 2. Level 0
        // stands for anything but a group header.
        const uint32_t level = groupHeader ? area.group + 1u : 0u;
        // An outer group's header or the report header comes before this group's own header, which
        // is therefore still to come. A later page decides, unless this is the last one.
        if ((groupHeader && level < groupLevel) || (resumed && area.kind == PFAreaId::ReportKind && area.header))
            return state.lastPageKnown != 0;
        // Resuming at the start of the group's own header puts the group on this page. A nonzero
        // offset means that part of the header is already on the page before, and a deeper header
        // or another section means that all of it is.
        decided = groupHeader && level == groupLevel && state.resumeOffset == 0 ? page : before;
        return true;
    }
    // No state has reached the record yet. Only the last page decides here, and it decides for
    // itself.
    return state.lastPageKnown != 0;
}

// The last record a page's last section shows, from 0; NoRecord when it
// shows none.
uint32_t lastRecordOf(const PFFormattedPage& page)
{
    const PFFormattedSection* last = page.getLastSection();
    // Sections number their records from 1 and use 0 for none, while the searches count from 0:
    // record number 121 becomes 120.
    if (!last || last->getRecordNumber() == 0)
        return NoRecord;
    return last->getRecordNumber() - 1;
}

} // namespace

uint32_t RFPageRouter::findGroupByPath(const DSGroupPath& groupPath, CSPort* port, uint32_t* pageNumber,
    uint16_t* done, uint16_t* cancelledOut, uint32_t maxPages, const bool* stopFlag)
{
    if (!pageNumber || !done || !dataSource)
        return ReportError(Status::NotSupported);
    uint32_t first = 0;
    uint16_t level = 0;
    if (!dataSource->findGroup(groupPath, first, level)) {
        *done = 1;
        return 0;
    }
    // The group's record is turned into one counted from the data source's offset: 500 with an
    // offset of 120 becomes 380. A record below the offset becomes 0, as the unsigned subtraction
    // would wrap.
    const uint32_t offset = dataSource->getGroupRecordOffset();
    return findGroupPage(first < offset ? 0 : first - offset, level, port, pageNumber, done, cancelledOut, maxPages,
        stopFlag, 0);
}

uint32_t RFPageRouter::findGroupPage(uint32_t firstRecord, uint16_t groupLevel, CSPort* port, uint32_t* pageNumber,
    uint16_t* done, uint16_t* cancelledOut, uint32_t maxPages, const bool* stopFlag, uint16_t headerFlag)
{
    if (!pageNumber || !done)
        return ReportError(Status::NotSupported);
    *done = 0;
    if (cancelledOut)
        *cancelledOut = 0;
    PFReportInstanceFormatInfo* info = nullptr;
    if (findOrCreateFormatInfo(info) || !info || !info->getPageStarts())
        return ReportError(Status::MemoryFull);
    // The flag stays set on the router after the search, so later page requests use it too until
    // it is set otherwise.
    acceptProvisionalTotals = 1;
    PFPageStartInfoManager& states = *info->getPageStarts();
    bool decided = false;
    uint32_t decidedPage = 0;
    // The recorded states can answer without any formatting. With a page number of 2 or more they
    // are not consulted, and the search formats on from the last state.
    if (*pageNumber < 2) {
        for (int32_t i = 0; i < states.getCount() && !decided; ++i)
            if (const PFPageStartInfo* state = states.getAt(i))
                decided = decidesPage(*state, firstRecord, groupLevel, headerFlag != 0, decidedPage);
    }
    uint32_t status = 0;
    bool cancelled = false;
    const SIZE size = pageSize();
    if (!decided) {
        if ((status = createFormatter(info, port)))
            return status;
        // Formatting goes on from the last page start on record, so pages already passed are not
        // formatted again.
        PFPageStartInfo* state = info->getLastPageStartInfo();
        uint32_t formatted = 0;
        while (state && !decided) {
            // No page follows this one, so it is the answer as it stands. As `decided` remains
            // false, the check of the next page below is skipped.
            if (state->lastPageKnown) {
                *pageNumber = state->pageNumber;
                *done = 1;
                break;
            }
            if (dataSource->isCancelled()) {
                cancelled = true;
                break;
            }
            // Stopping here leaves `done` at 0 and the page number as given. With maxPages 3, the
            // loop ends before a fourth page is formatted; 0 sets no limit.
            if ((stopFlag && *stopFlag) || (maxPages != 0 && formatted >= maxPages))
                break;
            PFPageStartInfo* next = nullptr;
            // Formats the page that `state` describes and yields the start of the one after it,
            // which is what the decision needs.
            if ((status = formatter->formatNextPage(*state, size, next)))
                break;
            ++formatted;
            if (!next) {
                // The page formatted was the last one.
                *pageNumber = state->pageNumber;
                *done = 1;
                break;
            }
            decided = decidesPage(*next, firstRecord, groupLevel, headerFlag != 0, decidedPage);
            state = next;
        }
    }
    if (decided && status == 0) {
        uint32_t page = decidedPage;
        *done = 1;
        // The group may start on the next page after all when the decided
        // page ends before its first record.
        PFPageStartInfo* next = nullptr;
        // This matters only if the next page starts exactly on the first record: page 6 was
        // decided and page 7 starts at 120. If page 6 ends with record 119, the answer becomes 7;
        // if its last section already shows record 120, it stays 6.
        if (info->findPageStartInfo(page + 1, next) == 0 && next && next->pageNumber == page + 1
            && next->recordPosition.currentMark == firstRecord) {
            PFFormattedPage* shown = nullptr;
            // The start records do not tell what a page shows at its end, so the page itself is
            // needed. There is no formatter yet when the recorded states alone decided.
            if (info->lookupPage(page, shown) != 0 || !shown) {
                if (!formatter)
                    status = createFormatter(info, port);
                uint32_t number = page;
                if (status == 0)
                    status = formatter->formatToPage(number, size);
                if (status == 0)
                    (void)info->lookupPage(page, shown);
            }
            const uint32_t last = shown ? lastRecordOf(*shown) : NoRecord;
            if (shown && (last == NoRecord || last < firstRecord))
                ++page;
        }
        *pageNumber = page;
    }
    deleteFormatter();
    // A cancel during formatting is reported through the flag like one seen between pages, and the
    // status becomes 0.
    if (status == Status::UserCancelled) {
        cancelled = true;
        status = 0;
    }
    if (cancelled && cancelledOut)
        *cancelledOut = 1;
    return status;
}

uint32_t RFPageRouter::searchRecords(uint32_t* pageNumber, CSPort* port, uint16_t sectionInstance, uint32_t endPage,
    uint16_t endSection, uint16_t forward, uint16_t* found, int32_t* instanceFound)
{
    if (!pageNumber || !found || !dataSource)
        return ReportError(Status::NotSupported);
    *found = 0;
    PFReportInstanceFormatInfo* info = nullptr;
    if (findOrCreateFormatInfo(info) || !info)
        return ReportError(Status::MemoryFull);
    acceptProvisionalTotals = 1;
    const SIZE size = pageSize();
    if (const uint32_t status = createFormatter(info, port))
        return status;
    // Prompting is off while the search runs, and the caller's setting is put back after the loop.
    const bool prompt = dataSource->getPromptOnCancel();
    dataSource->setPromptOnCancel(false);
    uint32_t page = *pageNumber == 0 ? 1 : *pageNumber;
    // The start page is formatted so that its state and the next one are
    // known.
    uint32_t status = formatter->formatToPage(page, size);
    bool firstPage = true;
    while (status == 0 && page >= 1 && !dataSource->isCancelled()) {
        if (forward && endPage != 0 && page > endPage)
            break;
        PFPageStartInfo* state = nullptr;
        PFPageStartInfo* next = nullptr;
        // The number is compared as well, so that the state of another page is not taken for this
        // one.
        if ((status = info->findPageStartInfo(page, state)) || !state || state->pageNumber != page)
            break;
        // A page's record range ends where the next page starts, so the following page is
        // formatted before this one is searched.
        if (!state->lastPageKnown) {
            uint32_t following = page + 1;
            if ((status = formatter->formatToPage(following, size)))
                break;
            (void)info->findPageStartInfo(page + 1, next);
            if (next && next->pageNumber != page + 1)
                next = nullptr;
        }
        // The page's records: from its state's record to the one before the
        // next page's, or to the last record saved.
        const uint32_t from = state->recordPosition.currentMark;
        const uint32_t saved = dataSource->getRecordsSaved();
        const uint32_t to = next ? next->recordPosition.currentMark : saved;
        bool hit = false;
        int32_t hitOrdinal = -1;
        // Testing `from < to` first keeps the unsigned difference from wrapping when the page has
        // no records of its own.
        for (uint32_t k = 0; from < to && k < to - from && !hit; ++k) {
            // With from 40 and to 55, going forward tests 40 up to 54 and going back tests 54 down
            // to 40.
            const uint32_t record = forward ? from + k : to - 1 - k;
            bool passes = false;
            if ((status = dataSource->testSearchFormula(record, passes)))
                break;
            if (!passes)
                continue;
            // formatToPage may change the number it is given, so it gets a copy and `page` keeps
            // its value for the lookup.
            uint32_t number = page;
            if ((status = formatter->formatToPage(number, size)))
                break;
            PFFormattedPage* shown = nullptr;
            if ((status = info->lookupPage(page, shown)) || !shown)
                break;
            int32_t ordinal = -1;
            // Sections count records from 1, hence the added 1. A record that passes the formula
            // but has no section on the page is no hit.
            if (!shown->findSectionForRecord(record + 1, true, false, ordinal))
                continue;
            // The given section instance limits the first page only; later pages are searched from
            // their own start, or from their end when going back.
            const int32_t start = firstPage ? sectionInstance : (forward ? 0 : 0xFFFF);
            const int32_t limit = forward ? (page == endPage ? endSection : 0xFFFF) : 0;
            // With start 4, going forward takes instance 4 or later and going back takes 4 or
            // earlier. A record outside the limits does not end the search.
            hit = forward ? ordinal >= start && ordinal <= limit : ordinal <= start && ordinal >= limit;
            hitOrdinal = ordinal;
        }
        if (hit) {
            *pageNumber = page;
            *found = 1;
            if (instanceFound)
                *instanceFound = hitOrdinal;
            break;
        }
        firstPage = false;
        // Going back ends at page 1, so the page number does not drop to 0. An error from the
        // record loop ends the search here too.
        if (status || (forward && state->lastPageKnown) || (!forward && page == 1))
            break;
        page = forward ? page + 1 : page - 1;
    }
    dataSource->setPromptOnCancel(prompt);
    deleteFormatter();
    return status;
}
