/*
 * Prepares a selection formula's parse tree for analysis and picks operands, list values and range
 * ends out of it. Simplification replaces nodes in place, so it belongs before any collecting: the
 * collected pointers refer to nodes inside the tree and would not survive a replacement. The
 * collectors rest on one test of whether a node is constant for a field's value type. Further
 * helpers decide which fields a selection may use and append plain values to an array.
 */
#include "formula/selection/SelectionFormulaAnalysis.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "formula/compiler/FLTovrinCompiler.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/tree/ConstantDateTimeCalls.h"
#include "formula/tree/NodeSlot.h"
#include "formula/tree/ParseTreeConstants.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/errors/ErrorReporting.h"

namespace {

// Internal field value types.
constexpr int32_t LastNumericType = 7;
constexpr int32_t BooleanType = 8;
constexpr int32_t DateType = 9;
constexpr int32_t TimeType = 10;
constexpr int32_t StringType = 11;
constexpr int32_t FirstMemoType = 12;
constexpr int32_t BlobType = 14;
constexpr int32_t DateTimeType = 15;

// Built-in function ids.
constexpr uint32_t FirstDateRangeFunction = 186;
constexpr uint32_t LastDateRangeFunction = 212;
constexpr uint32_t CDateFunction = 117;
constexpr uint32_t CTimeFunction = 118;
constexpr uint32_t CDateTimeFunction = 119;
constexpr uint32_t DateSerialFunction = 128;
constexpr uint32_t TimeSerialFunction = 129;

bool isNumericType(int32_t valueType)
{
    return valueType >= 0 && valueType <= LastNumericType;
}

bool isDateLike(int32_t valueType)
{
    return valueType == DateType || valueType == DateTimeType;
}

bool isNumberLiteral(const FLParseTreeNode* node)
{
    return node && (node->getKind() == NK_NumberConst || node->getKind() == NK_CurrencyConst);
}

// Flattens a chain of one operator. The second child is pushed before the first because the stack
// hands back the last one pushed: for (a And b) And c the result is a, b, c. A node of another
// kind is kept whole, so an Or below an And is one operand. Null children are skipped.
void collectOperands(FLParseTreeNode* node, uint32_t kind, FLParseTreeNodeList& operands)
{
    // By a loop, the first operand first: a selection may chain thousands
    // of terms.
    std::vector<FLParseTreeNode*> pending{node};
    while (!pending.empty()) {
        FLParseTreeNode* next = pending.back();
        pending.pop_back();
        if (!next)
            continue;
        if (next->getKind() != kind) {
            operands.push_back(next);
            continue;
        }
        pending.push_back(next->getSecond());
        pending.push_back(next->getFirst());
    }
}

bool isParameterOperandFor(const FLParseTreeNode& node, int32_t valueType, int32_t mode)
{
    const auto* parameter = dynamic_cast<const RDFieldDefinition*>(node.getField());
    if (!parameter || !parameter->isParameterField())
        return false;
    // A parameter that takes ranges counts as multiple even if it allows just one value.
    const bool multiple = parameter->allowsMultipleValues() || parameter->allowsRangeValues();
    if ((mode == SelectionOperandMode::SingleValue && multiple)
        || (mode == SelectionOperandMode::MultipleValues && !multiple))
        return false;
    if (parameter->getValueType() == valueType)
        return true;
    // Numeric types are interchangeable here: a parameter of type 6 serves a field of type 7,
    // provided it reports itself numeric.
    return isNumericType(valueType) && parameter->isNumericField();
}

// An operand a list or a range may hold: never a range, an array or a name.
bool isCollectableValue(FLParseTreeNode* node, int32_t valueType, FLParseTreeNode*& operand)
{
    if (!isConstantOperandFor(node, valueType, SelectionOperandMode::SingleValue, operand))
        return false;
    // Tested on the operand, not the node, because an accepted date-range call answers with its
    // function name.
    const uint32_t kind = operand->getKind();
    return kind != NK_RangeTo && kind != NK_Array && kind != NK_FunctionName;
}

// The one operand of a sign takes the sign node's place.
void replaceByOperand(FLNodePtr& slot)
{
    // The operand is detached first, so that it outlives the sign node this assignment drops.
    FLNodePtr operand = slot->takeFirst();
    slot = std::move(operand);
}

// A summary call is compiled where it stands, in the environment of the
// formula that owns the tree, and becomes a reference to its summary
// field; a call the compiler refuses stays as it was.
void compileSummaryCall(FLNodePtr& slot, RDFieldDefinitionInterface* context)
{
    if (!context)
        return;
    // Without an environment of its own, the formula is compiled against its field manager's
    // fields.
    FLFormulaInterface* environment = FindFormulaEnvironment(*context);
    FieldManagerFormulaInterface fields(context->getFieldManagerInterface());
    FLFormulaCompiler compiler(environment ? environment : &fields);
    // A refusal is not an error of the simplification, so the error it left must not reach the
    // caller.
    if (compiler.makeSummaryField(*context, slot) != 0)
        ClearCurrentError();
}

void foldConstantCall(FLNodePtr& slot, RDFieldDefinitionInterface* context)
{
    FLParseTreeNode& call = *slot;
    const FLParseTreeNode* name = call.getFirst();
    if (!name)
        return;
    if (IsSummaryCall(&call)) {
        compileSummaryCall(slot, context);
        // Returns at once, since the slot may now hold another node and `call` and `name` may no
        // longer exist.
        return;
    }
    switch (name->getFunctionId()) {
    case CDateFunction:
        FoldConstantDateCall(call);
        break;
    case CTimeFunction:
        FoldConstantTimeCall(call);
        break;
    case CDateTimeFunction:
        FoldConstantDateTimeCall(call);
        break;
    case DateSerialFunction:
        FoldConstantDateCallOfParts(call);
        break;
    case TimeSerialFunction:
        FoldConstantTimeCallOfParts(call);
        break;
    default:
        break;
    }
}

// The rule of one node whose children are simplified.
void simplifyNode(FLNodePtr& slot, RDFieldDefinitionInterface* context)
{
    switch (slot->getKind()) {
    case NK_Not:
        // Not Not x becomes x. With three in a row the inner pair goes first, which leaves Not x.
        if (slot->getFirst() && slot->getFirst()->getKind() == NK_Not) {
            FLNodePtr inner = slot->takeFirst();
            slot = inner->takeFirst();
        }
        break;
    case NK_ToCurrency:
    case NK_UnaryPlus:
        if (isNumberLiteral(slot->getFirst()))
            replaceByOperand(slot);
        break;
    case NK_Negate:
        // The literal itself is negated and keeps its number or currency kind. Since children come
        // first, -(-5) turns its inner part into -5 and then the whole into 5.
        if (isNumberLiteral(slot->getFirst())) {
            replaceByOperand(slot);
            slot->setNumber(-slot->getNumber());
        }
        break;
    case NK_Call:
        foldConstantCall(slot, context);
        break;
    default:
        break;
    }
}

} // namespace

void collectAndOperands(FLParseTreeNode* node, FLParseTreeNodeList& operands)
{
    collectOperands(node, NK_And, operands);
}

void collectOrOperands(FLParseTreeNode* node, FLParseTreeNodeList& operands)
{
    collectOperands(node, NK_Or, operands);
}

// Tells whether a node can stand as a constant beside a field of `valueType`. `operand` is set
// even when the answer is false, so it means something only after true. `mode` matters for
// parameter fields alone.
bool isConstantOperandFor(FLParseTreeNode* node, int32_t valueType, int32_t mode, FLParseTreeNode*& operand)
{
    operand = node;
    if (!node)
        return false;
    switch (node->getKind()) {
    case NK_NumberConst:
    case NK_CurrencyConst:
        return isNumericType(valueType);
    case NK_BooleanConst:
        return valueType == BooleanType;
    case NK_DateTimeConst:
        return valueType == DateTimeType;
    case NK_StringConst:
        return valueType == StringType;
    case NK_DateConst:
        // A date constant also suits a date-time field, while a date-time constant does not suit a
        // date field.
        return isDateLike(valueType);
    case NK_TimeConst:
        return valueType == TimeType;
    case NK_RangeTo:
    case NK_Array:
        // Accepted without a look at the contents; the ends of a range are checked by
        // collectRangeEnds.
        return true;
    case NK_Call: {
        FLParseTreeNode* name = node->getFirst();
        // For a call the operand is the name node, whose function id identifies the date range.
        // Ids 186 to 212 pass, both ends included, and only for date or date-time fields.
        operand = name;
        if (!name)
            return false;
        const uint32_t id = name->getFunctionId();
        return id >= FirstDateRangeFunction && id <= LastDateRangeFunction && isDateLike(valueType);
    }
    case NK_Field:
        return isParameterOperandFor(*node, valueType, mode);
    default:
        return false;
    }
}

// Walks nested list nodes and gathers their values in order. The first unsuitable value ends the
// walk with false, leaving the values before it in `values`. A null node yields true and adds
// nothing.
bool collectListValues(FLParseTreeNode* node, int32_t valueType, FLParseTreeNodeList& values)
{
    // By a loop, in the list's order, however long the list.
    std::vector<FLParseTreeNode*> pending{node};
    while (!pending.empty()) {
        FLParseTreeNode* next = pending.back();
        pending.pop_back();
        if (!next)
            continue;
        if (next->getKind() == NK_List) {
            pending.push_back(next->getSecond());
            pending.push_back(next->getFirst());
            continue;
        }
        FLParseTreeNode* operand = nullptr;
        if (!isCollectableValue(next, valueType, operand))
            return false;
        values.push_back(operand);
    }
    return true;
}

bool collectRangeEnds(FLParseTreeNode* range, int32_t valueType, FLParseTreeNodeList& ends)
{
    if (!range)
        return false;
    FLParseTreeNode* low = nullptr;
    FLParseTreeNode* high = nullptr;
    // Both ends are checked before either is stored, so a refused range leaves `ends` as it was.
    if (!isCollectableValue(range->getFirst(), valueType, low)
        || !isCollectableValue(range->getSecond(), valueType, high))
        return false;
    ends.push_back(low);
    ends.push_back(high);
    return true;
}

// Visits each inner node twice: first to queue its children, then, once they are done, to apply
// its own rule. A rule can thus count on simplified children, as a sign does when its operand has
// just become a literal.
void simplifySelectionTree(FLNodePtr& root, RDFieldDefinitionInterface* context)
{
    // Children before their node, by a loop: a selection may chain
    // thousands of terms. Each node is simplified out of its slot and put
    // back, as a rule may replace it.
    struct Visit {
        NodeSlot slot;
        bool childrenDone;
    };
    std::vector<Visit> visits{{NodeSlot::root(root), false}};
    while (!visits.empty()) {
        FLParseTreeNode* node = visits.back().slot.get();
        if (!node || IsLeafNode(node)) {
            visits.pop_back();
            continue;
        }
        if (!visits.back().childrenDone) {
            // Marked before the pushes, after which back() would be a child's visit.
            visits.back().childrenDone = true;
            visits.push_back({NodeSlot::second(*node), false});
            visits.push_back({NodeSlot::first(*node), false});
            continue;
        }
        // Copied out because pop_back destroys the visit that holds it.
        NodeSlot slot = visits.back().slot;
        visits.pop_back();
        FLNodePtr simplified = slot.take();
        simplifyNode(simplified, context);
        slot.put(std::move(simplified));
    }
}

bool isSelectableField(RDFieldDefinitionInterface* field, bool recordLevelOnly)
{
    if (!field
        || !(field->isDatabaseField() || field->isFormulaField() || field->isSummaryField()
            || field->isSQLExpressionField()))
        return false;
    const int32_t valueType = field->getValueType();
    // Types 12 to 14 are excluded even when read with the records; 15, date-time, lies beyond them
    // and passes.
    const bool readTime = field->isWhileReadingRecords() && (valueType < FirstMemoType || valueType > BlobType);
    // With `recordLevelOnly` this is the final answer. Otherwise a field that fails here can still
    // qualify as a group summary.
    if (recordLevelOnly || readTime)
        return readTime;
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    return summary && summary->isGroupSummary();
}

void appendValues(const uint32_t* values, CSDWordArray& list, uint16_t count)
{
    // A count of 0 leaves `values` unread, and even at 65535 the index stops at the count without
    // wrapping.
    for (uint16_t index = 0; index < count; ++index)
        list.add(values[index]);
}
