#pragma once
// The formula language's answers to what the report needs of it: formulas
// compile through the formula compiler, against the formula environment of
// their report document (or, for a formula of no document, against the
// fields of its field manager).
//
// The engines and variable states are the formula language's: a report's
// variable manager is the one its formulas declare their variables in.
// Compiled formulas run in the formula interpreter, and renamed fields are
// renamed where the parse tree holds a reference to them. A field
// expression finds its field through the field finder, and so does each
// field a text names in braces.
#include "report/formulas/FormulaServices.h"

class FLFormulaInterface;
struct FLFieldDataValue;

class FormulaLanguageServices : public FormulaServices {
public:
    FormulaCompileResult compile(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager) override;
    // The entry of the formula's use kind: compile, compileToType with
    // `expectedType`, or compileCondition.
    uint32_t compileFormula(const RDFieldDefinitionInterface& formula, FormulaCompileEntry entry,
        int32_t expectedType, FormulaCompilation& compilation) override;
    // The formula's request with the text in place of its own, through the
    // entry of its use kind.
    FormulaCompileResult compileReplacementText(const RDFieldDefinitionInterface& formula, const CString& text,
        uint32_t syntax) override;
    // Each braced name through the field finder, as findField finds it; a
    // name the finder cannot find is left out, and running out of memory
    // ends the search with 14594 (FormulaFieldFinding.cpp).
    [[nodiscard]] uint32_t findFields(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
        const CString& text, uint32_t syntax, std::vector<FormulaFieldHold>& fields) override;
    // Through the field finder (FLFormulaFieldFinder) in `environment`, or
    // in one over `manager` without it (which makes no fields); its status
    // (FormulaFieldFinding.cpp).
    [[nodiscard]] uint32_t findField(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
        const CString& text, uint32_t syntax, FormulaFieldHold& field) override;
    std::unique_ptr<FormulaEngines> createEngines(FLFormulaInterface& owner, uint32_t argument,
        uint32_t& status) override;
    FLFormulaState* createFormulaState(int32_t kind) override;
    // Runs the formula in the interpreter, strings compared with case when
    // its report is case-sensitive, `defaultValue` read as
    // DefaultAttribute. `a` and `b` stand for the grid cell of a format
    // formula, two objects that 32-bit values cannot name on this build:
    // both must be 0 (else 14596). Formatting code hands a
    // FormulaFieldValueSource as `context` for the value an object shows
    // (CurrentFieldValue), and a FormulaGridCellSource for a grid cell,
    // whose cell the grid functions then read.
    [[nodiscard]] uint32_t evaluateFormula(const RDFieldDefinitionInterface& formula, FormulaDataSource* context,
        FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b, FormulaValue& value) override;
    bool renameFieldReferences(RDFieldDefinitionInterface& formula, const CString& oldName, const CString& newName,
        int32_t kind, CString& rewritten) override;

    // The renamers of the formula language (formula/renamers/) over the
    // environment of the formulas' report (FormulaRenameHooks.cpp).
    bool renameCustomFunctionCalls(RDFieldDefinitionInterface& function, const CString& newName,
        const std::vector<RDFieldDefinitionInterface*>& formulas) override;
    bool renameAlertReferences(RDReportAlert& alert, const CString& newName,
        const std::vector<RDFieldDefinitionInterface*>& formulas) override;
    bool renameGridGroupAliasReferences(const CString& oldAlias, const CString& newAlias,
        const std::vector<RDFieldDefinitionInterface*>& formulas) override;
    // The formula repository's refresh of the report's custom functions.
    [[nodiscard]] uint32_t refreshCustomFunctions(RDFieldManagerInterface& manager, bool& changed) override;
    // Not empty (18101), no custom function of the report's already (18100,
    // case aside), a formula name (18102) and no reserved word (18103).
    [[nodiscard]] uint32_t validateCustomFunctionName(const CString& name,
        const RDFieldManagerInterface* manager) override;
};

// The value of field value type `valueType` at `bytes` (in that type's
// layout) as format formulas read the value they format; false for a type
// they cannot read (BLOBs and above 15).
bool ReadFieldDataValue(int32_t valueType, const void* bytes, FLFieldDataValue& value);

// The formula environment in which `formula` compiles: its report
// document's, else none (the caller then uses one over its field manager).
FLFormulaInterface* FindFormulaEnvironment(const RDFieldDefinitionInterface& formula);

// Installs the formula language's services for the life of the process.
void installFormulaLanguage();
