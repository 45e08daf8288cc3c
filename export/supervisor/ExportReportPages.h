#pragma once
// The pages of a formatted report as a page export takes them: each page
// encapsulated with the report's geometry and page count.
#include "export/supervisor/ExportPageSource.h"

#include "formatting/pages/PFEncapsulatedPageWriter.h"
#include "platform/base/WinTypes.h"

class PFPageModelBuilder;
class PFReportInstanceFormatInfo;
class PFReportPages;
class RDReportDefinition;
struct PFPageMargins;

// The request of a page of `pages`: the definition and its groups, the
// printable area and margins, `pageCount` pages known, and how its
// pictures' bitmaps are made (the report's colour depth option, the
// designer's magnification).
PFEncapsulatedPageRequest EncapsulatedPageRequestOf(
    const PFReportPages& pages, const RDReportDefinition* definition, uint32_t pageCount);
// The same for a page of `pageSize` and `margins` whose instance keeps its
// pages in `formatInfo` (none: no group tree information).
PFEncapsulatedPageRequest EncapsulatedPageRequestOf(SIZE pageSize, const PFPageMargins& margins,
    PFReportInstanceFormatInfo* formatInfo, const RDReportDefinition* definition, uint32_t pageCount);

class ExportReportPages : public ExportPageSource {
public:
    // Neither is owned.
    ExportReportPages(PFReportPages& pages, const RDReportDefinition* definition);
    ~ExportReportPages() override;
    uint32_t writePage(uint32_t page, const std::map<uint16_t, uint32_t>& options, bool memory, int descriptor,
        ExportWrittenPage& written) override;
    uint32_t buildPageModel(uint32_t page, const std::map<uint16_t, uint32_t>& options, exportlibs::EpfPage& model,
        ExportWrittenPage& written, bool& built) override;
    bool hasPage(uint32_t page) override;
    bool firstRecordOfPage(uint32_t page, uint32_t& record) override;

private:
    // Formats to the end once.
    uint32_t pageCount();

    PFReportPages& m_pages;
    const RDReportDefinition* m_definition;
    bool m_counted = false;
    uint32_t m_pageCount = 0;
    // The size of the page written last in memory.
    uint32_t m_lastSize = 0;
    // Made at the first page built as a model, kept for the next ones.
    std::unique_ptr<PFPageModelBuilder> m_models;
};
