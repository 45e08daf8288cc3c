#pragma once
// Byte code written by hand, formulas that carry it, a catalog that finds
// them by definition, and an environment that answers field values from a
// table: what the interpreter tests build their cases from.
#include "formula/code/FLCodeWriter.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/values/FLEvalValueList.h"
#include "report/formulas/FLFormulaInterface.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace evaltest {

// Instructions appended one by one; amounts are given in units and written
// in hundredths.
class Code {
public:
    Code() : m_buffer(1 << 16), m_writer(m_buffer.data(), m_buffer.size()) {}
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;

    Code& op(FLOpcode opcode, uint32_t start = 0, uint32_t end = 0)
    {
        m_writer.instruction(opcode, start, end);
        return *this;
    }
    Code& u8(uint8_t value) { m_writer.u8(value); return *this; }
    Code& u16(uint16_t value) { m_writer.u16(value); return *this; }
    Code& u32(uint32_t value) { m_writer.u32(value); return *this; }
    Code& f64(double value) { m_writer.f64(value); return *this; }
    Code& ref(const void* object) { m_writer.ref(object); return *this; }
    Code& number(double units, uint32_t start = 0, uint32_t end = 0)
    {
        op(opPushNumber, start, end);
        m_writer.f64(units * 100.0);
        return *this;
    }
    Code& boolean(bool value) { return op(opPushBoolean).u8(value ? 1 : 0); }
    Code& string(const char16_t* text, uint32_t start = 0, uint32_t end = 0)
    {
        op(opPushString, start, end);
        m_writer.text(CString(text));
        return *this;
    }
    Code& call(uint16_t functionId, uint16_t count, const void* customFunction = nullptr,
               uint32_t start = 0, uint32_t end = 0)
    {
        return op(opCall, start, end).u16(functionId).u16(count).u8(0).ref(customFunction);
    }
    // A jump whose target is patched later; the operand's offset.
    size_t jump(FLOpcode opcode)
    {
        op(opcode);
        const size_t at = m_writer.position();
        m_writer.u32(0);
        return at;
    }
    void target(size_t operand) { m_writer.patchU32(operand, here()); }
    uint32_t here() const { return static_cast<uint32_t>(m_writer.position()); }
    std::vector<uint8_t> bytes() const
    {
        EXPECT_FALSE(m_writer.overflowed());
        return std::vector<uint8_t>(m_buffer.begin(), m_buffer.begin() + static_cast<long>(m_writer.position()));
    }

private:
    std::vector<uint8_t> m_buffer;
    FLCodeWriter m_writer;
};

class TestFormula : public FLRunnableFormula {
public:
    explicit TestFormula(const RDFieldDefinitionInterface* definition = nullptr) : definition(definition) {}

    const RDFieldDefinitionInterface* getDefinition() const override { return definition; }
    bool hasCode() const override { return withCode; }
    std::span<const uint8_t> getCode() const override { return code; }
    uint32_t getStringCapacity() const override { return capacity; }
    bool convertsNullsToDefaults() const override { return nullsToDefaults; }
    FLFormulaResult& getResult() override { return result; }
    uint64_t getCodeSerial() const override { return serial; }

    const RDFieldDefinitionInterface* definition;
    std::vector<uint8_t> code;
    // 0: the code may change in place; give a new one (NextCodeSerial)
    // whenever the code changes.
    uint64_t serial = 0;
    bool withCode = true;
    uint32_t capacity = 512;
    bool nullsToDefaults = false;
    FLFormulaResult result;
};

class TestCatalog : public FLFormulaCatalog {
public:
    FLRunnableFormula* findFormula(const RDFieldDefinitionInterface* definition) override
    {
        const auto found = formulas.find(definition);
        return found == formulas.end() ? nullptr : found->second;
    }
    std::map<const RDFieldDefinitionInterface*, TestFormula*> formulas;
};

// Field values for the current record (and the previous and next ones);
// a field without a value is null. Parameters read as lists get theirs
// by record; a field without one has none, an empty list.
class FieldValues : public FLFormulaInterface {
public:
    ~FieldValues() override
    {
        for (auto& entry : values)
            pool.freeValue(entry.second);
    }
    void setNumber(RDFieldDefinitionInterface* field, double units)
    {
        FLEvalValue* value = nullptr;
        ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, value), 0u);
        value->amount = units * 100.0;
        pool.freeValue(values[field->asFieldDefinition()]);
        values[field->asFieldDefinition()] = value;
    }
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        ++reads;
        const auto found = values.find(field);
        value = found == values.end() ? nullptr : found->second;
        return status;
    }
    uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        return getFieldValue(field, value);
    }
    uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        return getFieldValue(field, value);
    }
    uint32_t getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& list) override
    {
        return answerList(PreviousRecord, field, list);
    }
    uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& list) override
    {
        return answerList(CurrentRecord, field, list);
    }
    uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& list) override
    {
        return answerList(NextRecord, field, list);
    }

    enum Record { PreviousRecord, CurrentRecord, NextRecord };
    // The list `field` hands out for `record`.
    FLEvalValueList& listOf(RDFieldDefinitionInterface* field, Record record = CurrentRecord)
    {
        return lists[record][field->asFieldDefinition()];
    }

    FLEvalValuePool pool;
    std::map<RDFieldDefinition*, FLEvalValue*> values;
    std::map<RDFieldDefinition*, FLEvalValueList> lists[3];
    uint32_t status = 0;
    int reads = 0;
    int listReads = 0;

private:
    uint32_t answerList(Record record, RDFieldDefinition* field, const FLEvalValueList*& list)
    {
        ++listReads;
        const auto found = lists[record].find(field);
        list = found == lists[record].end() ? nullptr : &found->second;
        return status;
    }
};

// Single values a test puts in a parameter's list; `units` in units.
inline std::unique_ptr<FLEvalValue> numberValue(double units)
{
    auto value = std::make_unique<FLEvalValue>();
    value->kind = FLEvalKind::Number;
    value->amount = units * 100.0;
    return value;
}

inline std::unique_ptr<FLEvalValue> stringValue(const char16_t* text)
{
    auto value = std::make_unique<FLEvalValue>();
    value->kind = FLEvalKind::String;
    value->text = text;
    return value;
}

inline FLFormulaErrorInfo* currentFormulaError()
{
    return AsFormulaErrorInfo(GetCurrentError().get());
}

// The current formula error's span and the values in play it names, as
// "name = value"; nothing without one.
inline void readCurrentFormulaError(uint32_t& start, uint32_t& end, std::vector<std::string>& valuesInPlay)
{
    FLFormulaErrorInfo* error = currentFormulaError();
    if (!error)
        return;
    start = error->getStart();
    end = error->getEnd();
    for (size_t i = 0; i < error->getValues().getCount(); ++i) {
        const FLFormulaValue& value = error->getValues().getAt(i);
        valuesInPlay.push_back(value.getName().ToUtf8() + " = " + value.getValueText().ToUtf8());
    }
}

inline double resultNumber(const TestFormula& formula)
{
    double amount = 0;
    EXPECT_TRUE(formula.result.readNumber(amount));
    return amount / 100.0;
}

} // namespace evaltest
