/*
 * Computes one group's cross-tab by running a temporary cross-tab totaller over that group's
 * records. computeGrid finds the group's node from a level and a position, reads its records by
 * number, accumulates those that meet the conditions and then builds the grid.
 * DSTotaller::computeGroupCrossTab wraps it and turns a failure into GridFillFailed with the cause
 * attached. The info and the totaller last only for the call; the grid alone is passed out.
 */
#include "totals/chartgrids/DSGroupCrossTab.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/tree/DSTotallerNode.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <memory>
#include <new>

namespace {

uint32_t computeGrid(const DSTotaller& totaller, const DSCrossTabTotallerInfo::Description& description,
    uint16_t level, uint32_t position, DSGridRecordSource& records, const DSGridObjectView* gridObject,
    DSCrossTabGrid*& grid)
{
    // Declared before the cross-tab totaller, which is constructed on it, so that it is destroyed
    // after it.
    std::unique_ptr<DSCrossTabTotallerInfo> info;
    if (const uint32_t status = DSCrossTabTotallerInfo::create(totaller.getTotallerInfo(), description, info))
        return status;
    std::unique_ptr<DSCrossTabTotaller> crossTab(new (std::nothrow) DSCrossTabTotaller(*info));
    if (!crossTab)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = crossTab->initialize(const_cast<DSTotaller*>(&totaller)))
        return status;
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = totaller.getNodeForRecord(level, position, node, true))
        return status;
    // The group's records are numbered in one run: first 20 and count 3 read records 20, 21 and
    // 22. Without a node the count is 0 and the grid is built from no records.
    const uint32_t first = node ? node->getFirstRecordNumber() : 0;
    const uint32_t count = node ? node->getRecordCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        DSRecord* record = nullptr;
        if (const uint32_t status = records.readRecord(first + i, record))
            return status;
        if (!record)
            break;
        bool hold = true;
        if (const uint32_t status = records.conditionsHold(*record, hold))
            return status;
        if (hold)
            if (const uint32_t status = crossTab->accumulateRecord(*record))
                return status;
    }
    if (const uint32_t status = crossTab->buildGrid(gridObject))
        return status;
    grid = crossTab->takeGrid(true);
    return Status::Ok;
}

} // namespace

uint32_t DSTotaller::computeGroupCrossTab(const DSCrossTabTotallerInfo::Description& description, uint16_t level,
    uint32_t position, DSGridRecordSource& records, const DSGridObjectView* gridObject, DSCrossTabGrid*& grid) const
{
    grid = nullptr;
    // The caller gets a grid only with an Ok status; otherwise `grid` is null on return.
    const uint32_t status = computeGrid(*this, description, level, position, records, gridObject, grid);
    if (status && grid) {
        grid->release();
        grid = nullptr;
    }
    return status ? ReportError(GridFillFailed, status) : Status::Ok;
}
