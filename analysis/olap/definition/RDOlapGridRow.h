#pragma once
// A row of an OLAP grid: one generation of one dimension of the row axis.
// Records 212 (around the grid row's 205), the group's parts, 213.
#include "analysis/olap/definition/RDOlapGridGroup.h"

class RDOlapGridColumn;

class RDOlapGridRow : public RDOlapGridGroup<RDGridRow, 212, 213> {
    DECLARE_SERIAL(RDOlapGridRow)
public:
    RDOlapGridRow() = default;
    RDOlapGridRow(RDGridObjectDefinition* definition, uint8_t index) : RDOlapGridGroup(definition, index) {}
    // Takes over `column` (a pivot): its condition, cells, objects and
    // fields; the column is deleted and `column` cleared.
    explicit RDOlapGridRow(RDOlapGridColumn*& column);
};
