/*
 * Pairs each cube of a report with the grid objects that show it and hands the pairs to the
 * report-wide refresh. Control arrives through two callbacks that have to be installed first: one
 * builds the list of targets, the other refreshes a single grid from a given cube. The targets
 * keep a reference to the cube and plain pointers to the grids, so they can be used only while
 * those objects live.
 */
#include "analysis/olapview/OlapReportGridRefresh.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <new>

namespace {

uint32_t refreshGridFromCube(RDOlapCubeInfo& cube, RDOlapGridObject& grid)
{
    return RefreshOlapGrid(&cube, &grid);
}

} // namespace

uint32_t OlapReportCube::makeInfoAvailable()
{
    ComPtr<IUnknown> connection;
    if (const uint32_t status = m_cube.connect(connection.out()))
        return status;
    // A connect that reports success but hands back no connection counts as the user declining; a
    // failing status was already passed on unchanged.
    return connection ? Status::Ok : ReportError(Status::UserCancelled);
}

uint32_t CollectOlapReportCubes(
    RDReportDefinition& definition, std::vector<std::unique_ptr<RDOlapCubeRefreshTarget>>& cubes)
{
    cubes.clear();
    if (!definition.hasOlapGrids())
        return Status::Ok;
    RDOLAPCubeManager* manager = definition.getOlapCubeManager();
    if (!manager)
        return ReportError(Status::MemoryFull);
    const RDOlapCubeInfoList& infos = manager->getCubes();
    try {
        for (int32_t c = 0; c < infos.getSize(); ++c) {
            RDOlapCubeInfo* info = infos.getInfo(c);
            if (!info)
                continue;
            std::vector<RDOlapGridRefreshTarget*> grids;
            for (int32_t g = 0; g < definition.getOlapGridObjectCount(); ++g) {
                auto* grid = dynamic_cast<RDOlapGridObject*>(definition.getOlapGridObjectAt(g));
                const RDOlapGridDefinition* gridDefinition = grid ? grid->getOlapGridDefinition() : nullptr;
                // Cubes are matched by address. With cubes A and B and grids on A, B, A, the
                // result is A with two grids, then B with one.
                if (gridDefinition && gridDefinition->getCubeInfo() == info)
                    grids.push_back(grid);
            }
            if (!grids.empty())
                cubes.push_back(std::make_unique<OlapReportCube>(*info, std::move(grids)));
        }
    } catch (const std::bad_alloc&) {
        cubes.clear();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

void InstallOlapReportGridRefresh()
{
    SetOlapCubeProvider(&CollectOlapReportCubes);
    SetOlapGridCubeRefresh(&refreshGridFromCube);
}
