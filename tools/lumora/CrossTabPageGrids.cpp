/*
 * Gives formatted cross-tabs and OLAP grids their data through two plain functions, which reach
 * the live object through currentGrids. Constructing an object makes it current and destroying it
 * restores the one before, so nested objects must end in reverse order of creation.
 */
#include "tools/lumora/CrossTabPageGrids.h"

#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "formatting/grid/PFFormattedOLAPGridObject.h"
#include "tools/lumora/OlapGridPrint.h"
#include "tools/lumora/CrossTabCommand.h"
#include "totals/valuegrids/DSValueGrid.h"

namespace {

CrossTabPageGrids* currentGrids = nullptr;

DSValueGrid* findGrid(RDCrossTabObject& crossTab, FormulaDataSource*)
{
    return currentGrids ? currentGrids->gridOf(crossTab) : nullptr;
}

uint32_t prepareOlapGrid(RDOlapGridObject& grid, FormulaDataSource*)
{
    return PrepareOlapGridView(grid);
}

} // namespace

CrossTabPageGrids::CrossTabPageGrids(ReportRun& report) : run(report), previousGrids(currentGrids)
{
    currentGrids = this;
    SetFormattedCrossTabGridFinder(&findGrid);
    SetFormattedOlapGridPreparer(&prepareOlapGrid);
}

CrossTabPageGrids::~CrossTabPageGrids()
{
    currentGrids = previousGrids;
    // With an outer object left, the hooks stay installed, since they serve whichever object is
    // current.
    if (!previousGrids) {
        SetFormattedCrossTabGridFinder(nullptr);
        SetFormattedOlapGridPreparer(nullptr);
    }
    for (auto& [crossTab, grid] : grids)
        if (grid)
            grid->release();
}

DSCrossTabGrid* CrossTabPageGrids::gridOf(RDCrossTabObject& crossTab)
{
    const auto found = grids.find(&crossTab);
    if (found != grids.end())
        return found->second;
    DSCrossTabGrid* grid = nullptr;
    if (ComputeRunCrossTabGrid(run, crossTab, grid) != 0)
        grid = nullptr;
    // A failed computation is stored as null too, so later lookups do not compute it again.
    grids.emplace(&crossTab, grid);
    return grid;
}
