/*
 * Answers questions about one report run, such as records read, cancel state and where a group
 * starts, by asking the data engine's source, and builds the objects that format its pages on
 * demand. The window and run context are stored first; prepareFormatting then makes the definition
 * structure and the formatting instance, and getPageLoop joins a section formatter and a page loop
 * on top of both. Until prepareFormatting has succeeded there is no instance, so getPageLoop and
 * getFormattingSource give null.
 */
#include "export/RFEngineDataSource.h"

#include "data/records/DSRecurringRecord.h"
#include "data/sources/source/DSDataSource.h"
#include "data/totals/DSGroupPath.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/adapters/PFDataSourceInstance.h"
#include "formatting/adapters/PFDefinitionStructure.h"
#include "formatting/formatter/PFPageLoopFormatter.h"
#include "formatting/formatter/PFSectionFormatter.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerNode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

RFEngineDataSource::RFEngineDataSource(RDReportDocument& document, DSDataSource& dataSource)
    : m_document(document), m_dataSource(dataSource), m_events(document)
{
}

RFEngineDataSource::~RFEngineDataSource()
{
    // The pages go before the data source and definition they show.
    if (m_loopFormatInfo)
        m_document.removeFormatInfo(m_loopFormatInfo);
    // The loop was built on a reference to the section formatter, so it goes first.
    m_loop.reset();
    m_sectionFormatter.reset();
}

// Only stored here: prepareFormatting hands the window to the instance once, when it makes it,
// while findGroup and getRecordsSaved read these fields on each call.
void RFEngineDataSource::setRecordWindow(uint32_t first, uint32_t count, uint16_t level)
{
    m_windowed = true;
    m_windowFirst = first;
    m_windowCount = count;
    m_windowLevel = level;
}

void RFEngineDataSource::setPageMargins(const std::array<int32_t, 4>& margins)
{
    m_margins = margins;
    m_marginsSet = true;
}

void RFEngineDataSource::setCancelled(bool cancelled, bool children)
{
    m_dataSource.setCancelled(cancelled, children);
}

bool RFEngineDataSource::isCancelled() const
{
    return m_dataSource.isCancelled();
}

bool RFEngineDataSource::checkCancel(bool)
{
    // The records are read before formatting starts and nobody is asked
    // here: only a cancel already given counts.
    return m_dataSource.isCancelled();
}

// Reaches the formatting instance only; before prepareFormatting has made one, the call changes
// nothing.
void RFEngineDataSource::setHalted(bool halted)
{
    if (m_instance)
        m_instance->setHalted(halted);
}

bool RFEngineDataSource::isHalted() const
{
    // Without an instance the answer is the data source's own halt request.
    return m_instance ? m_instance->isHalted() : m_dataSource.isHaltRequested();
}

bool RFEngineDataSource::areReadStagesDone() const
{
    return m_dataSource.isComplete();
}

bool RFEngineDataSource::areAllStagesDone() const
{
    return m_dataSource.isFirstPassFinished();
}

uint32_t RFEngineDataSource::getRecordsRead() const
{
    return m_dataSource.getRecordsRead();
}

uint32_t RFEngineDataSource::getRecordsSelected() const
{
    return m_dataSource.getRecordsSelected();
}

bool RFEngineDataSource::findGroup(const DSGroupPath& path, uint32_t& firstRecord, uint16_t& level)
{
    firstRecord = 0;
    level = 0;
    // The cast gives null for a missing totaller as well as for one of another kind; both then
    // count as group not found.
    auto* adapter = dynamic_cast<DSDataSourceTotallerAdapter*>(m_dataSource.getDataSourceTotaller());
    const DSTotaller* totaller = adapter ? adapter->getTotaller() : nullptr;
    if (!totaller || !m_dataSource.isTotallerValid() || path.depth == 0 || !path.isValid())
        return false;
    std::unique_ptr<DSTotallerNode> node;
    // A failed lookup is an ordinary "not found" here, so the error it may have left is cleared
    // rather than kept for a later caller.
    if (totaller->getNodeForPath(path, node) != 0 || !node) {
        (void)ClearCurrentError();
        return false;
    }
    firstRecord = node->getFirstRecordNumber();
    level = node->getLevel();
    // A group outside the window is not in these pages.
    if (m_windowed && (firstRecord < m_windowFirst || firstRecord - m_windowFirst >= m_windowCount)) {
        // With a window of 50 from record 100, 149 is inside (49 < 50) and 150 is not. The outputs
        // were already filled, so they are zeroed again to match the other false returns.
        firstRecord = 0;
        level = 0;
        return false;
    }
    return true;
}

uint32_t RFEngineDataSource::getRecordsSaved() const
{
    const uint32_t saved = m_dataSource.getNumberOfSavedRecords();
    // The window's end, not its length: 50 records from 100 give 150, or 120 when only 120 are
    // saved.
    return m_windowed ? std::min(m_windowFirst + m_windowCount, saved) : saved;
}

uint32_t RFEngineDataSource::testSearchFormula(uint32_t index, bool& passes)
{
    constexpr uint32_t SearchFormulaUseKind = 3;
    passes = false;
    RDReportDefinition* definition = m_document.getReportDefinition();
    auto* formula
        = definition ? dynamic_cast<RDFieldDefinition*>(definition->getSelectionFormula(SearchFormulaUseKind)) : nullptr;
    if (!formula)
        return ReportError(Status::NotSupported);
    DSRecurringRecord record;
    uint32_t position = index;
    bool pastEnd = true;
    if (const uint32_t status = m_dataSource.readRecord(position, record, pastEnd, nullptr, true, UINT32_MAX, true))
        return status;
    // The read may change the position; unless it stayed on the asked record, the result is Ok
    // with `passes` still false.
    if (pastEnd || position != index)
        return Status::Ok;
    const void* value = nullptr;
    if (const uint32_t status = m_dataSource.evaluatePrintTimeFormula(formula, record, value))
        return status;
    // A boolean's raw form is a non-zero 16-bit word for true; a null value
    // is false.
    int16_t word = 0;
    if (value)
        std::memcpy(&word, value, sizeof(word));
    passes = word != 0;
    return Status::Ok;
}

void RFEngineDataSource::getPageMargins(std::array<int32_t, 4>& margins) const
{
    // Set margins replace all four at once; with neither these nor a definition, the caller's
    // array stays as it was.
    if (m_marginsSet) {
        margins = m_margins;
        return;
    }
    if (RDReportDefinition* definition = m_document.getReportDefinition())
        (void)definition->getPageMargins(margins);
}

bool RFEngineDataSource::needsTotalPageCount() const
{
    return m_structure && m_structure->needsTotalPageCount();
}

uint32_t RFEngineDataSource::prepareFormatting()
{
    // The instance marks the work as done, so repeated calls are harmless but pick up no later
    // window or run context.
    if (m_instance)
        return 0;
    RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    m_structure.reset(new (std::nothrow) PFDefinitionStructure(*definition));
    if (!m_structure)
        return ReportError(Status::MemoryFull);
    // Page 1, formatted again after the pages are counted, starts from the
    // variables as they stand now.
    if (const uint32_t status = PFDataSourceInstance::createForPages(
            m_dataSource, m_structure->getGroupCount(), m_runContext, m_instance))
        return status;
    if (m_windowed)
        m_instance->setRecordWindow(m_windowFirst, m_windowCount, m_windowLevel);
    return 0;
}

PFInstanceDataSource* RFEngineDataSource::getFormattingSource()
{
    return m_instance.get();
}

// Keeps one loop, for the last format info and port. Asking with another pair destroys the loop
// returned before, so callers must not hold on to it.
PFPageLoop* RFEngineDataSource::getPageLoop(PFReportInstanceFormatInfo* formatInfo, CSPort* port)
{
    if (!m_instance || !formatInfo)
        return nullptr;
    if (m_loop && m_loopFormatInfo == formatInfo && m_loopPort == port)
        return m_loop.get();
    m_loop.reset();
    m_sectionFormatter.reset();
    m_loopFormatInfo = formatInfo;
    m_loopPort = port;
    m_sectionFormatter.reset(
        new (std::nothrow) PFSectionFormatter(m_instance.get(), nullptr, nullptr, formatInfo, port, false));
    // The loop is null at this point, so the next call with the same pair fails the reuse test and
    // builds again.
    if (!m_sectionFormatter)
        return nullptr;
    m_loop.reset(new (std::nothrow) PFPageLoopFormatter(*m_structure, *m_sectionFormatter, *m_instance, &m_events));
    return m_loop.get();
}

uintptr_t RFEngineDataSource::getFormatInfoExtra()
{
    // The cast to the base comes first because a base's address can differ from the whole
    // object's; the number must be turned back into a PFInstanceDataSource pointer, the one
    // getFormattingSource returns.
    return reinterpret_cast<uintptr_t>(static_cast<PFInstanceDataSource*>(m_instance.get()));
}
