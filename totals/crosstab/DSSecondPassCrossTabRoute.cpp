/*
 * Totals a cross-tab over a run of saved records and connects data sources to the manager that
 * keeps such grids. The installed route finds the manager through the data source's document,
 * works out the grid number and key, and passes a callback that can compute the grid. That
 * callback describes the cross-tab, feeds the records to a totaller one by one and takes the grid
 * it builds.
 */
#include "totals/crosstab/DSSecondPassCrossTabRoute.h"

#include "data/records/DSRecurringRecord.h"
#include "data/sources/reading/DSSecondPassCrossTabGrids.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/crosstab/DSValueGridManager.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <memory>
#include <new>

uint32_t ComputeRecordRangeCrossTabGrid(RDReportObject& crossTab, DSDataSource& dataSource, uint32_t firstRecord,
    uint32_t recordCount, DSCrossTabGrid*& grid)
{
    grid = nullptr;
    DSCrossTabTotallerInfo::Description description;
    // Only the description is guarded here: running out of memory becomes a status, while a false
    // result means the object cannot be totalled as a cross-tab.
    try {
        if (!DescribeCrossTab(crossTab, description))
            return ReportError(Status::NotSupported);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return TotalCrossTabOverRecords(description, dataSource, firstRecord, recordCount, grid);
}

uint32_t TotalCrossTabOverRecords(const DSCrossTabTotallerInfo::Description& description, DSDataSource& dataSource,
    uint32_t firstRecord, uint32_t recordCount, DSCrossTabGrid*& grid)
{
    grid = nullptr;
    std::unique_ptr<DSCrossTabTotallerInfo> info;
    if (const uint32_t status = DSCrossTabTotallerInfo::create(nullptr, description, info))
        return status;
    DSCrossTabTotaller totaller(*info);
    if (const uint32_t status = totaller.initialize(nullptr))
        return status;
    // One past the last position: first record 10 with a count of 5 gives 15, so 10 to 14 are
    // read. A sum that does not fit is held at UINT32_MAX, since a wrapped end would be small and
    // stop the loop at once.
    const uint32_t end = recordCount > UINT32_MAX - firstRecord ? UINT32_MAX : firstRecord + recordCount;
    for (uint32_t position = firstRecord; position < end; ++position) {
        DSRecurringRecord record;
        bool pastEnd = true;
        // The body runs only while position is below end, so end is at least 1 and end - 1 cannot
        // wrap.
        if (const uint32_t status = dataSource.readRecord(position, record, pastEnd, nullptr, true, end - 1, true))
            return status;
        // Running out of records is no error: the grid is built from those already accumulated.
        if (pastEnd)
            break;
        const uint32_t status = totaller.accumulateRecord(record);
        // Reset before the status is tested, so the record is let go on the failing path too.
        record.reset();
        if (status)
            return status;
    }
    if (const uint32_t status = totaller.buildGrid(nullptr))
        return status;
    grid = totaller.takeGrid(true);
    return grid ? Status::Ok : ReportError(Status::NotSupported);
}

CString MakeCrossTabPrintingKey(const DSCrossTabPrinting& printing)
{
    return MakeInstanceKeyText({}, {printing.firstRecord});
}

bool FindCrossTabGridNumber(const RDReportObject& crossTab, uint16_t& gridNumber)
{
    gridNumber = 0;
    const RDSection* section = crossTab.getSection();
    const RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    // Stopping at UINT16_MAX keeps the cast below exact. Objects are matched by address, and since
    // 0 is also the first cross-tab's number, only the return value tells a match from a miss.
    for (int32_t i = 0; definition && i < definition->getCrossTabObjectCount() && i <= UINT16_MAX; ++i) {
        if (definition->getCrossTabObjectAt(i) == &crossTab) {
            gridNumber = static_cast<uint16_t>(i);
            return true;
        }
    }
    return false;
}

namespace {

uint32_t routeToGridManager(DSDataSource& dataSource, const DSCrossTabPrinting& printing, CSObject*& grid)
{
    grid = nullptr;
    RDReportDocument* document = dataSource.getDocument();
    DSDataSourceManager* dataSources = document ? document->getDataSourceManager() : nullptr;
    // A gap anywhere in the chain, or a manager of another type, leaves this null and is reported
    // below as NotSupported.
    auto* manager = dataSources ? dynamic_cast<DSCrossTabGridManager*>(dataSources->getCrossTabGridManager()) : nullptr;
    uint16_t gridNumber = 0;
    if (!manager || !printing.crossTab || !FindCrossTabGridNumber(*printing.crossTab, gridNumber))
        return ReportError(Status::NotSupported);
    CString key;
    try {
        key = MakeCrossTabPrintingKey(printing);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    auto* crossTab = const_cast<RDReportObject*>(printing.crossTab);
    // Captures locals by reference, so it must not be kept or called after this function returns.
    const auto make = [&](DSCrossTabGrid*& made) {
        return ComputeRecordRangeCrossTabGrid(*crossTab, dataSource, printing.firstRecord, printing.recordCount, made);
    };
    // The manager fills a DSCrossTabGrid pointer, which the CSObject reference parameter cannot
    // stand in for. It is copied out only on success, so a failure leaves the caller with null.
    DSCrossTabGrid* kept = nullptr;
    if (const uint32_t status = manager->getCrossTabGrid(gridNumber, key, make, kept))
        return status;
    grid = kept;
    return Status::Ok;
}

} // namespace

void InstallDSSecondPassCrossTabRoute()
{
    (void)SetDSSecondPassCrossTabRoute(&routeToGridManager);
}
