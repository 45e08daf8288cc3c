/*
 * Answers page formatting's questions about a data source: its cancel and halt state, its
 * drill-down level, the data contexts to read from and the groups that a record or chart element
 * belongs to. Record numbers passed in count from 1, with 0 for no record, while the data source's
 * positions count from 0, hence the subtraction before each path lookup. A record that cannot be
 * placed gives an empty result with status 0; other failures are passed on as a status.
 */
#include "formatting/adapters/PFDataSourceInstance.h"

#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "formatting/adapters/PFRecordContext.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <algorithm>
#include <new>
#include <optional>

// A negative count becomes 0, and the group queries then find no level in range.
PFDataSourceInstance::PFDataSourceInstance(DSDataSource& dataSource, int32_t groupCount)
    : m_dataSource(dataSource), m_groupCount(std::max(groupCount, 0))
{
}

PFDataSourceInstance::~PFDataSourceInstance()
{
    // Gives back the reference that keepInitialState took.
    if (m_initialState)
        m_initialState->release();
}

uint32_t PFDataSourceInstance::createForPages(DSDataSource& dataSource, int32_t groupCount,
    DSSubreportRunContext* runContext, std::unique_ptr<PFDataSourceInstance>& made)
{
    made.reset(new (std::nothrow) PFDataSourceInstance(dataSource, groupCount));
    if (!made)
        return ReportError(Status::MemoryFull);
    made->setSubreportRunContext(runContext);
    // On failure the instance is destroyed, so the caller gets either a complete one or null with
    // a status.
    if (const uint32_t status = made->keepInitialState()) {
        made.reset();
        return status;
    }
    return 0;
}

uint32_t PFDataSourceInstance::keepInitialState()
{
    FLFormulaVariableState* working = m_dataSource.getWorkingFormulaState();
    FLFormulaVariableState* copy
        = working ? FLFormulaVariableState::create(*working, FLStateKind::DataSource, nullptr) : nullptr;
    // A data source without a working state is reported in the same way as a failed copy.
    if (!copy)
        return ReportError(Status::MemoryFull);
    // The earlier copy is released only once the new one exists and is held, so a failed call
    // leaves the earlier state in place.
    copy->addRef();
    if (m_initialState)
        m_initialState->release();
    m_initialState = copy;
    return 0;
}

void PFDataSourceInstance::setRecordWindow(uint32_t first, uint32_t count, uint16_t level)
{
    // The flag, not the numbers, marks the window as set, so a window at level 0 still overrides
    // the data source's own drill-down level. The first record and the count reach only contexts
    // created after this call.
    m_windowed = true;
    m_windowFirst = first;
    m_windowCount = count;
    m_windowLevel = level;
}

int32_t PFDataSourceInstance::getDrillDownLevel() const
{
    if (m_windowed)
        return m_windowLevel;
    uint16_t level = 0;
    // A failed query counts as level 0 and is not reported.
    if (const_cast<DSDataSource&>(m_dataSource).getDrillDownGroupLevel(level) != 0)
        return 0;
    return level;
}

bool PFDataSourceInstance::checkCancel(bool)
{
    // The records are all read before formatting starts: only a cancel
    // the data source saw counts.
    return m_dataSource.isCancelled();
}

bool PFDataSourceInstance::isCancelled() const
{
    return m_dataSource.isCancelled();
}

bool PFDataSourceInstance::isHalted() const
{
    return m_halted || m_dataSource.isHaltRequested();
}

bool PFDataSourceInstance::areAllStagesDone() const
{
    return m_dataSource.isFirstPassFinished();
}

bool PFDataSourceInstance::hasParameters() const
{
    return m_dataSource.hasActiveParameters();
}

DSSummaryInfoList* PFDataSourceInstance::getRunningTotalSummaryInfo()
{
    const DSReportState* state = m_dataSource.getReportState();
    DSSummaryInfoList* list = state ? state->getSummaryInfoList() : nullptr;
    // An empty list is answered as null, so callers have one case to test for no running totals.
    return list && list->getSize() > 0 ? list : nullptr;
}

uint32_t PFDataSourceInstance::createDataContext(std::unique_ptr<PFFormattingDataContext>& made)
{
    auto* context = new (std::nothrow) PFRecordContext(m_dataSource);
    // A context that was allocated but did not become ready is dropped and reported as out of
    // memory, like a failed allocation.
    if (context && !context->isReady()) {
        delete context;
        context = nullptr;
    }
    if (context)
        context->setSubreportRunContext(m_runContext);
    if (context && m_windowed)
        context->setRecordWindow(m_windowFirst, m_windowCount);
    made.reset(context);
    return made ? 0 : ReportError(Status::MemoryFull);
}

uint32_t PFDataSourceInstance::getGroupValueList(uint16_t level, uint32_t recordNumber,
    std::vector<PFGroupValueEntry>& list)
{
    list.clear();
    // The groups listed lie one level below `level`, so it must be less than the group count: with
    // 3 groups, level 2 lists the groups of level 3, and level 3 has nothing below it.
    if (recordNumber == 0 || static_cast<int32_t>(level) >= m_groupCount)
        return 0;
    GroupPath position;
    // Level 0 needs no lookup: the path stays empty and the outermost groups are listed.
    if (level > 0 && m_dataSource.getGroupPathOfPosition(level, recordNumber - 1, position) != Status::Ok)
        return 0;
    position.setCount(level);
    std::unique_ptr<DSTotalsGroupIterator> groups;
    if (const uint32_t status = m_dataSource.createGroupIterator(static_cast<uint16_t>(level + 1), position, groups))
        return status;
    try {
        // The listing ends at the first index without a group, or at MostGroupValueEntries if
        // there are more.
        for (uint32_t index = 0; groups && index < MostGroupValueEntries; ++index) {
            std::unique_ptr<DSTotalsGroupIterator> group;
            if (const uint32_t status = groups->getGroupAt(index, group))
                return status;
            if (!group)
                break;
            DSGroupDescriptor descriptor;
            if (const uint32_t status = group->getDescriptor(descriptor))
                return status;
            // The keys of the enclosing groups are written over the start of the path, so its text
            // covers the way down from the outermost group: at level 2, entries 1 and 2 come from
            // the record's position and entry 3 stays the group's own.
            for (uint16_t key = 1; key <= level; ++key)
                descriptor.path.setEntry(key, position.getEntry(key));
            PFGroupValueEntry entry;
            entry.text = descriptor.name;
            entry.groupLevel = static_cast<uint16_t>(level + 1);
            m_dataSource.getGroupPathText(entry.groupPath, descriptor.path);
            list.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        // A partly filled list is not handed out with this error.
        list.clear();
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t PFDataSourceInstance::getChartDrillDownValue(uint16_t level, const DSGroupValueGrid* grid, uint32_t groupIndex,
    uint32_t valueIndex, uint32_t recordNumber, PFGroupValueEntry& entry, bool& found)
{
    entry = PFGroupValueEntry();
    found = false;
    if (static_cast<int32_t>(level) >= m_groupCount)
        return 0;
    // A chart inside a group charts the groups below the one its record
    // stands in; one of the report area charts the outermost groups.
    GroupPath position;
    if (level > 0 && (recordNumber == 0
            || m_dataSource.getGroupPathOfPosition(level, recordNumber - 1, position) != Status::Ok))
        return 0;
    std::optional<DSGroupDescriptor> group;
    GroupPath path;
    if (const uint32_t status
        = m_dataSource.findChartElementGroup(level, position, grid, groupIndex, valueIndex, group, &path))
        return status;
    // An element without a group is no error: `found` stays false and the status is 0.
    if (!group)
        return 0;
    entry.text = group->name;
    // The level is taken from the path that was found, not worked out from `level`.
    entry.groupLevel = path.getCount();
    m_dataSource.getGroupPathText(entry.groupPath, path);
    found = true;
    return 0;
}

uint32_t PFDataSourceInstance::getGroupPathText(uint16_t level, uint32_t recordNumber, CString& text)
{
    text = CString();
    // Here `level` is the group's own level, counted from 1, so the group count itself is still
    // valid, unlike in getGroupValueList.
    if (level == 0 || recordNumber == 0 || static_cast<int32_t>(level) > m_groupCount)
        return 0;
    GroupPath path;
    if (m_dataSource.getGroupPathOfPosition(level, recordNumber - 1, path) != Status::Ok || path.getCount() == 0)
        return 0;
    m_dataSource.getGroupPathText(text, path);
    return 0;
}

uint32_t PFDataSourceInstance::getGroupPathOfRecord(uint16_t level, uint32_t recordNumber, GroupPath& path)
{
    path = GroupPath();
    if (level == 0 || recordNumber == 0 || static_cast<int32_t>(level) > m_groupCount)
        return 0;
    // A record the totaller does not place (past the end) has no groups.
    if (m_dataSource.getGroupPathOfPosition(level, recordNumber - 1, path) != Status::Ok)
        path = GroupPath();
    return 0;
}
