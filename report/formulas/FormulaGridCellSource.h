#pragma once
// The data source a grid hands the objects of one cell or heading while
// their format formulas run. It answers every record question of the data
// source it stands in front of and names the grid cell whose group values
// the formulas' grid functions read; the formula services look for it
// when they evaluate. The formatting code keeps it on its stack for the
// formatting of that cell alone: uses are not counted, and nothing may
// keep it beyond the call.
#include "platform/mfc/CString.h"
#include "report/formulas/FormulaDataSource.h"

#include <cstdint>

class FormulaObjectQueries;

class FormulaGridCellSource : public FormulaDataSource {
public:
    // `record` (none allowed: every field is then null) answers what the
    // cell does not.
    explicit FormulaGridCellSource(FormulaDataSource* record) : m_record(record) {}
    virtual ~FormulaGridCellSource() = default;
    FormulaGridCellSource(const FormulaGridCellSource&) = delete;
    FormulaGridCellSource& operator=(const FormulaGridCellSource&) = delete;

    // The grid cell being formatted, as the report environment takes it
    // for its grid group questions.
    virtual FormulaObjectQueries* getGridCell() = 0;
    FormulaDataSource* getRecordSource() const { return m_record; }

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

    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override;
    [[nodiscard]] uint32_t getPreviousFieldValueList(RDFieldDefinition* field,
        const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    bool isInRepeatedGroupHeader() override;
    bool isOnFirstRecord() override;
    bool isOnLastRecord() override;
    [[nodiscard]] uint32_t getDrillDownGroupLevel(uint16_t& level) override;
    uint32_t getJobId() override;

private:
    FormulaDataSource* m_record;
};
