#pragma once
// The page formatter of an in-place subreport: the subreport's one page is
// the space its object offers on the main page. It keeps the page it
// formats and the state at which the subreport continues instead of
// caching pages and registering states in the format info; the subreport
// object takes both afterwards.
//
//     PFSubRptPageFormatter formatter(instance, &data, key, context, info, port, &loop, true);
//     uint32_t status = formatter.formatSubreportObject(nullptr, false, SIZE{5760, 2880}, false, false);
//     PFFormattedPage* page = formatter.getFinishedPage();    // the sub-page
//     PFPageStartInfo* next = formatter.getBreakState();      // none: it ended
#include "formatting/formatter/PFPageFormatter.h"

class PFSubreportDataSource;

class PFSubRptPageFormatter : public PFPageFormatter {
public:
    // 29813: the change check or the reading of the records failed.
    static constexpr uint32_t SubreportDataFailed = 29813;

    // No margins; none of the pointers is owned. `canBreak` 0: no section
    // counts as being at the top of the page (details in fixed cells
    // excepted).
    PFSubRptPageFormatter(PFInstanceDataSource* dataSource, PFSubreportDataSource* subreportData,
        CSObject* contextKey, void* documentContext, PFReportInstanceFormatInfo* formatInfo, CSPort* port,
        PFPageLoop* loop, bool canBreak);
    // Releases the finished page and the break state.
    ~PFSubRptPageFormatter() override;

    // Formats the subreport's page into `spaceSize` from `startState` (none:
    // a new page-1 state shown as page 1). With `requireCompleteData` and
    // the data not complete, nothing is formatted and the data source is
    // invalidated. A status; formatPage's failures as it reports them.
    [[nodiscard]] uint32_t formatSubreportObject(PFPageStartInfo* startState, bool requireCompleteData,
        SIZE spaceSize, bool countMode, bool keepRefreshPages);

    PFFormattedPage* getFinishedPage() const { return m_finishedPage; }
    PFPageStartInfo* getBreakState() const { return m_breakState; }
    // The subreport's run total is known: "Page N of M" uses the state's.
    void setRunTotalKnown(bool known) { m_runTotalKnown = known ? 1 : 0; }

    // ---- the page formatter's operations ----
    [[nodiscard]] uint32_t registerNextPageStart(PFPageStartInfo* next, PFPageStartInfo* previous,
        PFFormattedPage* page, bool forceBreak) override;
    [[nodiscard]] uint32_t finishPage(PFFormattedPage* page, bool countMode) override;
    bool isAtTopOfPage(const PFFormattedPage& page, const PFFormattedSection& section) const override;
    [[nodiscard]] uint32_t findPageStart(uint32_t pageNumber, PFReportInstanceFormatInfo& formatInfo,
        PFPageStartInfo*& state) override;
    void removePageStart(PFPageStartInfo* state, PFReportInstanceFormatInfo& formatInfo) override;
    void setPageNumberValues(int32_t displayed, const PFPageStartInfo& state) override;

private:
    void setBreakState(PFPageStartInfo* state);

    PFSubreportDataSource* m_subreportData;
    PFPageStartInfo* m_breakState = nullptr;
    PFFormattedPage* m_finishedPage = nullptr;
    uint16_t m_canBreak;
    uint16_t m_runTotalKnown = 0;
};
