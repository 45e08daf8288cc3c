// The OLAP grid object's side of its viewpoint: refreshed from the server
// and checked against the viewpoint for the report's refresh, moved to
// another cube, and its fetched data dropped when the grid changes shape.
#include "analysis/olap/object/RDOlapGridObject.h"

#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

namespace {

RDFieldManager* fieldManagerOf(const RDOlapGridObject& grid)
{
    const RDReportDefinition* report = grid.RDReportObject::getReportDefinition();
    return report ? dynamic_cast<RDFieldManager*>(report->getFieldManager()) : nullptr;
}

// Whether the viewpoint's chain has its source (a cube); a view read from
// a file has none until it is bound.
bool isViewBound(const RDOlapGridDefinition& definition)
{
    ComPtr<IUnknown> viewpoint;
    definition.getViewpoint(*viewpoint.out());
    auto view = viewpoint ? ComPtr<IOlapView>::query(viewpoint.get(), IID_IOlapView) : ComPtr<IOlapView>();
    ComPtr<IOlapView> root;
    ComPtr<IUnknown> source;
    return view && GetRootOlapView(view.get(), root) == 0 && GetOlapItemObject(root.get(), source) == 0 && source;
}

} // namespace

uint32_t RDOlapGridObject::refreshFromServer(uint32_t& losses)
{
    losses = 0;
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDFieldManager* manager = fieldManagerOf(*this);
    if (!definition || !manager)
        return ReportError(Status::NotSupported);
    if (uint32_t status = refreshFromCube())
        return status;
    IUnknown* viewpoint = nullptr;
    definition->getViewpoint(viewpoint);
    uint8_t flags = 0;
    const uint32_t status = definition->synchronizeWithViewpoint(viewpoint, *manager, flags);
    if (viewpoint)
        viewpoint->Release();
    if (flags & RDOlapGridDefinition::DimensionLeftAxis)
        losses |= DimensionsMissing;
    if (flags & RDOlapGridDefinition::ConditionDropped)
        losses |= SliceDimensionRemoved;
    return status;
}

uint32_t RDOlapGridObject::rebuildFromServer(uint32_t& losses)
{
    if (uint32_t status = refreshFromServer(losses))
        return status;
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDFieldManager& manager = *fieldManagerOf(*this);
    if (uint32_t status = definition->rebuildFromViewpoint(manager))
        return status;
    if (definition->getCornerCell())
        if (uint32_t status = definition->ensureSummaryField(manager))
            return status;
    layout();
    return 0;
}

uint32_t RDOlapGridObject::changeCube(RDOlapCubeInfo* cubeInfo)
{
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDFieldManager* manager = fieldManagerOf(*this);
    if (!definition || !manager)
        return ReportError(Status::NotSupported);
    // The move reads the view's axes: a view not yet bound (a grid just
    // read from its file) is bound on the grid's own cube first.
    if (cubeInfo != definition->getCubeInfo() && !isViewBound(*definition))
        if (uint32_t status = refreshFromCube())
            return status;
    return definition->changeCube(*manager, cubeInfo);
}

uint32_t RDOlapGridObject::updateLocation(RDOlapCubeInfo* cubeInfo)
{
    const uint32_t moved = changeCube(cubeInfo);
    if (moved && moved != OlapStatus::DimensionNotFound)
        return moved;
    // The move's error chain is what the caller reports; dropping the
    // instances (which tells nothing the caller asks for) must not replace
    // it.
    const CSErrorInfoRef pending = GetCurrentError();
    (void)invalidateInstances(0);
    if (m_sectionHeading)
        if (const uint32_t status = m_sectionHeading->followRelocatedGrid())
            return status;
    // The charts on the grid made their queries on the cube it left.
    if (const uint32_t status = refreshDependentCharts(false))
        return status;
    if (moved)
        return SetCurrentError(pending);
    ClearCurrentError();
    return 0;
}

void RDOlapGridObject::dropFetchedData()
{
    (void)invalidateInstances(0);
    ClearCurrentError();
}
