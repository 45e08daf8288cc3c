// Compiling a summary call where it stands: the select expert's
// simplification of a selection tree and the custom-function extractor
// hand the compiler one call of a tree that is not being compiled, and
// the call becomes a reference to its summary field, as it would in a
// compile.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/compiler/FLTovrinCompiler.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/tree/ParseTreeCopy.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <memory>
#include <new>

namespace {

constexpr uint32_t FirstSummaryFunction = 92;
constexpr uint32_t LastSummaryFunction = 116;

} // namespace

bool IsSummaryCall(const FLParseTreeNode* node)
{
    const FLParseTreeNode* name = node ? node->getFirst() : nullptr;
    return node && node->getKind() == NK_Call && name && name->getKind() == NK_FunctionName
        && name->getFunctionId() >= FirstSummaryFunction && name->getFunctionId() <= LastSummaryFunction;
}

uint32_t FLFormulaCompiler::makeSummaryField(const RDFieldDefinitionInterface& formula, FLNodePtr& call)
{
    std::unique_ptr<FLFormCompiler> compiler(new (std::nothrow) FLFormCompiler(m_environment, nullptr));
    if (!compiler || !compiler->init())
        return ReportError(Status::MemoryFull);
    return compiler->makeSummaryField(FLCompileRequest::of(formula), call);
}

uint32_t FLFormCompiler::makeSummaryField(const FLCompileRequest& formula, FLNodePtr& call)
{
    m_request = formula;
    m_formula = formula.definition;
    m_error = 0;
    m_errorStart = m_errorEnd = 0;
    m_flags = FLCompileFlags();
    // The call is not part of a compile: no evaluation time restricts it.
    m_evaluationTime = FLEvaluationTime::Unspecified;
    if (!IsSummaryCall(call.get())) {
        raise(CompilerError::BadParseTree, call.get());
        return m_error;
    }
    // The rule works on a copy, so that a call it refuses is given back as
    // it was.
    FLNodePtr checked;
    if (DeepCopyNode(call.get(), checked) != 0) {
        raise(Status::MemoryFull, nullptr);
        return m_error;
    }
    try {
        if (FLTypeChecker(*this, m_root).checkFieldProducingCall(NodeSlot::root(checked)))
            call = std::move(checked);
    } catch (const std::bad_alloc&) {
        raise(Status::MemoryFull, nullptr);
    }
    releaseVariables();
    return m_error;
}
