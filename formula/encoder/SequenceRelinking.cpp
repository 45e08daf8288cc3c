/*
 * Flattens left-nested statement runs with an explicit stack of nodes, so a deep tree costs heap
 * rather than call stack. A popped sequence is rotated until its first part is no longer a
 * sequence, and only then are its children queued.
 */
#include "formula/encoder/SequenceRelinking.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <vector>

namespace {

// (inner; last) with inner = (a; b) becomes (a; (b; last)), reusing inner
// for (b; last).
void rotateSequence(FLParseTreeNode& sequence)
{
    FLNodePtr inner = sequence.takeFirst();
    FLNodePtr first = inner->takeFirst();
    FLNodePtr middle = inner->takeSecond();
    FLNodePtr last = sequence.takeSecond();
    // Read before `middle` is moved away below; an empty middle part leaves the start of `inner`
    // as it was.
    inner->setSpan(middle ? middle->getStart() : inner->getStart(), sequence.getEnd());
    inner->setValueType(sequence.getValueType());
    inner->setValueSize(sequence.getValueSize());
    inner->setFirst(std::move(middle));
    inner->setSecond(std::move(last));
    sequence.setFirst(std::move(first));
    sequence.setSecond(std::move(inner));
}

} // namespace

uint32_t RelinkSequences(FLParseTreeNode* root)
{
    std::vector<FLParseTreeNode*> pending;
    try {
        if (root)
            pending.push_back(root);
        while (!pending.empty()) {
            FLParseTreeNode* node = pending.back();
            pending.pop_back();
            if (!NodeKindOwnsChildren(node->getKind()))
                continue;
            if (node->getKind() == NK_Sequence) {
                // (((a; b); c); d) takes two turns: first ((a; b); (c; d)), then (a; (b; (c; d))).
                while (node->getFirst() && node->getFirst()->getKind() == NK_Sequence)
                    rotateSequence(*node);
            }
            if (node->getSecond())
                pending.push_back(node->getSecond());
            if (node->getFirst())
                pending.push_back(node->getFirst());
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
