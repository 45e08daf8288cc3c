#pragma once
// The report's OLAP grids refreshed from their servers: the cubes of the
// report's cube manager, each with the grid objects that show it, for the
// report-wide refresh, and the refresh of one grid from its cube, which
// binds the grid's view before the grid is pivoted, stored, moved to
// another cube or checked against its viewpoint.
#include "report/definition/RDOlapGridRefresh.h"

#include <memory>
#include <vector>

class RDOlapCubeInfo;
class RDReportDefinition;

// One cube of the report with its grids, in the report's order of grids.
class OlapReportCube : public RDOlapCubeRefreshTarget {
public:
    OlapReportCube(RDOlapCubeInfo& cube, std::vector<RDOlapGridRefreshTarget*> grids)
        : m_cube(cube), m_grids(std::move(grids))
    {
    }
    // The cube connected; 14597 when the user declines the connection.
    [[nodiscard]] uint32_t makeInfoAvailable() override;
    std::vector<RDOlapGridRefreshTarget*> getGrids() override { return m_grids; }

private:
    RDOlapCubeInfo& m_cube;
    std::vector<RDOlapGridRefreshTarget*> m_grids;
};

// Every cube of the report's cube manager that some OLAP grid object of the
// report shows; a grid on a cube the manager does not list is not walked.
// 14594 when the list cannot be made.
[[nodiscard]] uint32_t CollectOlapReportCubes(
    RDReportDefinition& definition, std::vector<std::unique_ptr<RDOlapCubeRefreshTarget>>& cubes);

// Installs CollectOlapReportCubes as the report's cube provider and
// RefreshOlapGrid as the grid objects' refresh from their cube.
void InstallOlapReportGridRefresh();
