/*
 * Builds the value grid of a detail chart or map while its group's records go by, and hands the
 * grid on when the group closes. makeChartTotaller decides whether an info gets this totaller or
 * the plain one. accumulateDetail then either writes a grid row at once or feeds the record to the
 * inherited totals, depending on m_oneRowPerRecord. The closing finishDetail fills the grid from
 * those totals where needed, keys it and passes it to the installed registrar or the grid manager.
 * m_grid is made on demand and moved out at the end, so a later request makes a fresh one.
 */
#include "totals/chartgrids/DSDetailValueGridTotaller.h"

#include "data/records/DSRecord.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSourceBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/chartgrids/DSChartGridFilling.h"
#include "totals/chartgrids/DSChartGridRows.h"
#include "totals/instances/DSGridManager.h"
#include "totals/tree/DSDetailTotallerInfo.h"
#include "totals/tree/DSSubtotaller.h"

#include <atomic>
#include <new>

namespace {

uint32_t registerWithGridManager(std::unique_ptr<DSGridValueBase> grid)
{
    // The grid manager is reached only through the grid's key, so the key must be set before the
    // grid comes here. If a link of the chain is null, the grid is destroyed on return, since this
    // function owns it.
    DSDataSourceBase* dataSource = grid && grid->getKey() ? grid->getKey()->getDataSource() : nullptr;
    DSDataSourceManager* manager = dataSource ? dataSource->getDataSourceManager() : nullptr;
    auto* grids = manager ? dynamic_cast<DSGridManager*>(manager->getGridManager()) : nullptr;
    // A document without a grid manager keeps no grids: the chart's grid
    // is filled again from the totaller when it is needed.
    if (!grids)
        return Status::Ok;
    return grids->addValueGrid(std::move(grid));
}

std::atomic<DSDetailGridRegistrar> installedRegistrar{nullptr};

uint32_t makeChartTotaller(DSTotallerInfo* info, std::unique_ptr<DSTotaller>& made)
{
    made.reset();
    // An info of another type, one without an analysis object, or an object without a view falls
    // through to the plain detail totaller.
    auto* detail = dynamic_cast<DSDetailTotallerInfo*>(info);
    const CSObject* object = detail ? detail->getAnalysisObject() : nullptr;
    std::unique_ptr<DSValueGridDefinitionView> view = object ? MakeValueGridDefinitionView(*object) : nullptr;
    if (!view)
        return DSDetailTotaller::create(info, made);
    // Read before the call because the view is moved in the same argument list, where the order of
    // evaluation is not fixed.
    const bool oneRow = view->isOneRowPerRecord();
    std::unique_ptr<DSDetailValueGridTotaller> chart;
    // No data source is known yet; accumulateDetail takes it from a record.
    if (const uint32_t status =
            DSDetailValueGridTotaller::createDetailTotaller(chart, info, oneRow, object, std::move(view), nullptr))
        return status;
    made = std::move(chart);
    return Status::Ok;
}

} // namespace

DSDetailGridRegistrar SetDSDetailGridRegistrar(DSDetailGridRegistrar registrar)
{
    return installedRegistrar.exchange(registrar);
}

DSDetailValueGridTotaller::DSDetailValueGridTotaller(DSTotallerInfo* info, bool oneRowPerRecord,
    const CSObject* analysisObject, std::unique_ptr<DSValueGridDefinitionView> view, DSDataSourceBase* dataSource)
    : DSDetailTotaller(info, oneRowPerRecord), m_object(analysisObject), m_view(std::move(view)),
      m_oneRowPerRecord(oneRowPerRecord), m_dataSource(dataSource)
{
}

uint32_t DSDetailValueGridTotaller::createDetailTotaller(std::unique_ptr<DSDetailValueGridTotaller>& made,
    DSTotallerInfo* info, bool oneRowPerRecord, const CSObject* analysisObject,
    std::unique_ptr<DSValueGridDefinitionView> view, DSDataSourceBase* dataSource)
{
    made.reset();
    if (!info || !info->isDetailTotallerInfo() || !view)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSDetailValueGridTotaller> totaller(new (std::nothrow)
            DSDetailValueGridTotaller(info, oneRowPerRecord, analysisObject, std::move(view), dataSource));
    if (!totaller)
        return ReportError(Status::MemoryFull);
    // On failure the half-started totaller is destroyed with its unique_ptr and `made` stays
    // empty.
    if (const uint32_t status = totaller->initialize())
        return status;
    made = std::move(totaller);
    return Status::Ok;
}

uint32_t DSDetailValueGridTotaller::initialize()
{
    if (const uint32_t status = startTree())
        return status;
    // The view's answer replaces the flag given to the constructor, and from here on it alone
    // decides between a row per record and totals.
    m_oneRowPerRecord = m_view->isOneRowPerRecord();
    return Status::Ok;
}

uint32_t DSDetailValueGridTotaller::accumulateDetail(DSRecord& record, uint32_t rowIndex)
{
    // Kept for the grid's key, which is built when the group closes and no record is at hand.
    if (!m_dataSource)
        m_dataSource = dynamic_cast<DSDataSourceBase*>(record.getDataSource());
    if (m_oneRowPerRecord) {
        uint32_t status = Status::Ok;
        DSGridValueBase* grid = getValueGrid(status);
        if (!grid)
            return status;
        return addRecordRow(*m_view, *grid, record, rowIndex);
    }
    // A condition that keeps only its specified groups leaves the others'
    // records out of the chart.
    for (uint16_t i = 0; i < m_view->getFilterConditionCount(); ++i) {
        // The record has to pass each filter condition; the first one it fails drops it with an Ok
        // status, so the pass goes on.
        bool inGroups = true;
        if (const uint32_t status = m_view->isInSpecifiedGroups(i, record, inGroups))
            return status;
        if (!inGroups)
            return Status::Ok;
    }
    return accumulateRecord(record);
}

DSGridValueBase* DSDetailValueGridTotaller::getValueGrid(uint32_t& status)
{
    status = Status::Ok;
    // The pointer returned is borrowed: m_grid keeps ownership until the closing finishDetail
    // resets it or moves it out.
    if (!m_grid) {
        if (m_view->isMap())
            m_grid.reset(new (std::nothrow) DSMapValueGrid(m_object));
        else
            m_grid.reset(new (std::nothrow) DSChartValueGrid(m_object));
        if (!m_grid)
            status = ReportError(Status::MemoryFull);
    }
    return m_grid.get();
}

uint32_t DSDetailValueGridTotaller::finishDetail(DSGridValueBase& grid)
{
    if (m_oneRowPerRecord)
        return Status::Ok;
    // The pass has to be finished before the grid is filled, since the fill reads the totals it
    // completes.
    if (const uint32_t status = finishPass())
        return status;
    // The status is kept while the tree is released, so the tree goes whether or not the fill
    // worked.
    const uint32_t status = fillGroupValueGrid(*m_view, 0, 0, 0, grid);
    releaseTree();
    return status;
}

uint32_t DSDetailValueGridTotaller::finishDetail(const DSSubtotaller& group)
{
    uint32_t status = Status::Ok;
    if (!getValueGrid(status))
        return status;
    // A partly filled grid is discarded, so the next getValueGrid starts from an empty member.
    if ((status = finishDetail(*m_grid)) != Status::Ok) {
        m_grid.reset();
        return status;
    }
    // A grid without rows besides its total row is not kept; the group's
    // other charts keep theirs.
    const int32_t totalRows = !m_oneRowPerRecord && m_view->hasGrandTotal() ? 1 : 0;
    // With groups and a grand total, a grid of 1 row holds just the total and is dropped, while 2
    // rows are kept. With a row per record the limit is 0, so a single record is enough.
    if (m_grid->getNumberOfRows() <= totalRows) {
        m_grid.reset();
        return Status::Ok;
    }
    auto key = std::unique_ptr<DSGridKey>(new (std::nothrow)
            DSGridKey(group.getFirstRecordNumber(), group.getLevel(), m_object, m_dataSource));
    if (!key)
        return ReportError(Status::MemoryFull);
    m_grid->setKey(std::move(key));
    // Loaded once, so the pointer tested is the one called even if the registrar is exchanged
    // meanwhile.
    const DSDetailGridRegistrar registrar = installedRegistrar.load();
    return registrar ? registrar(std::move(m_grid)) : registerWithGridManager(std::move(m_grid));
}

void InstallDSDetailValueGridTotaller()
{
    (void)SetDSDetailTotallerMaker(&makeChartTotaller);
}
