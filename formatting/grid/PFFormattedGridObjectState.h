#pragma once
// What a grid cut by the page end leaves in the next page's start record:
// the value-grid row and column it resumes with, the window of the value
// grid the part used, and the progress of an OLAP grid's section heading.
#include "formatting/pages/PFFormattedReportObject.h"

#include <cstdint>

class PFFormattedGridObjectState : public PFFormattedReportObjectState {
public:
    // Note the order of the sixth to eighth arguments: the heading row
    // comes before the heading-done flag.
    PFFormattedGridObjectState(RDReportObject* object, uint16_t row, uint16_t column, uint16_t rows,
        uint16_t columns, uint16_t done, uint16_t heading, uint16_t headingComplete, uint16_t headingStarted,
        int32_t shown)
        : PFFormattedReportObjectState(object, shown), startRow(row), startColumn(column), rowWindow(rows),
          columnWindow(columns), gridDone(done), headingDone(headingComplete), headingRow(heading),
          headingRowStarted(headingStarted)
    {
    }
    // A newer state of the same grid brings its resume point.
    void copyFrom(const PFFormattedReportObjectState& other) override;

    uint16_t startRow;
    uint16_t startColumn;
    uint16_t rowWindow;
    uint16_t columnWindow;
    uint16_t gridDone;
    uint16_t headingDone;
    uint16_t headingRow;
    uint16_t headingRowStarted;
};
