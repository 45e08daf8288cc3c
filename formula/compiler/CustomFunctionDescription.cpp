// What a compiled custom function tells the formulas that call it: each
// parameter's name and type and whether it has a default (and its value),
// and the type of its result. A default must be a constant (or an array of
// constants): a call that leaves it out gets it without running any of the
// caller's code.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLCustomFunctionBody.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/tree/ParseTreeCopy.h"
#include "formula/tree/ParseTreeLists.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLCustomFunctionInfo.h"

#include <new>

namespace {

// The function definition at the root, or as the root's first child.
const FLParseTreeNode* functionDefinitionOf(const FLParseTreeNode* root)
{
    if (root && root->getKind() == NK_FunctionDef)
        return root;
    const FLParseTreeNode* first = root ? root->getFirst() : nullptr;
    return first && first->getKind() == NK_FunctionDef ? first : nullptr;
}

} // namespace

bool FLFormCompiler::describeCustomFunction()
{
    m_customFunctionInfo.reset();
    if (!m_request.customFunction)
        return true;
    const FLParseTreeNode* definition = functionDefinitionOf(m_root.get());
    if (!definition)
        return raise(CompilerError::BadParseTree, m_root.get());
    auto info = std::shared_ptr<FLCustomFunctionInfo>(
        new (std::nothrow) FLCustomFunctionInfo(static_cast<int32_t>(definition->getValueType())));
    if (!info)
        return raise(Status::MemoryFull, definition);
    for (const FLParseTreeNode* parameter : ListItems(definition->getFirst())) {
        const bool hasDefault = parameter && parameter->getKind() == NK_OptionalParam;
        if (hasDefault && !IsConstantOrConstantArray(parameter->getSecond()))
            return raise(CompilerError::ConstantExpressionRequired, parameter->getSecond());
        const FLParseTreeNode* variable = hasDefault ? parameter->getFirst() : parameter;
        if (!variable || variable->getKind() != NK_Variable)
            return raise(CompilerError::BadParseTree, parameter);
        if (!info->addArgument(variable->getText(), static_cast<int32_t>(variable->getValueType()), hasDefault))
            return raise(Status::MemoryFull, parameter);
        if (hasDefault) {
            FLNodePtr value;
            if (const uint32_t status = DeepCopyNode(parameter->getSecond(), value))
                return raise(status, parameter->getSecond());
            info->setArgumentDefault(info->getNArguments() - 1,
                std::shared_ptr<const FLParseTreeNode>(std::move(value)));
        }
    }
    m_customFunctionInfo = std::move(info);
    return true;
}

bool FLFormCompiler::keepCustomFunctionBody()
{
    if (!m_customFunctionInfo || !m_root)
        return true;
    const FLValueType result = static_cast<FLValueType>(m_customFunctionInfo->getReturnType());
    if (result != FLType::String && result != FLType::StringArray)
        return true;
    auto body = std::shared_ptr<FLCustomFunctionBody>(new (std::nothrow) FLCustomFunctionBody);
    if (!body)
        return raise(Status::MemoryFull, m_root.get());
    body->tree = std::move(m_root);
    body->variables = m_variableUses;
    m_keptBody = body;
    m_customFunctionInfo->setReturnDeclaration(body);
    return true;
}
