/*
 * Turns the page height into a run of whole rows after those visible: height 1000, smallest 300, 5
 * visible gives rows 6 to 8.
 */
#include "formatting/grid/PFFormattedOlapGridWindow.h"

#include <algorithm>

PFOlapRowWindow ComputeOlapRowWindow(int32_t bottomLimit, int32_t smallestRowHeight, int32_t visibleRows,
    int32_t startRow)
{
    PFOlapRowWindow window;
    const int32_t rows = smallestRowHeight > 0 ? std::max(bottomLimit, 0) / smallestRowHeight : 0;
    window.firstRow = visibleRows + 1;
    window.lastRow = window.firstRow + rows - 1;
    window.startRow = startRow;
    return window;
}
