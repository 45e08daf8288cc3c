#pragma once
// Formula services a test controls, installed for the life of the object:
// the fields a formula text refers to, the texts that fail to compile, what
// compiling a text finds, what running a text gives, and engines whose
// managers are told apart by address. Running is scripted by formula text:
// a value (numbers as the formula sees them, x 100), no value, or a
// failure; the text "DefaultAttribute" yields the bound default value read
// in the formula's value type, as the formula language does; other texts
// give no value. Also a record for formulas to be evaluated against.
#include "report/formulas/FLFormulaState.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/formulas/FormulaDefaultValue.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <map>
#include <string>
#include <vector>

namespace reporttest {

class FormulaServicesDouble : public FormulaServices {
public:
    FormulaServicesDouble() : m_previous(SetFormulaServices(this)) {}
    ~FormulaServicesDouble() override { SetFormulaServices(m_previous); }
    FormulaServicesDouble(const FormulaServicesDouble&) = delete;
    FormulaServicesDouble& operator=(const FormulaServicesDouble&) = delete;

    // The fields a formula whose text is `text` uses.
    void refersTo(const std::u16string& text, std::vector<RDFieldDefinitionInterface*> fields)
    {
        m_references[text] = fields;
    }
    // Compiling `text` fails with `status`.
    void failsToCompile(const std::u16string& text, uint32_t status) { m_failures[text] = status; }
    // Compiling a formula whose text is `text` finds `compilation`.
    void compilesTo(const std::u16string& text, const FormulaCompilation& compilation)
    {
        m_compilations[text] = compilation;
    }
    // The next variable states cannot be made.
    void refuseFormulaStates(bool refuse) { m_refuseStates = refuse; }
    // Running a formula whose text is `text` gives `value`, or fails with
    // `status`.
    void evaluatesTo(const std::u16string& text, const FormulaValue& value) { m_results[text] = {0, value}; }
    void failsToEvaluate(const std::u16string& text, uint32_t status) { m_results[text] = {status, FormulaValue()}; }
    void yieldsNumber(const std::u16string& text, double hundredths)
    {
        evaluatesTo(text, FormulaValue::ofNumber(hundredths));
    }
    void yieldsFlag(const std::u16string& text, uint16_t flag)
    {
        evaluatesTo(text, FormulaValue::ofBoolean(flag != 0));
    }
    void yieldsText(const std::u16string& text, const char16_t* value)
    {
        evaluatesTo(text, FormulaValue::ofText(CString(value)));
    }
    void yieldsNothing(const std::u16string& text) { evaluatesTo(text, FormulaValue()); }

    uint32_t evaluateFormula(const RDFieldDefinitionInterface& formula, FormulaDataSource* context,
        FormulaDefaultValue* defaultValue, uint32_t, uint32_t, FormulaValue& value) override
    {
        value = FormulaValue();
        const std::u16string text(static_cast<const char16_t*>(formula.getFormulaText()));
        ++evaluations;
        evaluatedTexts.push_back(text);
        lastContext = context;
        FormulaValue seen;
        std::vector<uint8_t> bytes;
        if (defaultValue && defaultValue->getValue(bytes) == 0)
            FormulaValueFromBytes(formula.getValueType(), bytes, seen);
        defaultsSeen[text] = seen;
        if (text == u"DefaultAttribute") {
            value = seen;
            return 0;
        }
        auto scripted = m_results.find(text);
        if (scripted == m_results.end())
            return 0;
        value = scripted->second.value;
        return scripted->second.status;
    }

    FormulaCompileResult compile(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager) override
    {
        auto failure = m_failures.find(std::u16string(static_cast<const char16_t*>(text)));
        if (failure != m_failures.end())
            return {failure->second, 0, static_cast<uint32_t>(text.GetLength())};
        return GetBuiltInFormulaServices().compile(text, syntax, manager);
    }

    uint32_t compileFormula(const RDFieldDefinitionInterface& formula, FormulaCompileEntry entry, int32_t expectedType,
        FormulaCompilation& compilation) override
    {
        ++compileCalls;
        lastEntry = entry;
        lastExpectedType = expectedType;
        auto scripted = m_compilations.find(std::u16string(static_cast<const char16_t*>(formula.getFormulaText())));
        if (scripted == m_compilations.end())
            return FormulaServices::compileFormula(formula, entry, expectedType, compilation);
        compilation = scripted->second;
        return compilation.result.status;
    }

    uint32_t findFields(FLFormulaInterface*, const RDFieldManagerInterface*, const CString& text, uint32_t,
        std::vector<FormulaFieldHold>& fields) override
    {
        ++findCalls;
        fields.clear();
        auto entry = m_references.find(std::u16string(static_cast<const char16_t*>(text)));
        if (entry != m_references.end())
            for (RDFieldDefinitionInterface* field : entry->second)
                fields.emplace_back(field);
        return 0;
    }

    // Engines whose managers are the addresses of two bytes of their own.
    class Engines : public FormulaEngines {
    public:
        explicit Engines(FormulaServicesDouble& owner) : m_owner(owner) {}
        FLFormulaVariableManager* getVariableManager() const override
        {
            return reinterpret_cast<FLFormulaVariableManager*>(const_cast<char*>(&m_marks[0]));
        }
        FLUserFunctionManager* getUserFunctionManager() const override
        {
            return reinterpret_cast<FLUserFunctionManager*>(const_cast<char*>(&m_marks[1]));
        }
        uint32_t storeVariables(CSRecordArchive&) override
        {
            ++m_owner.variableStores;
            return 0;
        }
        uint32_t loadVariables(CSRecordArchive&) override
        {
            ++m_owner.variableLoads;
            return 0;
        }
        uint32_t loadLegacyVariables(CSArchive&) override { return 0; }

    private:
        FormulaServicesDouble& m_owner;
        char m_marks[2] = {};
    };

    std::unique_ptr<FormulaEngines> createEngines(FLFormulaInterface&, uint32_t, uint32_t& status) override
    {
        status = 0;
        return std::make_unique<Engines>(*this);
    }

    FLFormulaState* createFormulaState(int32_t kind) override
    {
        return m_refuseStates ? nullptr : new FLFormulaState(kind);
    }

    int findCalls = 0;
    int compileCalls = 0;
    FormulaCompileEntry lastEntry = FormulaCompileEntry::FreeStanding;
    int32_t lastExpectedType = 0;
    int variableStores = 0;
    int variableLoads = 0;
    int evaluations = 0;
    std::vector<std::u16string> evaluatedTexts;
    FormulaDataSource* lastContext = nullptr;
    // The default each formula text was last run with, read in its
    // formula's value type.
    std::map<std::u16string, FormulaValue> defaultsSeen;

private:
    FormulaServices* m_previous;
    std::map<std::u16string, std::vector<RDFieldDefinitionInterface*>> m_references;
    std::map<std::u16string, uint32_t> m_failures;
    std::map<std::u16string, FormulaCompilation> m_compilations;
    bool m_refuseStates = false;
    struct Result {
        uint32_t status;
        FormulaValue value;
    };
    std::map<std::u16string, Result> m_results;
};

// The record formulas are evaluated against; it holds no values of its own.
class TestDataContext final : public FormulaDataSource {
public:
    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override { return nullptr; }
    uint32_t getPreviousFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values) override
    {
        return none(values);
    }
    uint32_t getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value) override { return none(value); }
    uint32_t getFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values) override { return none(values); }
    uint32_t getFieldValue(RDFieldDefinition*, FLEvalValue*& value) override { return none(value); }
    uint32_t getNextFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values) override { return none(values); }
    uint32_t getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value) override { return none(value); }
    bool isInRepeatedGroupHeader() override { return false; }
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return true; }
    uint32_t getDrillDownGroupLevel(uint16_t& level) override
    {
        level = 0;
        return 0;
    }
    uint32_t getJobId() override { return 1; }

private:
    static uint32_t none(const FLEvalValueList*& values)
    {
        values = nullptr;
        return 14596;
    }
    static uint32_t none(FLEvalValue*& value)
    {
        value = nullptr;
        return 14596;
    }
};

} // namespace reporttest
