#pragma once
// The page routers: how every consumer gets a formatted page. One request
// finds or makes the instance's format info, answers a cached page when it
// may be reused, and otherwise makes a page formatter, formats up to the
// page, deletes the formatter and takes the page from the cache. The same
// routers carry the searches and drill-down hit tests that need formatted
// pages.
//
//     RFPageViewRouter router(&document, &dataSource, nullptr);
//     uint32_t number = 3;
//     PFFormattedPage* page = nullptr;
//     if (router.getPage(&number, &port, &page) == 0 && page) ...
#include "export/RFReportRouter.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSPort;
struct DSGroupPath;
class DSPrintProgressStatusSink;
class DSPrintProgressTarget;
class PFFormattedPage;
class PFFormattedReportObjectBase;
class PFFormattedSection;
class PFReportInstanceFormatInfo;

// Where a drill hit: the page, the point and the object there.
struct RFDrillResult {
    uint32_t pageNumber = 0;
    int32_t x = 0;
    int32_t y = 0;
    PFFormattedReportObjectBase* object = nullptr;
    PFFormattedSection* section = nullptr;
};

class RFPageRouter : public RFReportRouter {
public:
    // Page number asking for the last page.
    static constexpr uint32_t LastPage = 0xFFFFFFFF;

    using RFReportRouter::RFReportRouter;
    // Deletes a formatter a request left behind.
    ~RFPageRouter() override;

    // The format info the page routers of `document` keep for `contextKey`;
    // none before a router made it.
    static PFReportInstanceFormatInfo* findFormatInfo(RDReportDocument* document, CSObject* contextKey);

    // ---- the operation table ----
    // Stores the flag and, with a data source, passes it to it and every
    // child without prompting; 0 with a data source, else the flag.
    int32_t cancel(uint16_t flag) override;
    uint32_t getRecordsPrinted() override;
    uint16_t getLastFormattedPage() override;
    void* getDataContext(uint16_t ownOnly) override;
    // The page formatter's instance; for a subreport that of the sub-page
    // formatter of its processing context.
    const PFSectionInstance* getCurrentSectionInstance(uint16_t isMainReport) override;
    // The page `*pageNumber` (from 1; LastPage for the last), the number
    // delivered in `*pageNumber`. The page stays the format info's cache's;
    // null when none could be made without an error.
    [[nodiscard]] virtual uint32_t getPage(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page);
    // Formats until the total page count is known, when the report needs
    // it; `*ran` tells whether formatting ran. 14597 when cancelled.
    [[nodiscard]] virtual uint32_t countPages(CSPort* port, uint16_t* ran, uint32_t maxPages, const bool* stopFlag);

    // ---- searches and drill-down ----
    // Searches the formatted pages for `text` from the position given
    // (page, section, object, character), forward or back, at most
    // maxPages + 1 pages when maxPages is not 0. `found` and the position
    // tell the hit; `cancelled` that a cancel ended the search. 14594 when
    // no format info can be had.
    [[nodiscard]] uint32_t findText(const CString& text, CSPort* port, uint32_t* pageNumber, int32_t* sectionIndex,
        int32_t* objectIndex, uint32_t* characterPosition, uint16_t* found, uint16_t* cancelled, uint16_t forward,
        uint16_t option1, uint16_t option2, uint32_t maxPages, const bool* stopFlag);
    // The page on which the group of the path begins: `done` once
    // `pageNumber` holds the answer (also when there is no such group,
    // which leaves the page number as given).
    [[nodiscard]] uint32_t findGroupByPath(const DSGroupPath& groupPath, CSPort* port, uint32_t* pageNumber,
        uint16_t* done, uint16_t* cancelled, uint32_t maxPages, const bool* stopFlag);
    // The page on which the group of `groupLevel` starting at record
    // `firstRecord` (from 0) begins, decided by the page-start records;
    // with `headerFlag`, the page before the one whose record starts at
    // it. A cancel sets `cancelled` instead of failing.
    [[nodiscard]] uint32_t findGroupPage(uint32_t firstRecord, uint16_t groupLevel, CSPort* port,
        uint32_t* pageNumber, uint16_t* done, uint16_t* cancelled, uint32_t maxPages, const bool* stopFlag,
        uint16_t headerFlag);
    // Record by record from page `*pageNumber`, forward or back, the first
    // record that passes the report's search formula and shows on a page
    // as a section instance within the limits: from `sectionInstance` on
    // the first page, up to `endSection` on `endPage` going forward.
    // `*pageNumber` names its page and `*instanceFound` (when given) the
    // section instance on it; `found` says whether there was one.
    [[nodiscard]] uint32_t searchRecords(uint32_t* pageNumber, CSPort* port, uint16_t sectionInstance,
        uint32_t endPage, uint16_t endSection, uint16_t forward, uint16_t* found, int32_t* instanceFound = nullptr);
    // The page of the object at (x, y) that accepts drilling. 31558 with
    // the cause when the page fails, 31559 with cause 31561 for a negative
    // point, 31559 with the cause when the drill fails (a cancel by the
    // user is passed on as it is).
    [[nodiscard]] uint32_t drillAt(uint32_t pageNumber, CSPort* port, int32_t x, int32_t y, RFDrillResult* result);
    // The same for a subreport object at the point.
    [[nodiscard]] uint32_t drillSubreportAt(uint32_t pageNumber, CSPort* port, int32_t x, int32_t y,
        RFDrillResult* result);

    // ---- what users set before they ask ----
    void setAcceptProvisionalTotals(bool accept) { acceptProvisionalTotals = accept ? 1 : 0; }
    void setKeepRefreshPages(bool keep) { keepRefreshPages = keep ? 1 : 0; }
    void setRequireAlternateContent(bool require) { requireAlternateContent = require ? 1 : 0; }
    void setPageRequest(CSObject* request) { pageRequest = request; }
    bool getAcceptProvisionalTotals() const { return acceptProvisionalTotals != 0; }
    CSObject* getPageRequest() const { return pageRequest; }
    // The formatter of the request in progress; none between requests.
    PFPageFormatter* getFormatter() const { return formatter; }
    // How many formatters the router has made, for diagnostics.
    uint32_t getFormattersMade() const { return formattersMade; }

protected:
    // The instance's format info, made when missing. 14594 when it still
    // cannot be found.
    [[nodiscard]] uint32_t findOrCreateFormatInfo(PFReportInstanceFormatInfo*& formatInfo);
    // Steps 3 and 4 of a request: the margins, then the formatter.
    [[nodiscard]] uint32_t createFormatter(PFReportInstanceFormatInfo* formatInfo, CSPort* port);
    void deleteFormatter();
    SIZE pageSize() const;
    // The request of every page router.
    [[nodiscard]] uint32_t getPageOfRouter(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page);
    [[nodiscard]] uint32_t drillWith(uint32_t pageNumber, CSPort* port, int32_t x, int32_t y, RFDrillResult* result,
        bool subreportOnly);

    PFPageFormatter* formatter = nullptr;
    uint16_t acceptProvisionalTotals = 0;
    uint16_t keepRefreshPages = 0;
    uint16_t requireAlternateContent = 0;
    CSObject* pageRequest = nullptr;
    uint32_t formattersMade = 0;
};

// Pages for viewing, searching and encapsulated pages.
class RFPageViewRouter : public RFPageRouter {
public:
    using RFPageRouter::RFPageRouter;
    ~RFPageViewRouter() override;

    // Hands the attached sink to the formatter.
    void passStatusSinkToFormatter() override;
    void passPageSinkToFormatter() override;
    // As every page router; a cancelled request on a data source whose
    // stages are done answers the last page formatted completely and
    // leaves the data source halted and no longer cancelled.
    [[nodiscard]] uint32_t getPage(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page) override;

private:
    class FormatterSink;
    FormatterSink* m_formatterSink = nullptr;
};

// Pages for printing: a request counts the pages first and, when counting
// ran, formats the printed pages again with the final total.
class RFPagePrinterRouter : public RFPageRouter {
public:
    using RFPageRouter::RFPageRouter;
    ~RFPagePrinterRouter() override;

    [[nodiscard]] uint32_t getPage(uint32_t* pageNumber, CSPort* port, PFFormattedPage** page) override;

    // The print job's working state (see RFPrintJob).
    // The progress dialog the host shows for the job; not owned.
    DSPrintProgressTarget* progressDialog = nullptr;
    DSPrintProgressStatusSink* progressSink = nullptr;
    RECT printableRect{0, 0, 0, 0};
    POINT pageOrigin{0, 0};
};
