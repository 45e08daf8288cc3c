#include "formula/tree/ParseTreeCopy.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

uint32_t copySubtree(const FLParseTreeNode& node, uint32_t depth, uint32_t maxDepth, FLNodePtr& copy)
{
    if (depth > maxDepth)
        return ReportError(FormulaError::TooComplex);
    FLNodePtr made;
    if (const uint32_t status = FLParseTreeNode::makeCopy(node, made))
        return status;
    if (NodeKindOwnsChildren(node.getKind())) {
        FLNodePtr child;
        if (node.getFirst()) {
            if (const uint32_t status = copySubtree(*node.getFirst(), depth + 1, maxDepth, child))
                return status;
            made->setFirst(std::move(child));
        }
        if (node.getSecond()) {
            if (const uint32_t status = copySubtree(*node.getSecond(), depth + 1, maxDepth, child))
                return status;
            made->setSecond(std::move(child));
        }
    }
    copy = std::move(made);
    return Status::Ok;
}

} // namespace

uint32_t DeepCopyNode(const FLParseTreeNode* node, FLNodePtr& copy)
{
    copy.reset();
    if (!node)
        return Status::Ok;
    return copySubtree(*node, 1, GetFormulaTreeLimits().maxDepth, copy);
}
