/*
 * Visits each node before its children, using a stack on the heap, so a deep tree costs memory
 * instead of thread stack.
 */
#include "formula/renamers/ParseTreeWalk.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <vector>

uint32_t WalkParseTree(FLParseTreeNode* root, const std::function<bool(FLParseTreeNode&)>& visit)
{
    try {
        std::vector<FLParseTreeNode*> pending;
        if (root)
            pending.push_back(root);
        while (!pending.empty()) {
            FLParseTreeNode* node = pending.back();
            pending.pop_back();
            // False skips this node's children only; the pending nodes are still visited.
            if (!visit(*node))
                continue;
            // The second child goes first so that the first is taken next.
            if (node->getSecond())
                pending.push_back(node->getSecond());
            if (node->getFirst())
                pending.push_back(node->getFirst());
        }
    } catch (const std::bad_alloc&) {
        // Memory that runs out inside the visitor, as when it adds a range, is reported here too.
        return ReportError(Status::MemoryFull);
    }
    return 0;
}
