#pragma once
// What a report's formula interface asks of the data source whose records
// formulas are evaluated against: its variable state, the field values of
// the previous, current and next record, where the reading stands, and the
// number of the run. The data sources implement it; the interface holds the
// current one by counted reference.
#include <cstdint>

class FLEvalValueList;
struct FLEvalValue;
class FLFormulaState;
class RDFieldDefinition;

class FormulaDataSource {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;

    virtual FLFormulaState* getFormulaState() = 0;
    // The value list (a parameter's values with the flags of its ranges,
    // FLEvalValueList.h) or the value of `field` in the previous, current or
    // next record, kept by the source until its next field read, as the
    // formula interface hands them on; a status.
    [[nodiscard]] virtual uint32_t getPreviousFieldValueList(RDFieldDefinition* field,
        const FLEvalValueList*& values) = 0;
    [[nodiscard]] virtual uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) = 0;
    [[nodiscard]] virtual uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) = 0;
    [[nodiscard]] virtual uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) = 0;
    [[nodiscard]] virtual uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) = 0;
    [[nodiscard]] virtual uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) = 0;
    virtual bool isInRepeatedGroupHeader() = 0;
    virtual bool isOnFirstRecord() = 0;
    virtual bool isOnLastRecord() = 0;
    [[nodiscard]] virtual uint32_t getDrillDownGroupLevel(uint16_t& level) = 0;
    virtual uint32_t getJobId() = 0;

protected:
    ~FormulaDataSource() = default;
};
