#pragma once
// A column of an OLAP grid: one generation of one dimension of the column
// axis. Records 208 (around the grid column's 204), the group's parts, 209.
#include "analysis/olap/definition/RDOlapGridGroup.h"

class RDOlapGridRow;

class RDOlapGridColumn : public RDOlapGridGroup<RDGridColumn, 208, 209> {
    DECLARE_SERIAL(RDOlapGridColumn)
public:
    RDOlapGridColumn() = default;
    RDOlapGridColumn(RDGridObjectDefinition* definition, uint8_t index) : RDOlapGridGroup(definition, index) {}
    // Takes over `row` (a pivot); the row is deleted and `row` cleared.
    explicit RDOlapGridColumn(RDOlapGridRow*& row);
};
