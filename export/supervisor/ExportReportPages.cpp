/*
 * Serves a report's formatted pages to a page export, as encapsulated pages or as page models.
 * Both ways count the pages first, fetch the formatted page and describe it in a
 * PFEncapsulatedPageRequest built from the page size, margins, format info and report definition.
 * The page count, the model builder and the size of the last page written are kept between calls.
 * A page that cannot become a model is answered with `built` false, and the caller then asks
 * writePage for it.
 */
#include "export/supervisor/ExportReportPages.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/pages/PFPageModelBuilder.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"

#include <new>

PFEncapsulatedPageRequest EncapsulatedPageRequestOf(
    const PFReportPages& pages, const RDReportDefinition* definition, uint32_t pageCount)
{
    return EncapsulatedPageRequestOf(pages.getPageSize(), pages.getMargins(), pages.getFormatInfo(), definition,
        pageCount);
}

// The definition and the format info may both be null: the group count is then 0, there is no
// group tree, and the request's format info keeps its default. `pageCount` has to be the final
// count, since it is also handed on as the known total.
PFEncapsulatedPageRequest EncapsulatedPageRequestOf(SIZE size, const PFPageMargins& margins,
    PFReportInstanceFormatInfo* formatInfo, const RDReportDefinition* definition, uint32_t pageCount)
{
    PFEncapsulatedPageRequest request;
    request.definition = definition;
    request.groupCount = static_cast<uint16_t>(definition ? definition->getNGroups() : 0);
    // The group tree is offered when the report asks for one and its
    // format info says every group area can show.
    request.groupTree = definition && definition->getReportOptions().getCreateGroupTree() != 0;
    if (formatInfo)
        request.formatInfo = &formatInfo->getReportFormatInfo();
    // What the margins leave of the page: a width of 12240 with margins of 360 on both sides gives
    // 11520.
    request.printableWidth = size.cx - margins.left - margins.right;
    request.printableHeight = size.cy - margins.top - margins.bottom;
    request.leftMargin = margins.left;
    request.topMargin = margins.top;
    request.rightMargin = margins.right;
    request.bottomMargin = margins.bottom;
    request.lastKnownPage = pageCount;
    request.totalPageCountKnown = true;
    request.totalPageCount = pageCount;
    // The page's bitmaps keep the report's colour depth when it asks, and
    // take the designer's magnification.
    request.images.keepColourDepth = definition && definition->getRetainOriginalImageColorDepth() != 0;
    const RDDesignerOptions designer = GetDesignerOptions();
    request.images.magnificationNumerator = designer.bitMapMagnifNumerator;
    request.images.magnificationDenominator = designer.bitMapMagnifDenominator;
    return request;
}

ExportReportPages::ExportReportPages(PFReportPages& pages, const RDReportDefinition* definition)
    : m_pages(pages), m_definition(definition)
{
}

// Defined where PFPageModelBuilder is a complete type, which destroying the owned builder needs.
ExportReportPages::~ExportReportPages() = default;

uint32_t ExportReportPages::pageCount()
{
    // The pages are counted once. A failed count is not remembered, so the next call tries again.
    if (!m_counted) {
        if (const uint32_t status = m_pages.countPages(m_pageCount))
            return status;
        m_counted = true;
    }
    return Status::Ok;
}

uint32_t ExportReportPages::writePage(uint32_t page, const std::map<uint16_t, uint32_t>& options, bool memory,
    int descriptor, ExportWrittenPage& written)
{
    if (const uint32_t status = pageCount())
        return status;
    // getPage takes the number by reference and may change it, so what is reported below is the
    // page it gave, not the one asked for.
    uint32_t number = page;
    PFFormattedPage* formatted = nullptr;
    if (const uint32_t status = m_pages.getPage(number, formatted))
        return status;
    PFEncapsulatedPageRequest request = EncapsulatedPageRequestOf(m_pages, m_definition, m_pageCount);
    for (const auto& [key, value] : options)
        request.options[key] = value;
    // Pages of one report are much alike in size.
    request.expectedSize = m_lastSize;
    // The caller's bytes are used for memory output only; a file export ignores them.
    request.bytesInto = memory ? written.bytesInto : nullptr;
    PFEncapsulatedPageResult result;
    if (const uint32_t status = WriteEncapsulatedPage(formatted, request,
            memory ? PFPageOutput::MemoryBlock : PFPageOutput::FileDescriptor, descriptor, result))
        return status;
    written.pageNumber = number;
    written.isLastPage = number >= m_pageCount;
    written.block = std::move(result.block);
    written.size = result.size;
    // Kept only after a successful write, as the expected size for the next page.
    m_lastSize = result.size;
    return Status::Ok;
}

uint32_t ExportReportPages::buildPageModel(uint32_t page, const std::map<uint16_t, uint32_t>& options,
    exportlibs::EpfPage& model, ExportWrittenPage& written, bool& built)
{
    // Set first, so that each early return with Ok sends the caller to the encapsulated form.
    built = false;
    // Asked before the pages are counted, so that options a model cannot meet cost no formatting.
    if (!PFPageModelBuilder::takesOptions(options))
        return Status::Ok;
    if (const uint32_t status = pageCount())
        return status;
    uint32_t number = page;
    PFFormattedPage* formatted = nullptr;
    if (const uint32_t status = m_pages.getPage(number, formatted))
        return status;
    if (!formatted)
        return Status::Ok;
    // One builder is made when first needed and used again for later pages.
    if (!m_models) {
        m_models.reset(new (std::nothrow) PFPageModelBuilder());
        if (!m_models)
            return ReportError(Status::MemoryFull);
    }
    // The options are not copied into this request as writePage does; takesOptions has already
    // accepted them.
    const PFEncapsulatedPageRequest request = EncapsulatedPageRequestOf(m_pages, m_definition, m_pageCount);
    if (const uint32_t status = m_models->build(*formatted, request, model, built))
        return status;
    written.pageNumber = number;
    written.isLastPage = number >= m_pageCount;
    return Status::Ok;
}

bool ExportReportPages::hasPage(uint32_t page)
{
    // Page 0 is refused before anything is counted, and a failed count reads as no such page.
    return page >= 1 && pageCount() == Status::Ok && page <= m_pageCount;
}

bool ExportReportPages::firstRecordOfPage(uint32_t page, uint32_t& record)
{
    PFReportInstanceFormatInfo* info = m_pages.getFormatInfo();
    PFPageStartInfo* start = nullptr;
    // The start info found must be for this very page; one for another page counts as not known,
    // and `record` is left as it was.
    if (!info || info->findPageStartInfo(page, start) != Status::Ok || !start || start->pageNumber != page)
        return false;
    record = start->recordPosition.currentMark;
    return true;
}
