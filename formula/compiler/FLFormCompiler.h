#pragma once
// The working compiler: made for one compile request, it parses the
// formula, has every node of the tree typed (FLTypeChecker.h), collects the
// fields, alerts and variables the formula refers to (DependencyRules.cpp),
// decides when the formula can be evaluated, and hands the report what it
// found. Only the first error is kept; a rule that raises one returns false
// and every caller returns at once.
//
// Own virtual operations after FLCompiler's init: compileToType, compile,
// compileCondition, translate, simplifyTree.
#include "formula/compiler/FLCompileFlags.h"
#include "formula/compiler/FLCompileRequest.h"
#include "formula/compiler/FLCompiler.h"
#include "formula/compiler/FLVariableUse.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/tree/FLParseTreeNode.h"
#include "formula/types/FLValueType.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class FLCustomFunctionInfo;
struct FLCustomFunctionBody;
class FLFormulaParser;
class FLFormulaVariable;
class RDReportAlert;
struct FormulaCompilation;

// A formula variable the formula uses: its name, scope and type, and,
// while the compile runs, the variable of the environment's variable
// manager (none in an environment without one, and none afterwards: only
// the formulas that use a variable keep it).
struct FLReferencedVariable {
    CString name;
    uint32_t scope = 0;
    FLValueType type = 0;
    FLFormulaVariable* variable = nullptr;
};

// When a formula can be evaluated.
namespace FLEvaluationTime {
constexpr uint32_t Unspecified = 0;
constexpr uint32_t BeforeReadingRecords = 1;
constexpr uint32_t WhileReadingRecords = 2;
constexpr uint32_t WhilePrintingRecords = 3;
} // namespace FLEvaluationTime

class FLFormCompiler : public FLCompiler {
    DECLARE_DYNAMIC(FLFormCompiler)
    friend class FLCallChecker;
    friend class FLTypeChecker;

public:
    // `enclosing` is the compiler compiling a formula that refers to this
    // one (none for a request of its own); the chain finds cycles.
    FLFormCompiler(FLFormulaInterface* environment, FLFormCompiler* enclosing);
    ~FLFormCompiler() override;

    // Makes and initialises the parser.
    bool init() override;
    // A formula whose result must have the internal field value type
    // `fieldType` (6, 7, 8 or 11): 29253, 29254 or 29255 otherwise.
    [[nodiscard]] virtual uint32_t compileToType(const FLCompileRequest& formula, int32_t fieldType,
        FormulaCompilation& compilation);
    // The general entry: fills `compilation` and returns 0, or the first
    // error (the compilation then tells no more than its status and span).
    [[nodiscard]] virtual uint32_t compile(const FLCompileRequest& formula, FormulaCompilation& compilation);
    // A formula whose result must be a boolean: 29220 otherwise.
    [[nodiscard]] virtual uint32_t compileCondition(const FLCompileRequest& formula, FormulaCompilation& compilation);
    // The summary-call rule alone on the call in `call` of `formula`'s
    // tree, its arguments checked first (SummaryFieldMaking.cpp); 0 or the
    // first error.
    [[nodiscard]] uint32_t makeSummaryField(const FLCompileRequest& formula, FLNodePtr& call);
    // The entry given (compileToType with `fieldType` for the typed one).
    [[nodiscard]] uint32_t compileThrough(FormulaCompileEntry entry, const FLCompileRequest& formula,
        int32_t fieldType, FormulaCompilation& compilation);
    // The pipeline proper: parse, check, dependencies, then the results.
    virtual bool translate();

    // The compiler whose compile runs on this thread now, innermost first;
    // none outside a compile. A referenced formula compiled on demand
    // takes it as its enclosing compiler.
    static FLFormCompiler* active();

    // Results of the last compile.
    const FLCompileFlags& getFlags() const { return m_flags; }
    int32_t getResultFieldType() const { return m_resultFieldType; }
    uint32_t getResultLength() const { return m_resultLength; }
    uint32_t getEvaluationTime() const { return m_evaluationTime; }
    const std::vector<FLReferencedVariable>& getReferencedVariables() const { return m_referencedVariables; }
    uint16_t assignsNonLocal() const { return m_assignsNonLocal; }
    uint16_t assignsShared() const { return m_assignsShared; }
    const FLCompileRequest& getRequest() const { return m_request; }
    // The checked tree of the last compile; none for an empty formula or a
    // failed parse.
    const FLParseTreeNode* getCheckedTree() const;
    FLFormCompiler* getEnclosing() const { return m_enclosing; }

    // Records `id` (none when 0 or when an error is recorded already) at
    // the span of `node` (0 and 0 for none), with `argument` as the text
    // of its message; always false.
    bool raise(uint32_t id, const FLParseTreeNode* node, const CString& argument = CString());

    // The evaluation-time setters: each sets its flag and fails when the
    // evaluation time or the formula kind forbids it.
    bool needRecords();
    bool needSummaries();
    bool needRunningTotals();
    bool needPrinting();
    bool needAlerts();
    bool needTotalPageCount();
    bool needPrintTimeSpecialFields();
    void noteMemoField() { m_flags.usesMemoFields = 1; }
    // The evaluation time a formula asks for itself (1 before, 2 while
    // reading, 3 while printing records): taken when none is set yet (2
    // and 3 also set their flags); 29233 at `call` when another is.
    bool askEvaluationTime(uint32_t time, const FLParseTreeNode* call);

protected:
    // Folds what cannot change and drops dead code (FLSimplifier.h); a
    // test of the type rules skips it to read the tree as checked.
    virtual bool simplifyTree();

    // Dependencies and evaluation time (DependencyRules.cpp).
    bool collectDependencies(FLParseTreeNode* root);
    bool collectNode(FLParseTreeNode& node);
    bool collectField(FLParseTreeNode& node, RDFieldDefinitionInterface& field);
    bool collectVariable(FLParseTreeNode& node);
    bool propagateFormula(const FLParseTreeNode& node, RDFieldDefinitionInterface& formula);
    bool propagateSummarized(const FLParseTreeNode& node, RDFieldDefinitionInterface* summarized);
    bool checkAlertConstancy(const FLParseTreeNode& node, RDFieldDefinitionInterface& field);
    // Whether this formula is among those `field` is made from.
    bool isUsedBy(const RDFieldDefinitionInterface& field) const;
    // Whether this formula or an enclosing compiler's is `formula`.
    bool isInCompileChain(const RDFieldDefinitionInterface* formula) const;
    bool isAlertFormula() const;

    FLCompileRequest m_request;
    FLFormCompiler* m_enclosing;
    std::unique_ptr<FLFormulaParser> m_parser;
    FLNodePtr m_root;
    int32_t m_resultFieldType = 0;
    uint32_t m_resultLength = 0;
    // "Formula" for a Basic formula, a custom function's own name; an
    // assignment to it is the result.
    CString m_formulaName;
    FLCompileFlags m_flags;
    uint32_t m_evaluationTime = 0;
    std::vector<RDFieldDefinitionInterface*> m_referencedFields;
    std::vector<RDReportAlert*> m_referencedAlerts;
    std::vector<FLReferencedVariable> m_referencedVariables;
    // Each referenced variable's scope and name without case
    // (referencedVariableKey), so that a formula declaring thousands finds
    // the ones it has at once.
    std::unordered_set<std::u16string> m_referencedVariableKeys;
    uint16_t m_assignsNonLocal = 0;
    uint16_t m_assignsShared = 0;
    // The indexes of the user-library functions the formula calls.
    std::set<uint16_t> m_userFunctionsInUse;
    // What a custom function tells its callers: made at the end of its compile.
    std::shared_ptr<FLCustomFunctionInfo> m_customFunctionInfo;

private:
    // Steps of translate.
    bool checkTree();
    // The formula expert's model of a formula field that is one
    // custom-function call, for the compilation (FormulaExpertStage.cpp).
    bool buildExpertInfo();
    // The byte code of the checked tree (none for an empty formula).
    bool encodeTree();
    // A string formula's result length: the largest its tree can give.
    bool deduceStringLength();
    // A custom function's arguments, their defaults and its result type
    // (CustomFunctionDescription.cpp).
    bool describeCustomFunction();
    // Takes the error a later stage recorded itself, with its span.
    bool takeStageError(uint32_t status);
    bool storeResults();
    // At the end of every compile.
    void releaseVariables();
    // Copies the uses the formula's last compile left it, so that its
    // variables stay while this compile replaces them.
    void holdPreviousVariables();
    // How many uses of `variable` the formula's last compile left it.
    uint16_t usesBefore(const FLFormulaVariable* variable) const;
    // A use of each referenced variable, for the formula and a custom
    // function's kept tree.
    bool makeVariableUses();
    // A custom function with a string result keeps its tree and variables
    // for the deduction of its calls (CustomFunctionDescription.cpp).
    bool keepCustomFunctionBody();

    FormulaCompilation* m_compilation = nullptr;
    // The variables of the formula's last compile, held while this one
    // replaces them, so that none is dropped in between.
    FormulaVariableUses m_previousVariables;
    FLVariableUses m_variableUses;
    // What a custom function with a string result keeps of this compile.
    std::shared_ptr<FLCustomFunctionBody> m_keptBody;
    FLCodeBlock m_code;
    bool m_hasCode = false;
    uint32_t m_errorStart = 0;
    uint32_t m_errorEnd = 0;
    FLFormCompiler* m_previousActive = nullptr;
};
