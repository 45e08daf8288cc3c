#include "report/definition/RDOlapGridRefresh.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/object/InstalledMaker.h"
#include "report/definition/RDReportDefinition.h"

namespace {

constexpr uint32_t GridDimensionsMissing = 29464;
constexpr uint32_t GridSliceDimensionRemoved = 29478;

InstalledMaker<RDOlapCubeProvider> installedProvider;

} // namespace

RDOlapCubeProvider SetOlapCubeProvider(RDOlapCubeProvider provider)
{
    return installedProvider.exchange(provider);
}

RDOlapCubeProvider GetOlapCubeProvider()
{
    return installedProvider.get();
}

uint32_t RefreshOlapGrids(const std::vector<RDOlapCubeRefreshTarget*>& cubes)
{
    uint32_t losses = 0;
    for (RDOlapCubeRefreshTarget* cube : cubes) {
        if (!cube)
            continue;
        if (const uint32_t status = cube->makeInfoAvailable())
            return status;
        for (RDOlapGridRefreshTarget* grid : cube->getGrids()) {
            uint32_t lost = 0;
            if (grid) {
                if (const uint32_t status = grid->refreshFromServer(lost))
                    return status;
            }
            losses |= lost;
        }
    }
    uint32_t status = 0;
    if (losses & RDOlapGridRefreshTarget::DimensionsMissing)
        status = ReportError(GridDimensionsMissing);
    if (losses & RDOlapGridRefreshTarget::SliceDimensionRemoved)
        status = ReportError(GridSliceDimensionRemoved, status);
    return status;
}

uint32_t RDReportDefinition::refreshOlapGrids()
{
    const RDOlapCubeProvider provider = GetOlapCubeProvider();
    return provider ? RefreshOlapGrids(provider(*this)) : 0;
}
