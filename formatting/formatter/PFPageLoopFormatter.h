#pragma once
// Fills one page of a report: rebuilds the data context at the page's
// start record, places the repeated group headers, walks the records
// placing group headers, details and group footers until the page is
// full or the data ends, keeps groups together, places the page header
// and footer and hands the page to the page formatter. Each area instance
// (one area for the current record) is placed section by section: shown
// or not, breaks before and after, kept together, printed at the bottom,
// suppressed when blank, padded to its minimum height, in fixed cells or
// flowing columns; each shown section is laid out by the section layout.
//
// Every walk is bounded: by the sections of an area, the levels of the
// report, the records of the data, and a guard on loop turns that move no
// record. A page header that leaves no room for the body twice in a row,
// and a section that gets no room at the top of an empty body, end with a
// status instead of pages without end.
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/state/PFReportStructure.h"
#include "formatting/state/PFSectionInstance.h"

#include <cstdint>
#include <memory>
#include <vector>

class PFDataContextSource;
class PFFormattedPage;
class PFFormattedSection;
class PFFormattingDataContext;
class PFPageStartInfo;
class PFPrintTimeState;
class PFReportEvents;
class PFSectionLayout;
class RDSection;
class RDSectionOptionsInstance;
struct PFSectionDataBinding;

class PFPageLoopFormatter : public PFPageLoop {
public:
    // Statuses of the page loop and of area placement; each wraps its cause.
    static constexpr uint32_t PlacementFailed = 29764;
    static constexpr uint32_t DataContextNotPositioned = 29765;
    static constexpr uint32_t PageHeaderFailed = 29768;
    static constexpr uint32_t PageFooterFailed = 29769;
    static constexpr uint32_t GroupHeadersFailed = 29771;
    static constexpr uint32_t GroupFootersFailed = 29772;
    static constexpr uint32_t DetailsFailed = 29773;
    static constexpr uint32_t PlaceholderFailed = 29774;
    static constexpr uint32_t NothingFitted = 29762;
    static constexpr uint32_t PageNumberFailed = 29894;
    static constexpr uint32_t TotalPageCountFailed = 29901;

    // None of the references is owned; `events` none: the headless host.
    PFPageLoopFormatter(const PFReportStructure& structure, PFSectionLayout& sectionLayout,
        PFDataContextSource& dataSource, PFReportEvents* events);
    ~PFPageLoopFormatter() override;
    PFPageLoopFormatter(const PFPageLoopFormatter&) = delete;
    PFPageLoopFormatter& operator=(const PFPageLoopFormatter&) = delete;

    [[nodiscard]] uint32_t formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode) override;

    // The data context of the page formatted last (tests look at it).
    PFFormattingDataContext* getDataContext() const { return m_dataContext.get(); }
    const PFSectionInstance* getCurrentSectionInstance() const override { return m_currentInstance; }

private:
    // ---- the page loop ----
    [[nodiscard]] uint32_t formatPageOnce(PFPageStartInfo& state);
    [[nodiscard]] uint32_t restoreDataContext(PFPageStartInfo& state);
    [[nodiscard]] uint32_t createPage(PFPageStartInfo& state, PFFormattedPage*& page);
    [[nodiscard]] uint32_t repeatGroupHeaders(PFPageStartInfo& state, RDSection*& resumeSection, PFFormattedPage& page);
    [[nodiscard]] uint32_t formatGroupHeaders(PFPageStartInfo& state, RDSection*& resumeSection, PFFormattedPage& page,
        int32_t& keptGroupStartIndex);
    [[nodiscard]] uint32_t formatDetails(PFPageStartInfo& state, RDSection*& resumeSection, PFFormattedPage& page);
    [[nodiscard]] uint32_t formatGroupFooters(PFPageStartInfo& state, RDSection*& resumeSection, PFFormattedPage& page,
        int32_t& lastFooterGroup, bool& footerCompleted);
    [[nodiscard]] uint32_t placePageHeader(PFFormattedPage& page, PFPageStartInfo& state);
    [[nodiscard]] uint32_t formatPageFooter(PFFormattedPage& page, PFPageStartInfo& state);
    // The running totals (when the context carries any) of the last section
    // on the page handed them with its values.
    void showLastRunningTotals(const PFFormattedPage& page);
    [[nodiscard]] uint32_t moveKeptGroup(PFPageStartInfo& state, PFFormattedPage& page, int32_t keptGroupStartIndex,
        RDSection*& resumeSection);
    void flushPendingValues(PFFormattedPage& page);
    [[nodiscard]] uint32_t moveToNextRecord(PFFormattedPage& page);
    bool keepTogetherMoves(const PFFormattedPage& page, int32_t keptGroupStartIndex) const;

    // ---- area placement ----
    [[nodiscard]] uint32_t formatSectionInstance(PFPageStartInfo& state, RDSection*& resumeSection,
        const PFAreaId& area, PFFormattedPage& page, bool repeated, uint16_t sectionLimit);
    // A print-time state of the data context as it stands; none without
    // memory.
    PFPrintTimeState* newPrintTimeState();
    // The room for `probe`, a section the page measures as it would stand
    // next.
    SIZE instanceStartSpace(const PFFormattedSection& probe, const PFFormattedPage& page) const;
    // The height of a fixed cell: the definition's, or, when it gives
    // none, that of the details' sections together.
    int32_t fixedCellHeight() const;
    SIZE availableSpace(int32_t startX, int32_t startHeight, const PFFormattedSection& probe,
        const std::vector<PFFormattedSection*>& placedSections, const PFFormattedPage& page) const;
    [[nodiscard]] uint32_t placeHiddenInstance(const PFAreaId& area, RDSection* firstSection,
        PFPageStartInfo* nextState, PFFormattedPage& page, PFFormattedSection*& firstPlaced);
    // A page break: in the columns the next column takes the state;
    // otherwise the pending reset of the page number is applied and the
    // state joins the format info.
    [[nodiscard]] uint32_t registerNext(PFPageStartInfo* next, PFPageStartInfo* previous, PFFormattedPage& page,
        bool forceBreak);
    // The next page's start record when one is registered (and is not
    // `state` itself); none.
    PFPageStartInfo* registeredNext(const PFPageStartInfo& state) const;

    // ---- what the page holds ----
    // Whether the section would stand at the top of the page's body:
    // nothing above it but page header sections, repeated headers and
    // placeholders.
    bool isAtTop(const PFFormattedPage& page, const PFFormattedSection& probe) const;
    static bool hasBody(const PFFormattedPage& page);
    // The records a section placed now shows: the source, the current
    // record and where the data context stands on it.
    PFSectionDataBinding currentBinding() const;
    int32_t areaLevel(const PFAreaId& area) const;
    // Whether the current record opens and closes the group of an area's
    // instance: the innermost group for details, none for the page areas.
    PFGroupContext groupContextOf(const PFAreaId& area) const;
    // A group or details section learns where it stands in the group tree
    // and the running totals `totals` holds there, so that what is made
    // later for the instance (its own record context, the page's node
    // references) sees its group's totals. 14594 without memory.
    [[nodiscard]] uint32_t setGroupNodePath(PFFormattedSection& placed, const PFAreaId& area, PFPrintTimeState* totals);
    // A section of the area that printed nothing still counts as there
    // for the lines and boxes that cross it: the next section placed
    // carries the mark.
    static void markAreaPrinted(PFFormattedPage& page, const PFAreaId& area);
    void setPrintTimeState(PFPrintTimeState* state);
    void setCurrentBreakState(PFPageStartInfo* state);
    void setBreakStartState(PFPageStartInfo* state);
    bool shownInDrillDown(const PFAreaId& area, const RDSectionOptionsInstance& areaOptions) const;

    const PFReportStructure& m_structure;
    PFSectionLayout& m_layout;
    PFDataContextSource& m_source;
    PFReportEvents* m_events;
    std::unique_ptr<PFFormattingDataContext> m_dataContext;

    // The request the page belongs to, set for each page.
    PFPageFormatter* m_formatter = nullptr;
    // The section instance formatted now; none between instances.
    const PFSectionInstance* m_currentInstance = nullptr;
    uint16_t m_countMode = 0;
    uint16_t m_cancelled = 0;
    // The state of a column continuation and the section it resumes.
    PFPageStartInfo* m_currentBreakState = nullptr;
    RDSection* m_columnResumeSection = nullptr;
    uint16_t m_areaCompleted = 0;
    // The first section on the page that resets the page number after it.
    PFFormattedSection* m_resetPending = nullptr;
    PFPageStartInfo* m_breakStartState = nullptr;
    uint16_t m_newPagePending = 0;
    uint16_t m_brokenBefore = 0;
    uint16_t m_stoppedReport = 0;
    uint16_t m_pageHeaderPlaced = 0;
    uint16_t m_pageHeaderOverflowed = 0;
    PFPrintTimeState* m_printTimeState = nullptr;
    uint16_t m_reportFinished = 0;
    // The group kept together that started on this page (its index); -1.
    int32_t m_keptGroup = -1;
    int32_t m_hierarchicalIndent = 0;
    // The last page was formatted again after the run totals were fixed.
    uint16_t m_reformatting = 0;
};
