#pragma once
// The report's events while its pages are formatted, as the host sees
// them. The page loop fires them only when a host installed a receiver;
// without one (the headless host) they pass.
#include <cstdint>

class PFFormattingDataContext;
class RDSection;

class PFReportEvents {
public:
    virtual ~PFReportEvents() = default;

    // The report has no record; a handler may cancel the page.
    virtual void noData(bool& cancel) = 0;
    // Before and after the page is formatted; `dataContext` stands on the
    // page's records for the call.
    virtual void beforeFormatPage(uint32_t pageNumber, PFFormattingDataContext& dataContext) = 0;
    virtual void afterFormatPage(uint32_t pageNumber, PFFormattingDataContext& dataContext) = 0;
    // The root document suppresses the section events.
    virtual bool suppressesSectionEvents() const = 0;
    // The Format event of one section instance on page `pageNumber`;
    // `dataContext` stands on the instance's records for the call. True
    // when a handler changed the report (what was worked out of it is built
    // again).
    virtual bool formatSection(RDSection& section, uint32_t pageNumber, PFFormattingDataContext& dataContext) = 0;
};
