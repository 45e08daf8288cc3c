#pragma once
// What the format formulas of one grid cell or heading see: the group
// values of the cell's row and column (or of the heading's group alone),
// by group name for the grid functions, and the record's data source for
// everything else. The grid makes one on its stack for each cell or heading whose
// objects have formulas, and hands it to them as their data source while
// they are formatted.
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaGridCellSource.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/PFFormattedGroupValueList.h"

#include <memory>
#include <vector>

class DSGridGroup;
class DSValueGrid;
class RDGridObject;

// The value grid's view of a grid report object, for the group value
// lists of a grid whose value grid was built without one: each level is
// named by its definition group's alias.
class PFGridObjectView : public DSGridObjectView {
public:
    explicit PFGridObjectView(const RDGridObject& grid) : m_grid(grid) {}
    bool isOlapGridObject() const override;
    bool rowTotalsFirst() const override { return false; }
    bool columnTotalsFirst() const override { return false; }
    int32_t getRowCount() const override;
    int32_t getColumnCount() const override;
    // By the value grid's level (a cross-tab's column levels follow its row
    // groupings); empty past the definition's levels.
    CString getGroupName(bool row, int32_t level) const override;

private:
    const RDGridObject& m_grid;
};

class PFGridCellFormulaSource : public FormulaGridCellSource, public FormulaObjectQueries {
public:
    // Over `record` (none allowed) for the grid `grid` shows; without
    // `list` the cell knows no group.
    PFGridCellFormulaSource(FormulaDataSource* record, const RDGridObject* grid,
        std::unique_ptr<PFFormattedGroupValueList> list);
    ~PFGridCellFormulaSource() override;

    // The list of the crossing of `rowGroup` and `columnGroup` (either may
    // be none) in `grid`, named through the value grid's view of the grid
    // object, else through the grid report object's; none when memory runs
    // short.
    static std::unique_ptr<PFFormattedGroupValueList> makeList(const DSGridGroup* rowGroup,
        const DSGridGroup* columnGroup, const DSValueGrid& grid, const RDGridObject& gridObject);

    FormulaObjectQueries* getGridCell() override { return this; }
    const PFFormattedGroupValueList* getGroupValues() const { return m_list.get(); }

    // The value of `valueType` at `bytes` (kept by the caller while the
    // object formats) that the next object formatted shows; a heading's
    // value also names its group.
    void setFormattedValue(int32_t valueType, const void* bytes, const CString& groupName = CString());
    bool getFormattedValue(int32_t& valueType, const void*& bytes) const override;
    bool comesFromGridGroup(CString& groupName) const override;

    bool hasGridDefinition() const override { return m_grid != nullptr; }
    // The definition's answer for the group of that alias.
    bool getGridGroupValueType(const CString& group, int32_t& valueType) override;
    // The value of the cell's group of that name; none when the cell has
    // no such group or the group has no value.
    FLEvalValue* getGridGroupValue(const CString& group) override;

private:
    // The evaluator's form of `value`, kept until the source goes; none
    // for a null value or when memory runs short.
    FLEvalValue* keep(DSDataValue& value);

    const RDGridObject* m_grid;
    std::unique_ptr<PFFormattedGroupValueList> m_list;
    int32_t m_valueType = -1;
    const void* m_value = nullptr;
    CString m_groupName;
    std::vector<std::unique_ptr<FLEvalValue>> m_kept;
};
