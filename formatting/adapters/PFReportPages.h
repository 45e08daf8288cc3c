#pragma once
// The pages of a report whose first pass has run: the report definition,
// the data source and the section formatter joined to the page loop, and
// a page formatter answering requests by page number. The pages are kept
// in the report instance's format info, so a page asked for again is not
// formatted again.
//
//     PFReportPages pages(document, dataSource, &measuringPort);
//     uint32_t count = 0;
//     if (pages.countPages(count) == 0) ...   // formats to the last page
//     PFFormattedPage* page = nullptr;
//     uint32_t number = 3;
//     if (pages.getPage(number, page) == 0) ...  // number lowered to the last
#include "formatting/adapters/PFDataSourceInstance.h"
#include "formatting/adapters/PFDefinitionStructure.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "report/document/PFFormatInfo.h"

#include <cstdint>
#include <memory>

class CSPort;
class DSDataSource;
class DSSubreportRunContext;
class PFFormattedPage;
class PFPageLoopFormatter;
class PFReportInstanceFormatInfo;
class PFSectionFormatter;
class RDReportDocument;

class PFReportPages {
public:
    // A letter page, 8.5 by 11 inches, in twips.
    static constexpr int32_t LetterWidth = 12240;
    static constexpr int32_t LetterHeight = 15840;

    // None of the references is owned; they outlive the pages. `port`
    // measures text (none: objects are laid out without a device).
    PFReportPages(RDReportDocument& document, DSDataSource& dataSource, CSPort* port);
    ~PFReportPages();
    PFReportPages(const PFReportPages&) = delete;
    PFReportPages& operator=(const PFReportPages&) = delete;

    // The page size and its margins (the definition's margins in effect
    // unless set).
    void setPageSize(SIZE size) { m_pageSize = size; }
    void setMargins(const PFPageMargins& margins);
    // Where the report's in-place subreports run (none: a page with one
    // cannot be formatted); set before the first page. Not owned.
    void setSubreportRunContext(DSSubreportRunContext* context) { m_runContext = context; }
    // Pages of one group only (a drill-down view): the `count` records from
    // record `first` on, formatted at drill-down level `level`; set before
    // the first page.
    void setRecordWindow(uint32_t first, uint32_t count, uint16_t level);
    // Told each page as it is formatted (none: nobody). Not owned.
    void setProgressSink(PFFormatterProgressSink* sink);
    SIZE getPageSize() const { return m_pageSize; }
    const PFPageMargins& getMargins() const { return m_margins; }

    // Page `number` (from 1), or the last page when the report is shorter
    // (`number` is lowered to it). The page stays the format info's. A
    // status; 14596 without a definition.
    [[nodiscard]] uint32_t getPage(uint32_t& number, PFFormattedPage*& page);
    // Formats to the last page and answers how many there are. A status.
    [[nodiscard]] uint32_t countPages(uint32_t& count);

    PFReportInstanceFormatInfo* getFormatInfo() const { return m_formatInfo; }
    const PFDefinitionStructure* getStructure() const { return m_structure.get(); }

private:
    [[nodiscard]] uint32_t prepare();

    RDReportDocument& m_document;
    DSDataSource& m_dataSource;
    CSPort* m_port;
    SIZE m_pageSize{LetterWidth, LetterHeight};
    PFPageMargins m_margins;
    bool m_marginsSet = false;
    DSSubreportRunContext* m_runContext = nullptr;
    PFFormatterProgressSink* m_progressSink = nullptr;
    bool m_windowed = false;
    uint32_t m_windowFirst = 0;
    uint32_t m_windowCount = 0;
    uint16_t m_windowLevel = 0;
    std::unique_ptr<PFDefinitionStructure> m_structure;
    std::unique_ptr<PFDataSourceInstance> m_instance;
    std::unique_ptr<PFSectionFormatter> m_sectionFormatter;
    std::unique_ptr<PFPageLoopFormatter> m_loop;
    std::unique_ptr<PFPageFormatter> m_formatter;
    PFReportInstanceFormatInfo* m_formatInfo = nullptr;
    PFFormatInfo::Maker m_previousMaker = nullptr;
    bool m_makerInstalled = false;
};
