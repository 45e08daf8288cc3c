#pragma once
// The report events of page formatting raised on a report document: NoData
// and the page events to the document's report-event sinks, the page
// events with the page's formatting context, and each section's Format
// event through the section. While a page event runs the document counts
// as printing, so that what a sink changes cannot pull the page being
// formatted from under the page loop. The receiver holds no reference on
// the document: it lives in the routing binding a view state of that very
// document keeps, so a reference of its own would keep the document from
// ever going. Across a job the document is held by the automation object
// the client called, as every call on it holds it.
#include "formatting/state/PFReportEvents.h"

class RDReportDocument;

class PFDocumentReportEvents final : public PFReportEvents {
public:
    explicit PFDocumentReportEvents(RDReportDocument& document);
    PFDocumentReportEvents(const PFDocumentReportEvents&) = delete;
    PFDocumentReportEvents& operator=(const PFDocumentReportEvents&) = delete;

    void noData(bool& cancel) override;
    void beforeFormatPage(uint32_t pageNumber, PFFormattingDataContext& dataContext) override;
    void afterFormatPage(uint32_t pageNumber, PFFormattingDataContext& dataContext) override;
    bool suppressesSectionEvents() const override { return false; }
    // The section fires its Format event when a client holds its
    // automation object, with the formatting context of the page as the
    // page events have it, so that a handler reaches the report variables
    // of the instance; what a handler changed is not known here, so the
    // answer is false.
    bool formatSection(RDSection& section, uint32_t pageNumber, PFFormattingDataContext& dataContext) override;

private:
    // Fires BeforeFormatPage (`before`) or AfterFormatPage.
    void firePageEvent(bool before, uint32_t pageNumber, PFFormattingDataContext& dataContext);
    // Runs `fire` with a new context of the page, the report counted as
    // printing meanwhile; the context is detached afterwards.
    template <typename Fire> void withPageContext(uint32_t pageNumber, PFFormattingDataContext& dataContext,
        Fire fire);

    RDReportDocument& m_document;
};
