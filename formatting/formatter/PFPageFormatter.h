#pragma once
// Answers one request for a page of a report instance: a page router makes
// a formatter for the request, sets its options, asks for the page and
// takes it from the format info's cache. Pages before the one asked for
// are formatted only to advance (count mode: not cached); when the report
// shows the total page count, every page is counted first so that the page
// carries the final total. What one page holds is the page loop's work;
// the formatter starts it from the page's start record.
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSPort;
class PFFormattedPage;
class PFFormattedSection;
class PFInstanceDataSource;
class PFPageFormatter;
class PFPageStartInfo;
class PFReportInstanceFormatInfo;
class PFSectionInstance;
class RDPerformanceCollector;

// Formats the page of one start record: places its sections on a page,
// hands the page to finishPage and registers the next page's record (or
// marks the record the last page).
class PFPageLoop {
public:
    virtual ~PFPageLoop() = default;
    [[nodiscard]] virtual uint32_t formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode) = 0;
    // The section instance being formatted now; none between instances.
    virtual const PFSectionInstance* getCurrentSectionInstance() const { return nullptr; }
};

// Told how a request goes.
class PFFormatterProgressSink {
public:
    virtual ~PFFormatterProgressSink() = default;
    virtual void generatingPage(uint32_t pageNumber) = 0;
    virtual void formattingPage(uint32_t pageNumber) = 0;
    virtual void determiningTotalPageCount() = 0;
    virtual void done() = 0;
};

// Told each page formatted to advance.
class PFPageDoneCallback {
public:
    virtual ~PFPageDoneCallback() = default;
    virtual void pageFormatted(uint32_t pageNumber, bool isLast) = 0;
};

struct PFPageMargins {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

class PFPageFormatter : public CSObject {
public:
    static constexpr int32_t NotSet = static_cast<int32_t>(0x80000000);

    // A formatter for one request; the start record of page 1 is made when
    // the format info has none. 14594 (nothing left made) without memory.
    [[nodiscard]] static uint32_t createForRouter(PFInstanceDataSource* dataSource, CSObject* contextKey,
        void* documentContext, PFReportInstanceFormatInfo* formatInfo, const PFPageMargins& margins, CSPort* port,
        PFPageLoop* loop, PFPageFormatter*& formatter);
    ~PFPageFormatter() override;
    PFPageFormatter(const PFPageFormatter&) = delete;
    PFPageFormatter& operator=(const PFPageFormatter&) = delete;

    // ---- options ----
    // Pages formatted while the total was not known are reused, and no
    // page is counted up front.
    void setAcceptProvisionalTotals(bool accept) { m_acceptProvisionalTotals = accept ? 1 : 0; }
    void setAlternateContent(bool alternate) { m_alternateContent = alternate ? 1 : 0; }
    // Cached pages holding objects to refresh are used as they are.
    void setKeepRefreshPages(bool keep) { m_keepRefreshPages = keep ? 1 : 0; }
    // The report (or a subreport) shows the special fields "Total Page
    // Count" and "Page N of M".
    void setUsesTotalPageCount(bool uses) { m_usesTotalPageCount = uses ? 1 : 0; }
    void setUsesPageNOfM(bool uses) { m_usesPageNOfM = uses ? 1 : 0; }
    void setProgressSink(PFFormatterProgressSink* sink) { m_progressSink = sink; }
    void setPageDoneCallback(PFPageDoneCallback* callback) { m_pageDoneCallback = callback; }
    // Where the timings of the request go; none: not timed.
    void setPerformanceCollector(RDPerformanceCollector* collector) { m_collector = collector; }

    // ---- requests ----
    // Puts page `pageNumber` in the format info's cache, or the last page
    // when the report is shorter (pageNumber is lowered to it). 29763 or
    // 29776 with the cause.
    [[nodiscard]] uint32_t formatToPage(uint32_t& pageNumber, SIZE pageSize);
    // Formats forward in count mode up to `upToPage` or `maxPages` pages (0:
    // no limit), or until the last page. 14597 when a cancel or the stop
    // flag interrupted it, 29776 with the cause when a page failed, 14596
    // without any start record.
    [[nodiscard]] uint32_t countTotalPages(bool& passChanged, bool& totalsKnown, uint32_t upToPage, uint32_t maxPages,
        const bool* cancelFlag);
    [[nodiscard]] uint32_t formatPageRange(SIZE pageSize, bool& totalsKnown, uint32_t upToPage, uint32_t maxPages,
        const bool* cancelFlag);
    // For print loops: formats the page of `state` in count mode and
    // answers the next page's record (none after the last). 29775 with
    // the cause.
    [[nodiscard]] uint32_t formatNextPage(PFPageStartInfo& state, SIZE pageSize, PFPageStartInfo*& nextState);

    // ---- what the page loop calls ----
    // A page break: the next page's record joins the format info, shown
    // as page 1 when `previous` ends a numbering run.
    [[nodiscard]] virtual uint32_t registerNextPageStart(PFPageStartInfo* next, PFPageStartInfo* previous,
        PFFormattedPage* page, bool forceBreak);
    // Checks a finished page and, unless only counting, caches it. 29762
    // when the page is full yet holds nothing (nothing fitted), unless the
    // data source was cancelled.
    [[nodiscard]] virtual uint32_t finishPage(PFFormattedPage* page, bool countMode);
    // The format info's nearest start record at or below the page.
    [[nodiscard]] virtual uint32_t findPageStart(uint32_t pageNumber, PFReportInstanceFormatInfo& formatInfo,
        PFPageStartInfo*& state);
    // Takes the record out of the format info's list.
    virtual void removePageStart(PFPageStartInfo* state, PFReportInstanceFormatInfo& formatInfo);
    // Whether nothing stands above the section on the page or in its
    // column: always for details in fixed-height cells.
    virtual bool isAtTopOfPage(const PFFormattedPage& page, const PFFormattedSection& section) const;
    // Places a new section (no use taken yet) on the page. The page is its
    // one owner from then on; a section the page does not take (discarded
    // or not added) is deleted here, once. `discard` tells which.
    [[nodiscard]] uint32_t placeSection(PFFormattedPage& page, PFFormattedSection* section, uint16_t& discard);
    // The page-number values of a page shown as `displayed`: the total
    // page count once the run totals are fixed up (else unknown) and the
    // text of "Page N of M".
    virtual void setPageNumberValues(int32_t displayed, const PFPageStartInfo& state);
    // The "Page N of M" text and total of the page set last.
    const CString& getPageNOfMText() const { return m_pageNOfM; }
    uint32_t getTotalPageCountValue() const { return m_totalPageCount; }

    PFReportInstanceFormatInfo* getFormatInfo() const { return m_formatInfo; }
    // The section instance the page loop formats now; none between them.
    const PFSectionInstance* getCurrentSectionInstance() const
    {
        return m_loop ? m_loop->getCurrentSectionInstance() : nullptr;
    }
    PFInstanceDataSource* getDataSource() const { return m_dataSource; }
    CSPort* getPort() const { return m_port; }
    void* getDocumentContext() const { return m_documentContext; }
    CSObject* getContextKey() const { return m_contextKey; }
    int32_t getPrintableWidth() const { return m_printableWidth; }
    int32_t getPrintableHeight() const { return m_printableHeight; }
    bool isCountMode() const { return m_countMode != 0; }
    bool isCancelled() const { return m_cancelled != 0; }
    bool isAlternateContent() const { return m_alternateContent != 0; }
    // The cancel flag the section formatter raises while it lays out.
    void setSectionFormatterCancelled(bool cancelled) { m_sectionCancelled = cancelled ? 1 : 0; }

    // "Page %1l of %2l" (or "Page %1l" without a total) for the numbers.
    static CString pageNOfMText(int32_t displayed, int32_t total, bool totalKnown);

protected:
    PFPageFormatter(PFInstanceDataSource* dataSource, CSObject* contextKey, void* documentContext,
        PFReportInstanceFormatInfo* formatInfo, const PFPageMargins& margins, CSPort* port, PFPageLoop* loop);

    void setPageSize(SIZE pageSize);
    PFPageLoop* getPageLoop() const { return m_loop; }
    PFFormatterProgressSink* getProgressSink() const { return m_progressSink; }
    RDPerformanceCollector* getPerformanceCollector() const { return m_collector; }
    // The total page count value and "Page N of M" text set for a page.
    void setPageNumberTexts(uint32_t total, const CString& pageNOfM)
    {
        m_totalPageCount = total;
        if (m_usesPageNOfM)
            m_pageNOfM = pageNOfM;
    }

private:
    // Formats the page of `state` in count mode and finds the next record.
    [[nodiscard]] uint32_t formatPageAndAdvance(PFPageStartInfo& state, PFPageStartInfo*& next);
    bool pollCancel();
    bool isHalted() const;
    void tellDone();
    [[nodiscard]] uint32_t findPageStart(uint32_t pageNumber, PFPageStartInfo*& state);

    PFInstanceDataSource* m_dataSource;
    CSObject* m_contextKey;
    PFReportInstanceFormatInfo* m_formatInfo;
    void* m_documentContext;
    PFPageLoop* m_loop;
    PFPageMargins m_margins;
    CSPort* m_port;
    int32_t m_printableWidth = NotSet;
    int32_t m_printableHeight = NotSet;
    int32_t m_pageWidth = NotSet;
    int32_t m_pageHeight = NotSet;
    uint16_t m_countMode = 0;
    uint16_t m_cancelled = 0;
    uint16_t m_sectionCancelled = 0;
    uint16_t m_acceptProvisionalTotals = 0;
    uint16_t m_alternateContent = 0;
    uint16_t m_keepRefreshPages = 0;
    uint16_t m_usesTotalPageCount = 0;
    uint16_t m_usesPageNOfM = 0;
    PFFormatterProgressSink* m_progressSink = nullptr;
    PFPageDoneCallback* m_pageDoneCallback = nullptr;
    RDPerformanceCollector* m_collector = nullptr;
    CString m_pageNOfM;
    uint32_t m_totalPageCount = 0xFFFFFFFF;
};
