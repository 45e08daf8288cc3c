#pragma once
// The data source the formulas of page formatting run over: a field's
// value is that of the record the data context stands on (Previous and
// Next read the records around it); every other question goes to the data
// source. The data source's own record stays where reading the records
// left it, so its field values belong to no record being formatted.
#include "report/formulas/FormulaRecordForwarder.h"

#include <cstdint>
#include <memory>

class DSDataContext;
struct FLEvalValue;

class PFRecordFormulaSource final : public FormulaRecordForwarder {
public:
    // `context` (none allowed: every field is then null) gives the field
    // values, `dataSource` the rest; neither is owned.
    PFRecordFormulaSource(FormulaDataSource& dataSource, DSDataContext* context);
    ~PFRecordFormulaSource() override;

    [[nodiscard]] uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;

private:
    [[nodiscard]] uint32_t valueIn(int32_t which, RDFieldDefinition* field, FLEvalValue*& value);

    DSDataContext* m_context;
    // The value handed out last: the interpreter reads it before it asks
    // for the next.
    std::unique_ptr<FLEvalValue> m_value;
};
