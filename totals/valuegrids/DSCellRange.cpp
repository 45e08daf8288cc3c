/*
 * Makes a range cover all visible cells of a grid; without visible rows, its last row is -1.
 */
#include "totals/valuegrids/DSCellRange.h"

#include "totals/valuegrids/DSValueGrid.h"

IMPLEMENT_DYNAMIC(DSCellRange, CSObject)

void DSCellRange::reset(const DSValueGrid& grid)
{
    const int32_t rows = grid.countVisibleRows();
    const int32_t columns = grid.countVisibleColumns();
    m_fields = {0, 0, rows - 1, columns - 1, 0, 0, columns};
}
