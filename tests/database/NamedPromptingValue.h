/*
 * Answers as a parameter value known only by its field name: the name given at construction is
 * what key lookups compare and clones carry, while questions about values, ranges or a field
 * definition find nothing.
 */
#pragma once
// A remembered parameter value for the tests: it names its parameter field
// and holds no value of its own (every value it is given is refused).
#include "database/parameters/DBPromptingVarInfo.h"
#include "foundation/errors/StatusCodes.h"

namespace databasetest {

class NamedValue : public DBPromptingVarValueItem {
public:
    explicit NamedValue(const CString& field) : m_field(field) {}
    CString getParameterFieldName() const override { return m_field; }
    uint16_t getParameterFieldId() const override { return 0; }
    // Succeeds without using the manager, so a null one will do.
    uint32_t resolve(RDFieldManager*) override { return Status::Ok; }
    // The copy is a separate heap object that the caller has to delete.
    DBPromptingVarValueItem* clone() const override { return new NamedValue(m_field); }
    // CompareNoCase gives 0 for equal names, so the key REGION matches a field named Region.
    bool matchesKey(const CString& key) const override { return key.CompareNoCase(m_field) == 0; }
    RDPromptingVarFieldDefinition* getFieldDefinition() const override { return nullptr; }
    void clearValues() override {}
    uint32_t addValue(const Value*) override { return Status::NotSupported; }
    uint32_t addRange(const Value*, const Value*, uint8_t) override { return Status::NotSupported; }
    uint32_t setValue(const Value*) override { return Status::NotSupported; }
    bool holdsRanges() const override { return false; }
    bool hasValue() const override { return false; }
    int32_t getNumberOfValues() const override { return 0; }
    int32_t getNumberOfRanges() const override { return 0; }
    const Value* getNthDiscreteValue(int32_t) const override { return nullptr; }
    bool getNthRange(int32_t, const Value*&, const Value*&, uint8_t&) const override { return false; }
    // With hasValue also false, the item reads as not set rather than as set to null.
    bool isNullValue() const override { return false; }

private:
    CString m_field;
};

} // namespace databasetest
