/*
 * Supplies page formatting with computed grids through two installed hooks. While a
 * CrossTabPageGrids lives, currentGrids points to it and findGrid passes each request to its
 * gridAt. Cross-tabs in detail and page sections get a grid that depends on the record; the others
 * share one cached grid each. The destructor gives up the uses held on both kinds.
 */
#include "tools/lumora/analysis/CrossTabPageGrids.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "data/records/DSDataContext.h"
#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "formatting/grid/PFFormattedOLAPGridObject.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/analysis/CrossTabCommand.h"
#include "tools/lumora/analysis/OlapGridPrint.h"
#include "totals/valuegrids/DSValueGrid.h"

namespace {

CrossTabPageGrids* currentGrids = nullptr;

DSValueGrid* findGrid(RDCrossTabObject& crossTab, FormulaDataSource*, DSDataContext* record)
{
    return currentGrids ? currentGrids->gridAt(crossTab, record) : nullptr;
}

// No group owns a detail or page section: the grid follows the record.
bool printsPerRecordGroup(const RDCrossTabObject& crossTab)
{
    const RDSection* section = crossTab.getSection();
    return section && !section->isReportOrGroupSection();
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
    // Objects must end in the reverse order of their making, or currentGrids would point to one
    // already gone. The hooks stay installed while an outer object remains.
    currentGrids = previousGrids;
    if (!previousGrids) {
        SetFormattedCrossTabGridFinder(nullptr);
        SetFormattedOlapGridPreparer(nullptr);
    }
    for (auto& [crossTab, grid] : grids)
        if (grid)
            grid->release();
    for (DSCrossTabGrid* grid : printingGrids)
        grid->release();
}

DSCrossTabGrid* CrossTabPageGrids::gridOf(RDCrossTabObject& crossTab)
{
    // A stored null counts as found, so a cross-tab whose computation failed is not tried again on
    // every page.
    const auto found = grids.find(&crossTab);
    if (found != grids.end())
        return found->second;
    DSCrossTabGrid* grid = nullptr;
    if (ComputeRunCrossTabGrid(run, crossTab, grid) != 0)
        grid = nullptr;
    grids.emplace(&crossTab, grid);
    return grid;
}

DSCrossTabGrid* CrossTabPageGrids::gridAt(RDCrossTabObject& crossTab, DSDataContext* record)
{
    if (record && printsPerRecordGroup(crossTab))
        return printingGridOf(crossTab, *record);
    return gridOf(crossTab);
}

DSCrossTabGrid* CrossTabPageGrids::printingGridOf(RDCrossTabObject& crossTab, DSDataContext& record)
{
    CSObject* handed = nullptr;
    if (record.getCrossTabGrid(&crossTab, handed) != 0)
        return nullptr;
    // Several records of one group can hand back the same grid. The set accepts it once, so one
    // use is added here and one released at the end.
    auto* grid = dynamic_cast<DSCrossTabGrid*>(handed);
    // The grid manager may let a grid go once no one uses it; the pages
    // keep theirs until they are done.
    if (grid && printingGrids.insert(grid).second)
        grid->addRef();
    return grid;
}
