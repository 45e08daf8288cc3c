#pragma once
// The data source a grid hands the objects of one cell or heading while
// their format formulas run. It answers every record question of the data
// source it stands in front of and names the grid cell whose group values
// the formulas' grid functions read; the formula services look for it
// when they evaluate. The formatting code keeps it on its stack for the
// formatting of that cell alone: uses are not counted, and nothing may
// keep it beyond the call.
#include "platform/mfc/CString.h"
#include "report/formulas/FormulaRecordForwarder.h"

#include <cstdint>

class FormulaObjectQueries;

class FormulaGridCellSource : public FormulaRecordForwarder {
public:
    // `record` (none allowed: every field is then null) answers what the
    // cell does not.
    explicit FormulaGridCellSource(FormulaDataSource* record) : FormulaRecordForwarder(record) {}

    // The grid cell being formatted, as the report environment takes it
    // for its grid group questions.
    virtual FormulaObjectQueries* getGridCell() = 0;

    // The value the object being formatted shows (CurrentFieldValue): its
    // field value type and bytes in that type's layout, none when it
    // shows none; false when the source knows no such value.
    virtual bool getFormattedValue(int32_t& valueType, const void*& bytes) const
    {
        valueType = -1;
        bytes = nullptr;
        return false;
    }
    // True, with the group's name, when that value is a grid group's (a
    // heading's).
    virtual bool comesFromGridGroup(CString&) const { return false; }
};
