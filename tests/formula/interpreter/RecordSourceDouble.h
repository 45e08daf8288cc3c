#pragma once
// A data source of one record with one number field (or a null one) and
// the formula state a test gives it: what the formula services evaluate a
// compiled formula against.
#include "formula/values/FLEvalValue.h"
#include "report/formulas/FormulaDataSource.h"

namespace evaltest {

class RecordSource : public FormulaDataSource {
public:
    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override { return state; }
    uint32_t getPreviousFieldValueList(RDFieldDefinition*, const FLEvalValueList*&) override { return 14593; }
    uint32_t getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    uint32_t getFieldValueList(RDFieldDefinition*, const FLEvalValueList*&) override { return 14593; }
    uint32_t getFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = present ? &amount : nullptr;
        return 0;
    }
    uint32_t getNextFieldValueList(RDFieldDefinition*, const FLEvalValueList*&) override { return 14593; }
    uint32_t getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    bool isInRepeatedGroupHeader() override { return false; }
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return false; }
    uint32_t getDrillDownGroupLevel(uint16_t& level) override
    {
        level = 0;
        return 0;
    }
    uint32_t getJobId() override { return 1; }

    FLEvalValue amount;
    bool present = true;
    FLFormulaState* state = nullptr;
};

} // namespace evaltest
