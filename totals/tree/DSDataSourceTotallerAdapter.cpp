#include "totals/tree/DSDataSourceTotallerAdapter.h"

#include "data/sources/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerAccess.h"
#include "totals/tree/DSTotallerInfo.h"

#include <algorithm>
#include <new>

namespace {

DSTotallerSavedFormWriter installedSavedFormWriter = nullptr;

uint32_t makeDataSourceTotaller(DSDataSource& dataSource, std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    DSReportState* state = dataSource.getReportState();
    if (!state)
        return ReportError(Status::NotSupported);
    CSObject* held = nullptr;
    if (const uint32_t status = state->getTotallerInfo(held))
        return status;
    auto* info = dynamic_cast<DSTotallerInfo*>(held);
    if (!info)
        return ReportError(Status::NotSupported);
    return DSDataSourceTotallerAdapter::create(info, !dataSource.isTwoPassesNeeded(), made);
}

} // namespace

DSDataSourceTotallerAdapter::DSDataSourceTotallerAdapter(DSTotallerInfo* info, bool sequential,
    std::unique_ptr<DSTotaller> totaller)
    : m_info(info), m_sequential(sequential), m_totaller(std::move(totaller))
{
    if (m_info)
        m_info->addRef();
}

DSDataSourceTotallerAdapter::~DSDataSourceTotallerAdapter()
{
    m_access.reset();
    m_totaller.reset();
    if (m_info)
        m_info->release();
}

uint32_t DSDataSourceTotallerAdapter::create(DSTotallerInfo* info, bool sequential,
    std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    if (!info)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSTotaller> totaller;
    if (const uint32_t status = DSTotaller::create(info, sequential, totaller))
        return status;
    auto* adapter = new (std::nothrow) DSDataSourceTotallerAdapter(info, sequential, std::move(totaller));
    if (!adapter)
        return ReportError(Status::MemoryFull);
    made.reset(adapter);
    return Status::Ok;
}

uint32_t DSDataSourceTotallerAdapter::accumulateRecord(DSRecord& record)
{
    if (!m_totaller)
        return ReportError(Status::NotSupported);
    uint32_t before[DSTotaller::LevelCount];
    for (uint16_t level = 0; level < DSTotaller::LevelCount; ++level)
        before[level] = m_totaller->getGroupCount(level);
    if (const uint32_t status = m_totaller->accumulateRecord(record))
        return status;
    try {
        m_groupStarts.resize(DSTotaller::LevelCount);
        for (uint16_t level = 0; level < DSTotaller::LevelCount; ++level) {
            if (m_totaller->getGroupCount(level) != before[level])
                m_groupStarts[level].push_back(m_fed);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    ++m_fed;
    return Status::Ok;
}

uint32_t DSDataSourceTotallerAdapter::finishPass(CSStatusSink* sink)
{
    if (!m_totaller)
        return ReportError(Status::NotSupported);
    return m_totaller->finishPass(sink);
}

void DSDataSourceTotallerAdapter::discardWorkingState()
{
    m_access.reset();
    m_totaller.reset();
    m_groupStarts.clear();
    m_fed = 0;
    if (!m_info)
        return;
    std::unique_ptr<DSTotaller> fresh;
    if (DSTotaller::create(m_info, m_sequential, fresh) == Status::Ok)
        m_totaller = std::move(fresh);
}

bool DSDataSourceTotallerAdapter::isGroupComplete(uint16_t level, uint32_t position)
{
    if (level >= m_groupStarts.size())
        return false;
    const std::vector<uint32_t>& starts = m_groupStarts[level];
    return std::upper_bound(starts.begin(), starts.end(), position) != starts.end();
}

uint16_t DSDataSourceTotallerAdapter::getGroupStartLevel(uint32_t position)
{
    for (uint16_t level = 1; level < m_groupStarts.size(); ++level) {
        const std::vector<uint32_t>& starts = m_groupStarts[level];
        if (std::binary_search(starts.begin(), starts.end(), position))
            return level;
    }
    return 0;
}

uint16_t DSDataSourceTotallerAdapter::getGroupLevelCount()
{
    uint16_t levels = 0;
    for (uint16_t level = 1; level < m_groupStarts.size(); ++level) {
        if (!m_groupStarts[level].empty())
            levels = level;
    }
    return levels;
}

std::vector<uint32_t> DSDataSourceTotallerAdapter::getGroupStarts(uint16_t level)
{
    if (level >= m_groupStarts.size())
        return {};
    return m_groupStarts[level];
}

uint32_t DSDataSourceTotallerAdapter::storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length)
{
    start = 0;
    length = 0;
    if (!m_totaller || !installedSavedFormWriter)
        return ReportError(Status::NotSupported);
    return installedSavedFormWriter(*m_totaller, target, start, length);
}

DSTotallerSavedFormWriter SetDSTotallerSavedFormWriter(DSTotallerSavedFormWriter writer)
{
    const DSTotallerSavedFormWriter previous = installedSavedFormWriter;
    installedSavedFormWriter = writer;
    return previous;
}

DSGroupTreeStatistics DSDataSourceTotallerAdapter::getGroupTreeStatistics() const
{
    DSGroupTreeStatistics statistics;
    if (m_totaller)
        m_totaller->getGroupAndSummaryCounts(statistics.nodes, statistics.summaryValues);
    statistics.builtWhileReading = m_totaller != nullptr;
    return statistics;
}

DSTotalsAccess* DSDataSourceTotallerAdapter::getTotalsAccess()
{
    if (!m_totaller)
        return nullptr;
    if (!m_access)
        m_access.reset(new (std::nothrow) DSTotallerAccess(*m_totaller));
    return m_access.get();
}

void InstallDataSourceTotaller()
{
    (void)SetDSDataSourceTotallerMaker(&makeDataSourceTotaller);
}
