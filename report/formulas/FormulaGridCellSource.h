#pragma once
// The data source a grid hands the objects of one cell or heading while
// their format formulas run. It answers every record question of the data
// source it stands in front of and names the grid cell whose group values
// the formulas' grid functions read; the formula services look for it
// when they evaluate. The formatting code keeps it on its stack for the
// formatting of that cell alone: uses are not counted, and nothing may
// keep it beyond the call.
#include "report/formulas/FormulaFieldValueSource.h"

class FormulaObjectQueries;

class FormulaGridCellSource : public FormulaFieldValueSource {
public:
    // `record` (none allowed: every field is then null) answers what the
    // cell does not.
    explicit FormulaGridCellSource(FormulaDataSource* record) : FormulaFieldValueSource(record) {}

    // The grid cell being formatted, as the report environment takes it
    // for its grid group questions.
    virtual FormulaObjectQueries* getGridCell() = 0;
};
