/*
 * Formats the pages of a subreport over a data source handed in by the caller, and answers
 * questions about that data source's state. prepare builds the chain once, each object taking the
 * ones made before it, and ends with the page formatter, which is also given this object. The
 * remaining methods keep no state of their own and put their questions and orders to the data
 * source.
 */
#include "formatting/adapters/PFSubreportPages.h"

#include "data/sources/source/DSDataSource.h"
#include "formatting/formatter/PFPageLoopFormatter.h"
#include "formatting/formatter/PFSectionFormatter.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

constexpr uint32_t FormatInfoFailed = 29834;

} // namespace

PFSubreportPages::PFSubreportPages(RDReportDocument& document, DSDataSource& dataSource, CSPort* port,
    bool canBreak, DSSubreportRunContext* runContext)
    : m_document(document), m_dataSource(dataSource), m_port(port), m_canBreak(canBreak), m_runContext(runContext)
{
}

PFSubreportPages::~PFSubreportPages()
{
    // The sub-page the formatter keeps goes before the format info.
    m_formatter.reset();
    if (m_formatInfo)
        m_document.removeFormatInfo(m_formatInfo);
    // The loop holds a reference to the section formatter, so it goes first; both go while the
    // instance they use still stands, since that is a member destroyed after this body.
    m_loop.reset();
    m_sectionFormatter.reset();
}

uint32_t PFSubreportPages::prepare()
{
    // A set formatter marks the work as done, so repeated calls cost nothing and keep the pages
    // already made.
    if (m_formatter)
        return 0;
    RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    try {
        m_structure = std::make_unique<PFDefinitionStructure>(*definition);
        m_instance = std::make_unique<PFDataSourceInstance>(m_dataSource, m_structure->getGroupCount());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Passed on before any formatting, so that subreports placed inside this one have a context to
    // run in.
    m_instance->setSubreportRunContext(m_runContext);
    PFFormatInfo* made = nullptr;
    if (const uint32_t status = m_document.createFormatInfo(1, nullptr,
            reinterpret_cast<uintptr_t>(static_cast<PFInstanceDataSource*>(m_instance.get())), made))
        return ReportError(FormatInfoFailed, status);
    m_formatInfo = dynamic_cast<PFReportInstanceFormatInfo*>(made);
    // A format info of another type is given back here, because the destructor only knows
    // m_formatInfo, which the failed cast left null.
    if (!m_formatInfo) {
        if (made)
            m_document.removeFormatInfo(made);
        return ReportError(FormatInfoFailed, ReportError(Status::NotSupported));
    }
    try {
        m_sectionFormatter
            = std::make_unique<PFSectionFormatter>(m_instance.get(), nullptr, nullptr, m_formatInfo, m_port, false);
        m_loop = std::make_unique<PFPageLoopFormatter>(*m_structure, *m_sectionFormatter, *m_instance, nullptr);
        m_formatter = std::make_unique<PFSubRptPageFormatter>(
            m_instance.get(), this, nullptr, nullptr, m_formatInfo, m_port, m_loop.get(), m_canBreak);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Sub-pages are timed with the report they print in.
    m_formatter->setPerformanceCollector(m_document.getTopLevelReportDocument()->getPerformanceCollector());
    m_formatter->setUsesTotalPageCount(m_structure->needsTotalPageCount());
    m_formatter->setUsesPageNOfM(m_structure->needsTotalPageCount());
    return 0;
}

bool PFSubreportPages::hasData() const
{
    return m_dataSource.getNumberOfSavedRecords() > 0;
}

bool PFSubreportPages::areReadStagesDone() const
{
    // Both must hold: a data source that has its records but whose results are no longer valid
    // does not count as read.
    return m_dataSource.hasRecords(true) && m_dataSource.areResultsValid();
}

void PFSubreportPages::setPromptOnCancel(bool prompt)
{
    m_dataSource.setAskOnCancel(prompt);
}

uint32_t PFSubreportPages::readAllRecords(PFFormatterProgressSink*)
{
    // Records and results that still stand are not read again; only otherwise is the data source
    // set to work, and its status is the answer.
    if (areReadStagesDone())
        return 0;
    return m_dataSource.startBackgroundProcessing(nullptr, 0, false);
}

bool PFSubreportPages::isCancelled() const
{
    return m_dataSource.isCancelled();
}

void PFSubreportPages::invalidate(bool deleteSaved)
{
    m_dataSource.invalidate(deleteSaved);
}
