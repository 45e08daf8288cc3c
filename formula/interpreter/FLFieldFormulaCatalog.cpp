/*
 * Turns formula fields into programs the evaluator can run, keyed by the definition's address.
 * findFormula reads a field's written code when it first makes the program and keeps that program,
 * with its result, for later calls, so a later change to the definition's code is not picked up.
 */
#include "formula/interpreter/FLFieldFormulaCatalog.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/variables/FLFormulaVariable.h"
#include "report/formulas/FormulaVariableUse.h"

#include <new>
#include <vector>

class FLFieldFormulaCatalog::FieldProgram final : public FLRunnableFormula {
public:
    FieldProgram(const RDFormulaFieldDefinitionBase& definition, FLCodeBlock code, bool hasCode)
        : m_definition(definition), m_code(std::move(code)), m_hasCode(hasCode), m_serial(NextCodeSerial())
    {
        // The variables of the compile that wrote the code, which the
        // program keeps as it keeps the code: its locals are reset before
        // every run.
        for (const auto& use : definition.getReferencedVariables()) {
            if (const auto* variable = use ? dynamic_cast<const FLFormulaVariable*>(use->getVariable()) : nullptr)
                m_variables.push_back(variable);
        }
    }
    const RDFieldDefinitionInterface* getDefinition() const override { return &m_definition; }
    bool hasCode() const override { return m_hasCode; }
    std::span<const uint8_t> getCode() const override { return m_code.getBytes(); }
    uint32_t getStringCapacity() const override
    {
        return StringCapacityForLength(m_definition.getValueLength());
    }
    bool convertsNullsToDefaults() const override { return m_definition.convertNullsToDefaults != 0; }
    FLFormulaResult& getResult() override { return m_result; }
    // The program keeps its own copy of the code, which never changes.
    uint64_t getCodeSerial() const override { return m_serial; }
    std::span<const FLFormulaVariable* const> getReferencedVariables() const override { return m_variables; }

private:
    // Held by reference, so the definition must outlive its program: value length and null
    // conversion are read from it at each call.
    const RDFormulaFieldDefinitionBase& m_definition;
    FLCodeBlock m_code;
    bool m_hasCode;
    uint64_t m_serial;
    std::vector<const FLFormulaVariable*> m_variables;
    FLFormulaResult m_result;
};

FLFieldFormulaCatalog::FLFieldFormulaCatalog() = default;

// Defined here, where FieldProgram is complete, because destroying the owned programs needs the
// full type.
FLFieldFormulaCatalog::~FLFieldFormulaCatalog() = default;

FLRunnableFormula* FLFieldFormulaCatalog::findFormula(const RDFieldDefinitionInterface* definition)
{
    const auto known = m_programs.find(definition);
    if (known != m_programs.end())
        return known->second.get();
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(definition);
    if (!formula)
        return nullptr;
    FLCodeBlock code;
    const std::vector<uint8_t>* written = formula->getCode();
    if (written && ReadCodeBlock(*written, code) != 0)
        return nullptr;
    // A formula field with no code still gets a program, with hasCode false; null is left for
    // unreadable code, a definition that is no formula field, or lack of memory. Those failures
    // are not kept, so the next call tries again.
    const bool hasCode = written && !code.isEmpty();
    try {
        auto program = std::make_unique<FieldProgram>(*formula, std::move(code), hasCode);
        // Taken before the move empties program; the object itself stays where it is.
        FieldProgram* made = program.get();
        m_programs.emplace(definition, std::move(program));
        return made;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
