#pragma once
// The compiler facades a formula environment holds. FLFormulaCompiler
// compiles formula definitions: each request gets a fresh working compiler
// (FLFormCompiler) that is deleted when it is done.
//
// Own virtual operations after CSObject's: init; FLFormulaCompiler adds
// compileToType, compile, compileCondition and makeSummaryField.
#include "formula/tree/FLParseTreeNode.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class FLFormulaInterface;
class RDFieldDefinitionInterface;
struct FormulaCompilation;

class FLTovrinCompiler : public CSObject {
    DECLARE_DYNAMIC(FLTovrinCompiler)
public:
    explicit FLTovrinCompiler(FLFormulaInterface* environment) : m_environment(environment) {}
    ~FLTovrinCompiler() override = default;
    FLTovrinCompiler(const FLTovrinCompiler&) = delete;
    FLTovrinCompiler& operator=(const FLTovrinCompiler&) = delete;

    // Marks every formula of the environment's report uncompiled, so that
    // each compiles again on first use; then the facade is initialised.
    [[nodiscard]] virtual uint32_t init();
    bool isInitialised() const { return m_initialised != 0; }
    FLFormulaInterface* getEnvironment() const { return m_environment; }

protected:
    FLFormulaInterface* m_environment;
    uint32_t m_initialised = 0;
};

class FLFormulaCompiler : public FLTovrinCompiler {
    DECLARE_DYNAMIC(FLFormulaCompiler)
public:
    explicit FLFormulaCompiler(FLFormulaInterface* environment) : FLTovrinCompiler(environment) {}

    // Each compiles `formula` on a fresh working compiler and fills
    // `compilation`; 0 or the first error. 14594 "Memory full." when the
    // working compiler cannot be made.
    [[nodiscard]] virtual uint32_t compileToType(const RDFieldDefinitionInterface& formula, int32_t fieldType,
        FormulaCompilation& compilation);
    [[nodiscard]] virtual uint32_t compile(const RDFieldDefinitionInterface& formula, FormulaCompilation& compilation);
    [[nodiscard]] virtual uint32_t compileCondition(const RDFieldDefinitionInterface& formula,
        FormulaCompilation& compilation);
    // Compiles the summary call in `call`, a part of a tree of `formula`,
    // where it stands: a call the report has a summary field for becomes a
    // reference to that field (made when missing); a summary of an array
    // stays a call. 0 or the first error, the call then unchanged
    // (SummaryFieldMaking.cpp).
    [[nodiscard]] virtual uint32_t makeSummaryField(const RDFieldDefinitionInterface& formula, FLNodePtr& call);
};

// Whether `node` is a call of a summary function (Sum to
// PercentOfDistinctCount, ids 92 to 116), which makeSummaryField compiles.
bool IsSummaryCall(const FLParseTreeNode* node);

// A compiler facade for `environment`, initialised; none when it cannot be
// made or initialised.
FLFormulaCompiler* CreateFormulaCompiler(FLFormulaInterface* environment);
