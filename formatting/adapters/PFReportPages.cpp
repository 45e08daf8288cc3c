/*
 * Builds the objects that format a report on the first request, then serves single pages and the
 * page count through them. getPage and countPages both begin with prepare, which does nothing once
 * m_formatter is set. Margins, record window and run context are read there, so they take effect
 * only when set before the first request. The formatter fills the format info, and getPage looks
 * the finished page up in it.
 */
#include "formatting/adapters/PFReportPages.h"

#include "formatting/formatter/PFPageLoopFormatter.h"
#include "formatting/formatter/PFSectionFormatter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <array>
#include <new>

PFReportPages::PFReportPages(RDReportDocument& document, DSDataSource& dataSource, CSPort* port)
    : m_document(document), m_dataSource(dataSource), m_port(port)
{
}

PFReportPages::~PFReportPages()
{
    // The order follows the raw pointers and references: the formatter uses the format info and
    // the loop, and the loop uses the section formatter, so each user goes before what it uses.
    // The instance and the structure go last, with the members.
    m_formatter.reset();
    // The pages go before the data source and definition they show.
    if (m_formatInfo)
        m_document.removeFormatInfo(m_formatInfo);
    m_loop.reset();
    m_sectionFormatter.reset();
    // The flag decides, since a null m_previousMaker alone would not tell whether prepare had put
    // a maker in place.
    if (m_makerInstalled)
        PFFormatInfo::setMaker(m_previousMaker);
}

void PFReportPages::setMargins(const PFPageMargins& margins)
{
    m_margins = margins;
    m_marginsSet = true;
}

void PFReportPages::setRecordWindow(uint32_t first, uint32_t count, uint16_t level)
{
    m_windowed = true;
    m_windowFirst = first;
    m_windowCount = count;
    m_windowLevel = level;
}

uint32_t PFReportPages::prepare()
{
    if (m_formatter)
        return 0;
    RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    if (!m_marginsSet) {
        std::array<int32_t, 4> margins{};
        (void)definition->getPageMargins(margins);
        m_margins = PFPageMargins{margins[0], margins[1], margins[2], margins[3]};
    }
    try {
        m_structure = std::make_unique<PFDefinitionStructure>(*definition);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = PFDataSourceInstance::createForPages(m_dataSource, m_structure->getGroupCount(),
            m_runContext, m_instance))
        return status;
    if (m_windowed)
        m_instance->setRecordWindow(m_windowFirst, m_windowCount, m_windowLevel);
    // The maker goes in before the document is asked for a format info, because the cast further
    // down accepts only a PFReportInstanceFormatInfo.
    m_previousMaker = InstallReportInstanceFormatInfos();
    m_makerInstalled = true;
    PFFormatInfo* made = nullptr;
    // The instance travels as an integer, so it is cast to PFInstanceDataSource first: the
    // receiver can only cast back to the exact type the address was taken as, and a base may lie
    // at another address than the whole object.
    if (const uint32_t status = m_document.createFormatInfo(1, nullptr,
            reinterpret_cast<uintptr_t>(static_cast<PFInstanceDataSource*>(m_instance.get())), made))
        return status;
    m_formatInfo = dynamic_cast<PFReportInstanceFormatInfo*>(made);
    if (!m_formatInfo)
        return ReportError(Status::NotSupported);
    try {
        m_sectionFormatter
            = std::make_unique<PFSectionFormatter>(m_instance.get(), nullptr, nullptr, m_formatInfo, m_port, false);
        m_loop = std::make_unique<PFPageLoopFormatter>(*m_structure, *m_sectionFormatter, *m_instance, nullptr);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    PFPageFormatter* formatter = nullptr;
    if (const uint32_t status = PFPageFormatter::createForRouter(m_instance.get(), nullptr, nullptr, m_formatInfo,
            m_margins, m_port, m_loop.get(), formatter))
        return status;
    m_formatter.reset(formatter);
    m_formatter->setUsesTotalPageCount(m_structure->needsTotalPageCount());
    m_formatter->setUsesPageNOfM(m_structure->needsTotalPageCount());
    m_formatter->setProgressSink(m_progressSink);
    return 0;
}

void PFReportPages::setProgressSink(PFFormatterProgressSink* sink)
{
    // Kept as well as passed on: a sink set before the first request has no formatter to go to
    // yet, and prepare hands it over later.
    m_progressSink = sink;
    if (m_formatter)
        m_formatter->setProgressSink(sink);
}

uint32_t PFReportPages::getPage(uint32_t& number, PFFormattedPage*& page)
{
    page = nullptr;
    // Page 0 is taken as page 1.
    if (number == 0)
        number = 1;
    if (const uint32_t status = prepare())
        return status;
    if (const uint32_t status = m_formatter->formatToPage(number, m_pageSize))
        return status;
    // The lookup uses the number as formatToPage left it: page 9 asked of a five-page report looks
    // up page 5.
    return m_formatInfo->lookupPage(number, page);
}

uint32_t PFReportPages::countPages(uint32_t& count)
{
    count = 0;
    if (const uint32_t status = prepare())
        return status;
    // Page by page to the last one, each formatted whole. Every page moves
    // on at least one record or ends the report (the page loop's guards),
    // so the records bound the walk. A report that shows its total page
    // count has every page's start once its first page is formatted: the
    // count is known then, and the pages are not formatted a second time.
    const uint64_t limit = uint64_t{m_dataSource.getNumberOfSavedRecords()} * 2 + 16;
    // With 10 saved records the limit is 36 pages, with none it is 16; a walk that passes it
    // without finding the end fails instead of running on.
    for (uint32_t number = 1; number <= limit; ++number) {
        uint32_t asked = number;
        if (const uint32_t status = m_formatter->formatToPage(asked, m_pageSize))
            return status;
        count = asked;
        // A lowered number means the page asked for does not exist: in a three-page report the
        // request for page 4 comes back as 3, and 3 is the count.
        if (asked < number)
            return 0;
        if (m_formatInfo->isLastPageKnown()) {
            // The last page can be known while the walk is still at an earlier one: at page 1 with
            // 7 pages in the format info the count is 7.
            count = std::max(asked, m_formatInfo->getFormattedPageCount());
            return 0;
        }
    }
    return ReportError(Status::NotSupported);
}
