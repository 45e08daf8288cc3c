#pragma once
// The type check of one parsed formula: it types every node of the tree,
// rewriting it where the rules ask (a conversion wraps a node, a fold
// swaps in its operand), and tells the formula's result type. The working
// compiler makes one for each tree it checks; the checker raises its
// errors through that compiler, sets the compiler's flags that the rules
// find (string comparisons, assignments to shared and global variables),
// and asks it for the compile chain when a field is another formula.
//
// The rules live in files by theme: the dispatch (CheckNode.cpp), the
// conversions (TypeConversions.cpp), the statements (StatementRules.cpp),
// the operators (OperatorRules.cpp), the ranges and comparisons
// (ComparisonRules.cpp) and the fields (FieldRules.cpp); function calls by
// the call checker (calls/FLCallChecker.h), which works through these
// rules as a friend. Only the first error is kept; a rule that raises one
// returns false and every caller returns at once.
//
// Own virtual operations: checkNode, checkFieldNode, checkFunctionCall.
#include "formula/compiler/FLCompileFlags.h"
#include "formula/compiler/FLCompileRequest.h"
#include "formula/compiler/FormulaResultType.h"
#include "formula/tree/FLParseTreeNode.h"
#include "formula/tree/NodeSlot.h"
#include "formula/tree/ParseTreeWalkGuard.h"
#include "formula/types/FLValueType.h"

#include <cstdint>

class FLFormCompiler;
class RDFieldDefinitionInterface;

class FLTypeChecker {
    friend class FLCallChecker;

public:
    // Checks for `compiler`'s compile the tree in `root`, which both must
    // outlive the checker; an assignment types its variable in the whole
    // tree.
    FLTypeChecker(FLFormCompiler& compiler, FLNodePtr& root);
    virtual ~FLTypeChecker() = default;
    FLTypeChecker(const FLTypeChecker&) = delete;
    FLTypeChecker& operator=(const FLTypeChecker&) = delete;

    // Types the whole tree (which must not be empty), makes a variable
    // that is the last statement its value, and takes the result type.
    bool checkTree();
    // The result of the tree checkTree accepted.
    const FormulaResultType& getResultType() const { return m_resultType; }
    // Types the node in `slot`, possibly replacing it; an empty slot is
    // accepted.
    virtual bool checkNode(NodeSlot slot);
    // The call in `slot` by the rules of the calls that name report fields
    // only (FLCallChecker::checkFieldProducing).
    bool checkFieldProducingCall(NodeSlot slot);
    // The formulas the cycle check of references to compiled formulas has
    // visited on this thread so far, for the tests that count the work of
    // a compile.
    static uint64_t getCycleCheckVisits();

protected:
    // Gives a field node the type of its field.
    virtual bool checkFieldNode(FLParseTreeNode& node);
    // Types a call of a built-in function or named constant by the rules of
    // its family (calls/CallArguments.cpp).
    virtual bool checkFunctionCall(NodeSlot slot);
    // The compiler's raise: always false.
    bool raise(uint32_t id, const FLParseTreeNode* node, const CString& argument = CString());

    // How deep checkNode has recursed.
    ParseTreeWalk m_walk;

private:
    // The last statement's type as the formula's result (FormulaResultType.h).
    bool takeResultType();
    // The last statement of a sequence: down the second children.
    static FLParseTreeNode* lastStatement(FLParseTreeNode* node);

    // checkNode for every kind but sequences, and for those (CheckNode.cpp).
    bool checkNodeOfKind(NodeSlot slot);
    bool checkSequence(FLParseTreeNode& sequence);
    bool checkList(FLParseTreeNode& list);
    // A chain of operators down their first operands, by a loop.
    bool checkChain(NodeSlot slot);
    // The rule of a node whose children are checked.
    bool checkRule(NodeSlot slot);

    // Conversions and checks shared by every rule (TypeConversions.cpp).
    enum class Operand { Number, NumberOrCurrency, Boolean, String, DateOrDateTime, TimeOrDateTime, AnyScalar };
    // The node must be of the kind the check names, else its error.
    bool require(Operand check, const FLParseTreeNode* node);
    // The last statement of a sequence, a variable, becomes its value.
    bool valueOf(NodeSlot slot);
    bool convertTo(FLValueType type, NodeSlot slot);
    bool commonType(FLValueType& common, const FLParseTreeNode* node);
    bool toCurrency(NodeSlot slot);
    bool toDateTime(NodeSlot slot, bool atEnd);
    bool toRange(NodeSlot slot);
    bool toArray(NodeSlot slot);
    // NodeSlot::wrap, raising 14594 when it fails.
    bool wrap(NodeSlot slot, uint32_t kind, FLValueType type);
    // The error for a node of type `given` where `required` must stand.
    static uint32_t requiredTypeError(FLValueType required, FLValueType given);

    // Statements, arrays and subscripts (StatementRules.cpp).
    bool checkAssignment(FLParseTreeNode& node);
    bool checkElementAssignment(FLParseTreeNode& node);
    bool checkThenElse(FLParseTreeNode& node);
    bool checkFor(FLParseTreeNode& node);
    bool checkForInit(FLParseTreeNode& node);
    bool checkSubscript(FLParseTreeNode& node, bool subscriptedIsVariable);
    bool checkArrayLiteral(FLParseTreeNode& node);
    bool checkRedim(FLParseTreeNode& node);
    // The flags an assignment to a variable of `scope` sets.
    void noteAssignmentScope(uint32_t scope);
    // Gives `type` to every variable of `name` in the whole tree.
    void spreadVariableType(const CString& name, FLValueType type);

    // Operators, ranges and comparisons (OperatorRules.cpp,
    // ComparisonRules.cpp).
    bool checkOperator(NodeSlot slot);
    bool checkMultiply(FLParseTreeNode& node);
    bool checkDivide(FLParseTreeNode& node);
    bool checkMod(FLParseTreeNode& node);
    bool checkPercent(FLParseTreeNode& node);
    bool checkAdd(FLParseTreeNode& node);
    bool checkSubtract(FLParseTreeNode& node);
    bool checkSign(NodeSlot slot);
    bool checkToCurrency(NodeSlot slot);
    bool checkNot(NodeSlot slot);
    bool checkRange(FLParseTreeNode& node);
    bool checkOpenRange(FLParseTreeNode& node);
    bool checkEqual(FLParseTreeNode& node);
    bool checkIn(FLParseTreeNode& node);
    bool checkOrdering(FLParseTreeNode& node);
    bool checkLike(FLParseTreeNode& node);
    // Currency on both when either operand is currency-based.
    bool promoteNumberOrCurrency(FLParseTreeNode& node);
    // The start of the day on both when both are date-based and either is
    // a date-time.
    bool promoteDateOrDateTime(FLParseTreeNode& node);

    // Fields (FieldRules.cpp).
    bool checkField(FLParseTreeNode& node);
    // A field that is another formula: compiled first when it is not yet,
    // refused when it closes a cycle.
    bool checkReferencedFormula(FLParseTreeNode& node, RDFieldDefinitionInterface& formula);

    FLFormCompiler& m_compiler;
    FLNodePtr& m_root;
    // The compiler's, read and set by the rules.
    const FLCompileRequest& m_request;
    // "Formula" for a Basic formula, a custom function's own name; an
    // assignment to it is the result.
    const CString& m_formulaName;
    FLCompileFlags& m_flags;
    uint16_t& m_assignsNonLocal;
    uint16_t& m_assignsShared;
    // The formula being compiled; none for a bare text.
    const RDFieldDefinitionInterface* m_formula;
    FormulaResultType m_resultType;
};
