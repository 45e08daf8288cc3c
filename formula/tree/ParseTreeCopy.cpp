#include "formula/tree/ParseTreeCopy.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <vector>

namespace {

// Whether `child` continues the run of statements or list cells that
// `parent` belongs to, which counts one level however long.
bool continuesRun(const FLParseTreeNode& parent, const FLParseTreeNode& child)
{
    const uint32_t kind = parent.getKind();
    return (kind == NK_Sequence || kind == NK_List) && child.getKind() == kind;
}

} // namespace

uint32_t DeepCopyNode(const FLParseTreeNode* node, FLNodePtr& copy)
{
    copy.reset();
    if (!node)
        return Status::Ok;
    // By a loop, each node copied before its children are hung on it, so
    // that a tree of any shape is copied without recursion; its depth is
    // counted as the walks count it.
    struct Pending {
        const FLParseTreeNode* source;
        FLParseTreeNode* parent;
        bool first;
        uint32_t depth;
    };
    const uint32_t maxDepth = GetFormulaTreeLimits().maxDepth;
    FLNodePtr root;
    std::vector<Pending> pending{{node, nullptr, true, 1}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (next.depth > maxDepth)
            return ReportError(FormulaError::TooComplex);
        FLNodePtr made;
        if (const uint32_t status = FLParseTreeNode::makeCopy(*next.source, made))
            return status;
        FLParseTreeNode* placed = made.get();
        if (!next.parent)
            root = std::move(made);
        else if (next.first)
            next.parent->setFirst(std::move(made));
        else
            next.parent->setSecond(std::move(made));
        if (!NodeKindOwnsChildren(next.source->getKind()))
            continue;
        for (const bool first : {false, true}) {
            const FLParseTreeNode* child = first ? next.source->getFirst() : next.source->getSecond();
            if (child)
                pending.push_back({child, placed, first, next.depth + (continuesRun(*next.source, *child) ? 0 : 1)});
        }
    }
    copy = std::move(root);
    return Status::Ok;
}
