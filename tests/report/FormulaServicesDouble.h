#pragma once
// Formula services a test controls, installed for the life of the object:
// the fields a formula text refers to, the texts that fail to compile, what
// compiling a text finds, what running a text gives, and engines whose
// managers are told apart by address.
#include "report/formulas/FLFormulaState.h"
#include "report/formulas/FormulaServices.h"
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
    // `status`; other texts give no value.
    void evaluatesTo(const std::u16string& text, const FormulaValue& value) { m_values[text] = value; }
    void failsToEvaluate(const std::u16string& text, uint32_t status) { m_evaluationFailures[text] = status; }

    uint32_t evaluateFormula(const RDFieldDefinitionInterface& formula, FormattingContext* context,
        const FormulaValue& defaultValue, FormulaValue& value) override
    {
        ++evaluateCalls;
        lastContext = context;
        defaultsSeen[std::u16string(static_cast<const char16_t*>(formula.getFormulaText()))] = defaultValue;
        value = FormulaValue();
        const std::u16string text(static_cast<const char16_t*>(formula.getFormulaText()));
        auto failure = m_evaluationFailures.find(text);
        if (failure != m_evaluationFailures.end())
            return failure->second;
        auto scripted = m_values.find(text);
        if (scripted != m_values.end())
            value = scripted->second;
        return 0;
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

    uint32_t findFields(const CString& text, uint32_t, const RDFieldManagerInterface*,
        std::vector<RDFieldDefinitionInterface*>& fields) override
    {
        ++findCalls;
        auto entry = m_references.find(std::u16string(static_cast<const char16_t*>(text)));
        fields = entry != m_references.end() ? entry->second : std::vector<RDFieldDefinitionInterface*>();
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
    int evaluateCalls = 0;
    FormattingContext* lastContext = nullptr;
    // The default each formula text was last run with.
    std::map<std::u16string, FormulaValue> defaultsSeen;

private:
    FormulaServices* m_previous;
    std::map<std::u16string, std::vector<RDFieldDefinitionInterface*>> m_references;
    std::map<std::u16string, uint32_t> m_failures;
    std::map<std::u16string, FormulaCompilation> m_compilations;
    bool m_refuseStates = false;
    std::map<std::u16string, FormulaValue> m_values;
    std::map<std::u16string, uint32_t> m_evaluationFailures;
};

} // namespace reporttest
