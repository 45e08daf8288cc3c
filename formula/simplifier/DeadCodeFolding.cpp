// The rewrites that follow constant folding: the local-result rewrite, the
// dead-code pass over logical operators, branches and loops, and the
// folding of selects on a constant.
#include "formula/simplifier/FLSimplifier.h"

#include "formula/tree/NodeSlot.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/tree/ParseTreeCopy.h"
#include "formula/tree/ParseTreeLists.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <vector>

namespace {

// The parser names the variable that holds a select's selector so.
constexpr char16_t SelectVariablePrefix[] = u"__selectExprVar";

// False for a missing or non-constant node whichever value is asked for, so an operand can be
// neither true nor false.
bool isBooleanConstantOf(const FLParseTreeNode* node, bool value)
{
    return node && node->getKind() == NK_BooleanConst && (node->getBoolean() != 0) == value;
}

// The variable a node reads: a declared variable, or the compiler's read
// of one.
const FLParseTreeNode* variableRead(const FLParseTreeNode* node)
{
    if (node && node->getKind() == NK_VariableValue)
        node = node->getFirst();
    return node && node->getKind() == NK_Variable ? node : nullptr;
}

bool isSelectVariable(const FLParseTreeNode* variable)
{
    // The prefix has to stand at position 0; a name that merely contains it does not count.
    return variable && variable->getKind() == NK_Variable &&
           variable->getText().Find(SelectVariablePrefix) == 0;
}

// A case test of a select: `if (in <left> <cases>) then-else`.
FLParseTreeNode* caseTest(FLParseTreeNode* node)
{
    // A non-null result promises that the test has both operands and that the if's second child is
    // a ThenElse node. Callers rely on this and skip those null checks, but either branch of the
    // ThenElse may still be missing.
    if (!node || node->getKind() != NK_If)
        return nullptr;
    FLParseTreeNode* test = node->getFirst();
    const FLParseTreeNode* branches = node->getSecond();
    if (!test || test->getKind() != NK_In || !test->getFirst() || !test->getSecond() || !branches ||
        branches->getKind() != NK_ThenElse)
        return nullptr;
    return test;
}

// The first case of a select on a constant: its test assigns the constant
// selector to the hidden variable and compares it with constant cases.
bool isFirstCaseOnConstant(FLParseTreeNode* node)
{
    const FLParseTreeNode* test = caseTest(node);
    if (!test)
        return false;
    const FLParseTreeNode* assign = test->getFirst();
    return assign->getKind() == NK_Assign && isSelectVariable(assign->getFirst()) &&
           IsConstantOrConstantArray(assign->getSecond()) && IsConstantOrConstantArray(test->getSecond());
}

// A number constant's value in hundredths.
bool readNumberConstant(const FLParseTreeNode* node, double& hundredths)
{
    if (node && node->getKind() == NK_NumberConst) {
        // Number constants already hold hundredths, while whole numbers are scaled below: 1.5
        // reads as 150 and a whole 3 as 300, so the two kinds can be compared.
        hundredths = node->getNumber();
        return true;
    }
    int32_t whole = 0;
    if (node && node->getKind() == NK_IntegerConst && ReadWholeNumberConstant(node, whole)) {
        hundredths = whole * 100.0;
        return true;
    }
    return false;
}

} // namespace

// Reduces a formula that is just `local x := e; x` to `e`. The sequence must be the root and its
// second child the read itself, so longer runs of statements stay. Other scopes are excluded
// because dropping the assignment would lose a write to a variable that is not local. Names are
// compared without regard to case.
void FLSimplifier::rewriteLocalResult(FLNodePtr& root)
{
    FLParseTreeNode* tree = root.get();
    if (!tree || tree->getKind() != NK_Sequence)
        return;
    FLParseTreeNode* assign = tree->getFirst();
    if (!assign || assign->getKind() != NK_Assign || !assign->getSecond())
        return;
    const FLParseTreeNode* variable = assign->getFirst();
    const FLParseTreeNode* read = variableRead(tree->getSecond());
    if (!variable || variable->getKind() != NK_Variable || variable->getScope() != FLScope::Local || !read ||
        read->getText().CompareNoCase(variable->getText()) != 0)
        return;
    // The value is detached first, because replacing root releases the old tree, including the
    // assignment that held it.
    FLNodePtr value = assign->takeSecond();
    root = std::move(value);
}

bool FLSimplifier::removeDeadCode(FLNodePtr& root)
{
    // Children first: a node's rule sees its children already reduced.
    struct Visit {
        NodeSlot slot;
        bool childrenDone;
    };
    std::vector<Visit> visits{{NodeSlot::root(root), false}};
    while (!visits.empty()) {
        // A copy, not a reference: the pushes below may reallocate the vector, and the entry is
        // popped before its slot is used.
        const Visit visit = visits.back();
        FLParseTreeNode* node = visit.slot.get();
        if (!node || IsLeafNode(node)) {
            visits.pop_back();
            continue;
        }
        if (!visit.childrenDone) {
            visits.back().childrenDone = true;
            // The second child is pushed first so that the first child is handled first. Both
            // slots live in this node, which stays in place until its own second visit.
            visits.push_back({NodeSlot::second(*node), false});
            visits.push_back({NodeSlot::first(*node), false});
            continue;
        }
        visits.pop_back();
        // False means a real failure with the status in m_error; a node that no rule fits returns
        // true unchanged.
        if (!foldDeadNode(visit.slot))
            return false;
    }
    return true;
}

bool FLSimplifier::foldDeadNode(NodeSlot slot)
{
    FLParseTreeNode* node = slot.get();
    const FLParseTreeNode* left = node->getFirst();
    const FLParseTreeNode* right = node->getSecond();
    const bool leftTrue = isBooleanConstantOf(left, true);
    const bool leftFalse = isBooleanConstantOf(left, false);
    // The left operand runs first and may have effects: it is only dropped
    // when it is a constant.
    const bool leftVaries = !IsConstantNode(left);
    switch (node->getKind()) {
    case NK_And:
        // `true and B` becomes B, `false and B` becomes false, and `A and true` becomes A. `A and
        // false` stays, since A still has to run.
        if (leftTrue)
            slot.put(node->takeSecond());
        else if (leftFalse || (leftVaries && isBooleanConstantOf(right, true)))
            slot.put(node->takeFirst());
        return true;
    // The mirror of the rule for and: `false or B` gives B, `true or B` gives true, `A or false`
    // gives A, and `A or true` stays.
    case NK_Or:
        if (leftFalse)
            slot.put(node->takeSecond());
        else if (leftTrue || (leftVaries && isBooleanConstantOf(right, false)))
            slot.put(node->takeFirst());
        return true;
    // Only a false operand is neutral here; with a true one the result would be the negation of
    // the other operand, so the node stays.
    case NK_Xor:
        if (leftFalse)
            slot.put(node->takeSecond());
        else if (isBooleanConstantOf(right, false))
            slot.put(node->takeFirst());
        return true;
    // True is the neutral operand: `true eqv B` gives B and `A eqv true` gives A.
    case NK_Eqv:
        if (leftTrue)
            slot.put(node->takeSecond());
        else if (isBooleanConstantOf(right, true))
            slot.put(node->takeFirst());
        return true;
    // A false premise makes the implication true whatever follows. `A imp true` stays because A
    // would be dropped with its effects.
    case NK_Imp:
        if (leftFalse)
            return becomeTrue(slot);
        if (leftTrue)
            slot.put(node->takeSecond());
        return true;
    case NK_If: {
        FLParseTreeNode* branches = node->getSecond();
        if (leftTrue || leftFalse) {
            // If the chosen branch is missing, as with a false condition and no else, there is
            // nothing to put in place and the if is kept.
            if (!branches || branches->getKind() != NK_ThenElse ||
                !(leftTrue ? branches->getFirst() : branches->getSecond()))
                return true;
            slot.put(leftTrue ? branches->takeFirst() : branches->takeSecond());
            return true;
        }
        return foldSelect(slot);
    }
    case NK_For:
        return foldFor(slot);
    case NK_WhileDo:
    case NK_WhileWend:
        return leftFalse ? becomeTrue(slot) : true;
    default:
        return true;
    }
}

// The header is a list of three: the initial assignment, the end and the step. A header without a
// first item is an error, but one with bounds that are not constant merely leaves the loop alone.
bool FLSimplifier::foldFor(NodeSlot slot)
{
    FLParseTreeNode* node = slot.get();
    FLParseTreeNode* header[3] = {};
    const bool split = SplitList(node->getFirst(), header);
    if (!header[0])
        return fail(Status::NotSupported, node);
    double start = 0;
    double end = 0;
    double step = 0;
    if (!split || header[0]->getKind() != NK_ForInit || !readNumberConstant(header[0]->getSecond(), start) ||
        !readNumberConstant(header[1], end) || !readNumberConstant(header[2], step))
        return true;
    // From 10 to 1 with step 1 reads as 1000, 100 and 100, so the body never runs. Equal bounds do
    // not count as never running, and a step of 0 matches neither side, so those loops stay.
    const bool neverRuns = (step > 0 && end < start) || (step < 0 && end > start);
    return neverRuns ? becomeTrue(slot) : true;
}

bool FLSimplifier::becomeTrue(NodeSlot slot)
{
    const FLParseTreeNode* node = slot.get();
    FLNodePtr constant;
    // The constant takes over the span of the node it replaces, which must be read before the put
    // below. An error already in m_error is kept.
    if (const uint32_t status = FLParseTreeNode::makeBoolean(1, node->getStart(), node->getEnd(), constant)) {
        if (m_error == 0)
            m_error = status;
        return false;
    }
    slot.put(std::move(constant));
    return true;
}

// Decides the cases of a select on a constant one by one. For selector 3 with cases 1, then 2 and
// 3, then a default, the first turn finds `3 in 1` false and moves the assignment into the second
// test; the next turn finds that true and puts its branch in the slot. Stopping after any turn
// leaves a working select, because the assignment then stands in its first remaining test.
bool FLSimplifier::foldSelect(NodeSlot slot)
{
    while (isFirstCaseOnConstant(slot.get())) {
        FLParseTreeNode* node = slot.get();
        FLParseTreeNode* test = node->getFirst();
        const FLParseTreeNode* selector = test->getFirst()->getSecond();
        // The selector compared with the cases, on copies: a test that
        // cannot be decided now leaves the select as it is.
        FLNodePtr selectorCopy;
        FLNodePtr casesCopy;
        FLNodePtr probe;
        uint32_t status = DeepCopyNode(selector, selectorCopy);
        if (status == Status::Ok)
            status = DeepCopyNode(test->getSecond(), casesCopy);
        if (status == Status::Ok)
            status = FLParseTreeNode::makeInner(NK_In, test->getStart(), test->getEnd(), std::move(selectorCopy),
                                                std::move(casesCopy), probe);
        if (status != Status::Ok) {
            if (m_error == 0)
                m_error = status;
            return false;
        }
        probe->setValueType(test->getValueType());
        analyse(probe.get());
        // Folding works on the probe's own slot, so the select is untouched whatever the outcome.
        const FoldResult folded = fold(NodeSlot::root(probe), status);
        if (folded == FoldResult::Failed)
            return false;
        if (folded != FoldResult::Folded || probe->getKind() != NK_BooleanConst) {
            // The evaluator's error is discarded because the test stays in the formula and is left
            // to run with it.
            if (folded == FoldResult::EvaluationFailed)
                ClearCurrentError();
            return true;
        }
        FLParseTreeNode* branches = node->getSecond();
        if (probe->getBoolean() != 0) {
            if (branches->getFirst())
                slot.put(branches->takeFirst());
            return true;
        }
        // Without an else there is nothing to replace the if with, so it stays although its case
        // cannot match.
        if (!branches->getSecond())
            return true;
        // Not this case: the next test, when there is one on the same
        // selector, becomes the first case and is tried in turn.
        FLNodePtr assignment = test->takeFirst();
        FLNodePtr otherwise = branches->takeSecond();
        FLParseTreeNode* next = caseTest(otherwise.get());
        const FLParseTreeNode* read = next ? variableRead(next->getFirst()) : nullptr;
        // Kept as a flag because setFirst replaces the node that `read` points into. When the else
        // part is a default or a different select, this is false and the assignment is released
        // with the old test; that part was already reduced as a child.
        const bool sameSelector = read && read->getText() == assignment->getFirst()->getText();
        if (sameSelector)
            next->setFirst(std::move(assignment));
        // This releases the old if, so node, test, branches and selector are not to be used
        // afterwards; the loop fetches the slot's node anew.
        slot.put(std::move(otherwise));
        if (!sameSelector)
            return true;
    }
    return true;
}
