// An OLAP grid's cells fetched through its document's OLAP grid manager,
// and its cube bound through its report's cube manager.
#include "analysis/olap/definition/RDOlapGridDefinition.h"

#include "analysis/grid/RDGridOwner.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "totals/olap/DSOlapValueGridManager.h"
#include "totals/valuegrids/DSCellRange.h"

namespace {

// The printing's request to the document's OLAP grid manager; none when
// the manager is not the grid-keeping one or the grid is not the report's.
DSOlapValueGridManager* requestOf(const RDOlapGridDefinition& definition, DSOlapGridManager& manager,
    const CString& key, IUnknown* viewpoint, DSOlapGridRequest& request)
{
    // A failed cast yields null rather than an exception, so a manager of another kind, a grid
    // without an owner and an owner without a report all end in the same null answer.
    auto* olap = dynamic_cast<DSOlapValueGridManager*>(&manager);
    RDGridOwner* owner = definition.getOwner();
    if (!olap || !owner || !owner->getReportDefinition())
        return nullptr;
    request.gridNumber = static_cast<uint16_t>(owner->getGridNumber());
    request.key = key;
    // The grid object is looked up by the number just stored, so the number has to be set first. A
    // number with no object ends the request.
    request.gridObject = olap->getStreamManager().getContext().gridObjectOf(request.gridNumber);
    if (!request.gridObject)
        return nullptr;
    // The undefined field comes from the first row group only. A grid without rows, or whose first
    // row is not an OLAP row, sends null.
    const auto* first = definition.getRowGroupingCount() > 0
        ? dynamic_cast<const RDOlapGridRow*>(definition.getRowGrouping(0))
        : nullptr;
    request.undefinedField = first ? first->getGenerationField() : nullptr;
    request.query = viewpoint;
    return olap;
}

} // namespace

// Delegates to fetchGridRows with a range running from 3 to MostPositions. Passing the range, not
// null, is what makes that method fetch the cells as well as find the grid.
uint32_t RDOlapGridDefinition::fetchGridData(DSOlapGridManager& manager, const CString& key, DSOLAPGrid*& grid) const
{
    // Every row the server's axis has.
    DSCellRange range;
    range.set(3, DSOlapValueGridManager::MostPositions);
    return fetchGridRows(manager, key, &range, grid);
}

// With a null range the grid is only found or made, and its cells are not fetched. On failure the
// caller's pointer stays null.
uint32_t RDOlapGridDefinition::fetchGridRows(DSOlapGridManager& manager, const CString& key, const DSCellRange* range,
    DSOLAPGrid*& grid) const
{
    grid = nullptr;
    IUnknown* viewpoint = nullptr;
    getViewpoint(viewpoint);
    // Takes over the reference getViewpoint handed out, so it is released on every return. The
    // request carries the same pointer uncounted, so this hold must outlast both manager calls.
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
    DSOlapGridRequest request;
    DSOlapValueGridManager* olap = requestOf(*this, manager, key, viewpoint, request);
    if (!olap)
        return ReportError(Status::NotSupported);
    // Grids kept by an older engine are made again.
    if (olap->getStreamManager().getStoreVersion() < DSValueGridManager::FormatVersion)
        olap->discardGrids();
    // A local pointer keeps a grid whose cells failed to arrive from reaching the caller.
    DSOLAPGrid* found = nullptr;
    if (uint32_t status = olap->getOlapGrid(request, found, range))
        return status;
    if (range)
        if (uint32_t status = olap->fetchOlapGridData(request, *found))
            return status;
    grid = found;
    return 0;
}

uint32_t RDOlapGridDefinition::ensureGridData(DSOlapGridManager& manager, const CString& key,
    const std::function<uint32_t()>& refresh) const
{
    // The request carries no viewpoint here; the caller's refresh function is handed on to the
    // manager instead.
    DSOlapGridRequest request;
    DSOlapValueGridManager* olap = requestOf(*this, manager, key, nullptr, request);
    if (!olap)
        return ReportError(Status::NotSupported);
    return olap->ensureOlapGridData(request, refresh);
}

bool RDOlapGridDefinition::bindCubeInfo(RDOlapCubeInfo* cubeInfo)
{
    RDGridOwner* owner = getOwner();
    RDReportDefinition* report = owner ? owner->getReportDefinition() : nullptr;
    RDOLAPCubeManager* cubes = report ? report->getOlapCubeManager() : nullptr;
    RDOlapCubeInfo* listed = nullptr;
    if (!cubeInfo || !cubes || !cubes->getOrAdd(*cubeInfo, listed) || !listed)
        return false;
    // Binds the entry the cube manager answered with, which need not be the object passed in. When
    // any check above fails, the present binding is left alone.
    setCubeInfo(listed);
    return true;
}
