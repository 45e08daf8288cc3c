/*
 * Drives the check of a whole tree: type the nodes, turn a final variable into its value, then
 * derive the formula's result from the last statement. The order matters, because the first two
 * steps may replace nodes and the result is read from what they leave.
 */
#include "formula/compiler/FLTypeChecker.h"

#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLFormCompiler.h"

// The flags are bound by reference, so what a rule sets is seen by the compiler at once.
FLTypeChecker::FLTypeChecker(FLFormCompiler& compiler, FLNodePtr& root)
    : m_compiler(compiler), m_root(root), m_request(compiler.m_request), m_formulaName(compiler.m_formulaName),
      m_flags(compiler.m_flags), m_assignsNonLocal(compiler.m_assignsNonLocal),
      m_assignsShared(compiler.m_assignsShared), m_formula(compiler.getFormula())
{
}

FLParseTreeNode* FLTypeChecker::lastStatement(FLParseTreeNode* node)
{
    // For a sequence of a and a sequence of b and c this yields c; a sequence without a second
    // child yields itself.
    while (node && node->getKind() == NK_Sequence && node->getSecond())
        node = node->getSecond();
    return node;
}

bool FLTypeChecker::raise(uint32_t id, const FLParseTreeNode* node, const CString& argument)
{
    return m_compiler.raise(id, node, argument);
}

bool FLTypeChecker::checkTree()
{
    if (!checkNode(NodeSlot::root(m_root)) || !valueOf(NodeSlot::root(m_root)))
        return false;
    return takeResultType();
}

bool FLTypeChecker::takeResultType()
{
    // Only an empty tree would give null here, which checkTree's precondition excludes.
    FLParseTreeNode* last = lastStatement(m_root.get());
    const FormulaResultType result = ResultTypeOfFormula(last->getValueType(), m_request.customFunction);
    if (result.error) {
        const CString argument = result.error == CompilerError::CustomFunctionNotAssigned ? m_request.name : CString();
        return raise(result.error, result.atRoot ? m_root.get() : last, argument);
    }
    m_resultType = result;
    return true;
}
