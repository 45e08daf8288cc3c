#pragma once
// The window of value-grid rows an OLAP grid's page asks its OLAP grid
// manager for: as many rows as the page's height holds at the smallest row
// height, following the rows already read.
#include <cstdint>

struct PFOlapRowWindow {
    // Where the window goes in the grid's cell range.
    static constexpr int32_t FirstRowField = 1;
    static constexpr int32_t LastRowField = 3;
    static constexpr int32_t StartRowField = 5;

    // The first row to read (counted from 1) and the last; a window with
    // the last before the first asks for none.
    int32_t firstRow = 0;
    int32_t lastRow = 0;
    // The row the page starts with.
    int32_t startRow = 0;
};

// `smallestRowHeight` 0x7FFFFFFF (no row has a height) asks for no rows.
PFOlapRowWindow ComputeOlapRowWindow(int32_t bottomLimit, int32_t smallestRowHeight, int32_t visibleRows,
    int32_t startRow);
