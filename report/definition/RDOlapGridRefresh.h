#pragma once
// The refresh of a report's OLAP grids after their data source changed, as
// the report structure orders it: cube by cube, each cube's information
// made available before its grids are refreshed from the OLAP server, and
// the dimensions the grids lost told at the end. The OLAP layer supplies
// the cubes and grids (installed with SetOlapCubeProvider); without it a
// report has none.
#include <cstdint>
#include <memory>
#include <vector>

class RDReportDefinition;

class RDOlapGridRefreshTarget {
public:
    // What a refresh lost.
    static constexpr uint32_t DimensionsMissing = 0x1;
    static constexpr uint32_t SliceDimensionRemoved = 0x2;

    virtual ~RDOlapGridRefreshTarget() = default;
    // Refreshes the grid from the OLAP server; `losses` gets the bits above.
    [[nodiscard]] virtual uint32_t refreshFromServer(uint32_t& losses) = 0;
};

class RDOlapCubeRefreshTarget {
public:
    virtual ~RDOlapCubeRefreshTarget() = default;
    [[nodiscard]] virtual uint32_t makeInfoAvailable() = 0;
    // The grid objects of the report that show this cube.
    virtual std::vector<RDOlapGridRefreshTarget*> getGrids() = 0;
};

// The cubes of a report's cube manager, in its order, into `cubes` (the
// caller owns them for the walk); a status when they cannot be listed.
using RDOlapCubeProvider = uint32_t (*)(
    RDReportDefinition& definition, std::vector<std::unique_ptr<RDOlapCubeRefreshTarget>>& cubes);
// Installs `provider` (null: none) and returns the previous one.
RDOlapCubeProvider SetOlapCubeProvider(RDOlapCubeProvider provider);
RDOlapCubeProvider GetOlapCubeProvider();

// Refreshes every grid of every cube. A cube whose information cannot be
// had, or a grid failure, ends the walk with its code. After the last grid,
// 29464 when some grid misses dimensions, 29478 when some lost a slice or
// page dimension (chained after 29464 when both).
[[nodiscard]] uint32_t RefreshOlapGrids(const std::vector<RDOlapCubeRefreshTarget*>& cubes);
