#pragma once
// The record that `lumora formula eval --report` evaluates a text for: no
// data source reads the report's tables there, so its database and other
// fields are null, while its formula fields have the values their own code
// gives. Each formula field is evaluated the first time a formula reads it,
// nested in the evaluation that reads it, so the formulas it refers to are
// evaluated before it; its value is kept for later reads, as for one
// record.
#include "formula/values/FLEvalValueList.h"
#include "report/formulas/FormulaDataSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class FLEvaluator;
class FLFormulaCatalog;
struct FLEvalValue;
class RDFieldDefinitionInterface;
class RDFormulaFieldDefinitionBase;

class FormulaFieldValues final : public FormulaDataSource {
public:
    // `evaluator` runs the formula fields with `caseSensitive`, finding
    // their code through `catalog`; both must outlive this object.
    FormulaFieldValues(FLEvaluator& evaluator, FLFormulaCatalog& catalog, bool caseSensitive);
    // Releases the uses that hold.
    ~FormulaFieldValues();
    FormulaFieldValues(const FormulaFieldValues&) = delete;
    FormulaFieldValues& operator=(const FormulaFieldValues&) = delete;

    // Gives each formula field among `fields` a use while this object
    // lives, which compiles it and, through its references, the formula
    // fields it refers to. The first failing compile's status.
    [[nodiscard]] uint32_t hold(const std::vector<RDFieldDefinitionInterface*>& fields);

    // Counted by its holders, but owned by its creator.
    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override { return nullptr; }
    // Lists belong to parameters, which have no values here: every list is
    // empty.
    [[nodiscard]] uint32_t getPreviousFieldValueList(RDFieldDefinition* field,
        const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    // A formula field's value (none for a null result); a status when its
    // evaluation fails, 29226 for a formula that reads itself. None for
    // every other field.
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    [[nodiscard]] uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values) override;
    [[nodiscard]] uint32_t getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override;
    // One record: the first and the last.
    bool isInRepeatedGroupHeader() override { return false; }
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return true; }
    [[nodiscard]] uint32_t getDrillDownGroupLevel(uint16_t& level) override;
    uint32_t getJobId() override { return 0; }

private:
    [[nodiscard]] uint32_t evaluate(const RDFormulaFieldDefinitionBase& formula, FLEvalValue*& value);

    FLEvaluator& m_evaluator;
    FLFormulaCatalog& m_catalog;
    bool m_caseSensitive;
    std::vector<RDFormulaFieldDefinitionBase*> m_held;
    // The values read so far, none for a null result.
    std::map<const RDFieldDefinitionInterface*, std::unique_ptr<FLEvalValue>> m_values;
    std::set<const RDFieldDefinitionInterface*> m_evaluating;
    // What every list read hands out.
    FLEvalValueList m_noValues;
};
