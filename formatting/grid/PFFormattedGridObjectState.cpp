/*
 * Overwrites a grid's resume state with that of another grid state, including the height already
 * shown, and leaves everything unchanged when the other state is of a different kind.
 */
#include "formatting/grid/PFFormattedGridObjectState.h"

void PFFormattedGridObjectState::copyFrom(const PFFormattedReportObjectState& other)
{
    const auto* grid = dynamic_cast<const PFFormattedGridObjectState*>(&other);
    if (!grid)
        return;
    startRow = grid->startRow;
    startColumn = grid->startColumn;
    rowWindow = grid->rowWindow;
    columnWindow = grid->columnWindow;
    gridDone = grid->gridDone;
    headingDone = grid->headingDone;
    headingRow = grid->headingRow;
    headingRowStarted = grid->headingRowStarted;
    heightShown = grid->heightShown;
}
