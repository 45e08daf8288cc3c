/*
 * Recognises runs of plain formula instructions that one fused instruction can stand for, and
 * describes the run in an FLFusedInstruction. FuseInstructions starts at one instruction and
 * reaches the others through plainAt, by offset, following either next or a jump's target. A
 * matcher checks the opcodes and operands of its run, then fill records the parts and the take
 * helpers copy out operator, constants and source spans. The fused instruction keeps pointers to
 * the plain parts, so these must outlive it. When no run fits the answer is false, and some fields
 * of the output may have been written by then.
 */
#include "formula/interpreter/FLFusedInstruction.h"

#include "formula/functions/FLBuiltInFunctionDispatch.h"
#include "formula/interpreter/FLConstantArray.h"
#include "formula/interpreter/FLDirectAmountOperators.h"
#include "formula/types/FLValueType.h"
#include "formula/values/FLEvalValue.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

// The first operand carries a pointer as an integer. The matchers take two instructions to name
// the same variable when these pointers are equal.
const void* ReferenceOperandOf(const FLInstruction& instruction)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(instruction.operands.at(0).integer));
}

RDFieldDefinition* FieldDefinitionOf(const void* ref)
{
    // The pointer is cast straight back to RDFieldDefinitionInterface, so it must have been stored
    // as exactly that type. A null reference gives a null definition.
    auto* field = const_cast<RDFieldDefinitionInterface*>(static_cast<const RDFieldDefinitionInterface*>(ref));
    return field ? field->asFieldDefinition() : nullptr;
}

bool PushesValueList(const FLInstruction& push)
{
    if (push.opcode != opPushPreviousField && push.opcode != opPushField && push.opcode != opPushNextField)
        return false;
    const RDFieldDefinition* definition = FieldDefinitionOf(ReferenceOperandOf(push));
    return definition && IsListValuedField(*definition);
}

// Out of line: the bounds of most labels are included.
bool FLSelectLabel::holdsWithExcludedBounds(double v) const
{
    // An excluded bound rejects the bound itself: with 10 excluded below, v = 10 makes !(10 < 10)
    // true and counts as below, while 10.5 passes. An included bound rejects only what lies
    // strictly outside it.
    const bool below = (excluded & LowerExcluded) ? !(lower < v) : v < lower;
    const bool above = (excluded & UpperExcluded) ? !(v < upper) : upper < v;
    return !below && !above;
}

namespace {

uint32_t u32Of(const FLInstruction& instruction)
{
    // Keeps the low 32 bits of the first operand; used for jump targets as well as for date, time
    // and integer literals.
    return static_cast<uint32_t>(instruction.operands.at(0).integer);
}

bool isConstantPush(uint8_t opcode)
{
    return opcode == opPushNumber || opcode == opPushCurrency;
}

bool isConditionalJump(uint8_t opcode)
{
    return opcode == opJumpIfFalse || opcode == opLoopJumpIfFalse;
}

bool isFusedOperator(uint8_t opcode)
{
    return IsFusedArithmetic(opcode) || IsFusedComparison(opcode);
}

// The run of `parts`, its next offset that of the last part.
void fill(FLFusedInstruction& fused, uint8_t opcode, std::initializer_list<const FLInstruction*> parts)
{
    const FLInstruction& first = **parts.begin();
    // Only the fields common to all runs are set from here on. The matcher fills in the others,
    // and a field that neither writes keeps what the object held before. The parts array must have
    // room for the list; the longest in use has six.
    fused.opcode = opcode;
    fused.offset = first.offset;
    fused.start = first.start;
    fused.end = first.end;
    fused.partCount = 0;
    for (const FLInstruction* part : parts)
        fused.parts[fused.partCount++] = part;
    // Taken from the last part and not from the end of the code covered, as parts need not be
    // adjacent: a ForNext ends with the loop's test, so its next is the start of the loop body.
    fused.next = fused.parts[fused.partCount - 1]->next;
}

void takeConstant(FLFusedInstruction& fused, const FLInstruction& push)
{
    fused.constantKind = push.opcode == opPushCurrency ? FLEvalKind::Currency : FLEvalKind::Number;
    fused.constant = push.operands.at(0).number;
}

void takeOperator(FLFusedInstruction& fused, const FLInstruction& op)
{
    fused.operatorCode = op.opcode;
    fused.compares = IsFusedComparison(op.opcode);
}

void takeSpans(FLFusedInstruction& fused, const FLInstruction& result, const FLInstruction& last)
{
    // The result span is that of the instruction that yields the value, the last span that of the
    // instruction the run ends with; fill has kept the span of the first.
    fused.resultStart = result.start;
    fused.resultEnd = result.end;
    fused.lastStart = last.start;
    fused.lastEnd = last.end;
}

// The UpdateOperation of an amount arithmetic opcode.
uint8_t updateOperationOf(uint8_t opcode)
{
    // Whatever is not listed comes out as Add, so callers must have passed the opcode through
    // IsFusedArithmetic. An operator newly accepted there needs its own case here, and one in
    // isCurrencyArithmetic if it yields currency.
    switch (opcode) {
    case opSubtractNumber:
    case opSubtractCurrency:
        return FLFusedOpcode::UpdateOperation::Subtract;
    case opMultiplyNumber:
    case opMultiplyCurrency:
        return FLFusedOpcode::UpdateOperation::Multiply;
    default:
        return FLFusedOpcode::UpdateOperation::Add;
    }
}

bool isCurrencyArithmetic(uint8_t opcode)
{
    return opcode == opAddCurrency || opcode == opSubtractCurrency || opcode == opMultiplyCurrency;
}

// The run from `first` in which the constant push `push` (`first` itself,
// or the instruction after it) is followed by an amount operator: the shape
// `jumping` when a comparison is followed by a conditional jump, else the
// shape `applying`.
bool fuseConstantOperator(const FLInstruction& first, const FLInstruction& push,
                          const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused, uint8_t jumping,
                          uint8_t applying)
{
    const FLInstruction* op = plainAt(push.next);
    if (!op || !isFusedOperator(op->opcode))
        return false;
    takeConstant(fused, push);
    takeOperator(fused, *op);
    // Compares addresses, not opcodes: the same instruction given twice means the run starts with
    // the constant and the other operand is on the stack already.
    const bool pushFirst = &first == &push;
    // Arithmetic yields an amount and not a condition, so a jump is looked for only after a
    // comparison. For x > 5 with a jump the parts are the push of x, the push of 5, the comparison
    // and the jump.
    const FLInstruction* jump = fused.compares ? plainAt(op->next) : nullptr;
    if (jump && isConditionalJump(jump->opcode)) {
        if (pushFirst)
            fill(fused, jumping, {&first, op, jump});
        else
            fill(fused, jumping, {&first, &push, op, jump});
        fused.target = u32Of(*jump);
        return true;
    }
    if (pushFirst)
        fill(fused, applying, {&first, op});
    else
        fill(fused, applying, {&first, &push, op});
    return true;
}

bool fuseForNext(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused);
uint8_t lentRolesOf(const FLFusedInstruction& fused);

// The ForNext at `offset` when the loop it steps has the statement that
// starts at `body` for its whole body.
std::shared_ptr<const FLFusedInstruction> loopStepAt(uint32_t offset, uint32_t body,
                                                     const FLPlainInstructionSource& plainAt)
{
    const FLInstruction* step = plainAt(offset);
    FLFusedInstruction next;
    // The statement ends where the step begins, and the step must lead back to the statement's own
    // start. Together these show that nothing else is in the loop body.
    if (!step || step->opcode != opForStep || !fuseForNext(*step, plainAt, next) || next.loopBody != body)
        return nullptr;
    // Set here because this inner instruction does not pass through FuseInstructions, which sets
    // the roles of the outer one.
    next.lentRoles = lentRolesOf(next);
    return std::make_shared<const FLFusedInstruction>(std::move(next));
}

// a := a op b, with b a variable, a constant or an element e[i] (whose two
// parts stand where b would).
bool fuseUpdate(const FLInstruction& first, const FLInstruction& operand, const FLInstruction& next,
                const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    // For a := a + e[i] the code pushes a, pushes i and then takes the element of e, so the
    // operand is the index and the arithmetic comes one instruction later than for a plain
    // variable or constant.
    const bool ofElement = operand.opcode == opPushVariable && next.opcode == opVariableElement;
    const FLInstruction* element = ofElement ? &next : nullptr;
    const FLInstruction* arithmetic = element ? plainAt(element->next) : &next;
    if (!arithmetic || !IsFusedArithmetic(arithmetic->opcode))
        return false;
    const FLInstruction* store = plainAt(arithmetic->next);
    // The store must go to the variable pushed first. In c := a + b the targets differ, and the
    // run is refused, since a fused update has a single variable to read and write.
    if (!store || store->opcode != opStoreVariable || ReferenceOperandOf(*store) != ReferenceOperandOf(first))
        return false;
    const FLInstruction* pop = plainAt(store->next);
    if (!pop || pop->opcode != opPop)
        return false;
    const uint8_t form = element                            ? FLFusedOpcode::UpdateByElement
                         : operand.opcode == opPushVariable ? FLFusedOpcode::UpdateByVariable
                                                            : FLFusedOpcode::UpdateByConstant;
    // Each form is a base opcode to which the operation is added, so the opcodes following a base
    // must keep the order of UpdateOperation.
    const auto opcode = static_cast<uint8_t>(form + updateOperationOf(arithmetic->opcode));
    if (element)
        fill(fused, opcode, {&first, &operand, element, arithmetic, store, pop});
    else
        fill(fused, opcode, {&first, &operand, arithmetic, store, pop});
    takeOperator(fused, *arithmetic);
    // Holds b for an update by variable and the index i for an update by element; the array itself
    // goes into arrayVariable.
    if (operand.opcode == opPushVariable)
        fused.operandVariable = ReferenceOperandOf(operand);
    else
        takeConstant(fused, operand);
    if (element)
        fused.arrayVariable = ReferenceOperandOf(*element);
    fused.resultKind = isCurrencyArithmetic(arithmetic->opcode) ? FLEvalKind::Currency : FLEvalKind::Number;
    takeSpans(fused, *arithmetic, *pop);
    // Null unless a loop step follows the pop directly and returns to the first part of this
    // update.
    fused.loopStep = loopStepAt(pop->next, first.offset, plainAt);
    return true;
}

// The test that takes an array of what `push` pushes.
uint8_t arrayTestOf(uint8_t push)
{
    // Zero stands for "no such test". Callers also use it to ask whether an instruction is a
    // constant that can be an array element.
    switch (push) {
    case opPushNumber:
        return opInNumberArray;
    case opPushCurrency:
        return opInCurrencyArray;
    case opPushNumberRange:
        return opInNumberRangeArray;
    case opPushCurrencyRange:
        return opInCurrencyRangeArray;
    default:
        return 0;
    }
}

// The constant pushes from `first`, the opMakeArray of them and the test
// of a value against it, and the jump on the test after them; `variable`
// is the push of the value tested, when it is part of the run (which then
// must end with the jump).
bool fuseArrayTest(const FLInstruction* variable, const FLInstruction& first, const FLPlainInstructionSource& plainAt,
                   FLFusedInstruction& fused)
{
    std::vector<const FLInstruction*> pushes{&first};
    const FLInstruction* next = plainAt(first.next);
    // Elements must all be pushed by the same opcode, so a mix of single numbers and ranges ends
    // the row. The limit lets the row grow to one more than FLMaxArrayElements, which keeps a very
    // long row from being walked to its end.
    while (next && next->opcode == first.opcode && pushes.size() <= FLMaxArrayElements) {
        pushes.push_back(next);
        next = plainAt(next->next);
    }
    // The array must take exactly the pushes collected. With five pushes and an array of three,
    // the first two belong to something else, and fusing from the first would swallow them.
    if (!next || next->opcode != opMakeArray || next->operands.at(1).integer != pushes.size())
        return false;
    const FLInstruction* test = plainAt(next->next);
    if (!test || test->opcode != arrayTestOf(first.opcode))
        return false;
    const FLInstruction* jump = plainAt(test->next);
    if (jump && !isConditionalJump(jump->opcode))
        jump = nullptr;
    if (variable && !jump)
        return false;
    // The array is built once, at fusing time. When none can be made the run is refused and the
    // plain instructions remain.
    std::shared_ptr<FLConstantArray> constants =
        FLConstantArray::make(pushes, static_cast<uint16_t>(next->operands.at(0).integer));
    if (!constants)
        return false;
    // Only the first constant push is a part; the others are covered by constantCount. For x in
    // [1, 3, 5] the parts are the push of x, the push of 1, the making of the array, the test and
    // the jump, with a count of 3.
    if (variable)
        fill(fused, FLFusedOpcode::VariableArrayTestAndJump, {variable, &first, next, test, jump});
    else if (jump)
        fill(fused, FLFusedOpcode::ConstantArrayTestAndJump, {&first, next, test, jump});
    else
        fill(fused, FLFusedOpcode::ConstantArrayTest, {&first, next, test});
    if (jump)
        fused.target = u32Of(*jump);
    takeOperator(fused, *test);
    fused.constants = std::move(constants);
    fused.constantCount = static_cast<int16_t>(pushes.size());
    return true;
}

// The cases after the one `fused` tests on its variable, as
// FLFusedInstruction::laterCases lists them.
void takeLaterCases(const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    // Starts where the first test jumps when it fails, which is where the next case of a chain
    // begins. Each round adds one case and follows its own failing jump, until something other
    // than a test of the same variable is met or MaxLaterCases is reached.
    for (uint32_t at = fused.target; fused.laterCases.size() < FLFusedInstruction::MaxLaterCases;) {
        const FLInstruction* push = plainAt(at);
        const FLInstruction* label = push ? plainAt(push->next) : nullptr;
        FLFusedInstruction next;
        if (!label || push->opcode != opPushVariable || ReferenceOperandOf(*push) != fused.variable ||
            !arrayTestOf(label->opcode) || !fuseArrayTest(push, *label, plainAt, next))
            return;
        // The run starts with the variable's push, and fuseArrayTest accepts such a run only with
        // a jump at its end, so the last part is that jump. It must lead forward: offsets then
        // grow from case to case and the walk cannot circle.
        const FLInstruction& jump = *next.parts[next.partCount - 1];
        if (jump.opcode != opJumpIfFalse || next.target <= jump.offset)
            return;
        // The index is kept in 8 bits, which bounds how far MaxLaterCases can be raised.
        const auto caseIndex = static_cast<uint8_t>(fused.laterCases.size());
        fused.laterCases.push_back({at, &jump, next.target});
        // A single amount becomes a range with equal, included bounds: the label 5 is stored as 5
        // to 5, so that one kind of check serves for both.
        for (const double amount : next.constants->amounts())
            fused.laterLabels.push_back({amount, amount, 0, caseIndex});
        constexpr double none = std::numeric_limits<double>::infinity();
        // A missing bound becomes an infinity and is not marked as excluded. A label of everything
        // above 10 is stored as 10 to infinity with LowerExcluded. The labels of one case stand
        // before those of the next, which keeps the order of the cases.
        for (const FLConstantArray::Bounds& range : next.constants->ranges()) {
            const auto excluded =
                static_cast<uint8_t>((range.hasLower && !range.lowerIncluded ? FLSelectLabel::LowerExcluded : 0) |
                                     (range.hasUpper && !range.upperIncluded ? FLSelectLabel::UpperExcluded : 0));
            fused.laterLabels.push_back(
                {range.hasLower ? range.lower : -none, range.hasUpper ? range.upper : none, excluded, caseIndex});
        }
        // Counts what the plain pushes of a case make, the variable and its constants: a case of
        // three constants needs 4. The largest need among the later cases is kept.
        fused.laterRoom = std::max(fused.laterRoom, static_cast<int16_t>(next.constantCount + 1));
        at = next.target;
    }
}

bool fuseFromVariable(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* operand = plainAt(first.next);
    if (!operand)
        return false;
    fused.variable = ReferenceOperandOf(first);
    // An operator straight after the push means the variable is the right operand and the left one
    // is on the stack already.
    if (isFusedOperator(operand->opcode)) {
        fill(fused, FLFusedOpcode::VariableOperand, {&first, operand});
        takeOperator(fused, *operand);
        return true;
    }
    if (operand->opcode == opVariableElement) {
        fill(fused, FLFusedOpcode::ElementOperand, {&first, operand});
        fused.arrayVariable = ReferenceOperandOf(*operand);
        return true;
    }
    if (operand->opcode == opPushNumberRange || operand->opcode == opPushCurrencyRange)
        return fuseArrayTest(&first, *operand, plainAt, fused);
    if (operand->opcode != opPushVariable && !isConstantPush(operand->opcode))
        return false;
    const FLInstruction* next = plainAt(operand->next);
    if (!next)
        return false;
    // Fused only together with the pop, so the run leaves no value behind; with anything else
    // after the store the parts stay plain.
    if (operand->opcode == opPushVariable && next->opcode == opStoreArrayElement) {
        const FLInstruction* pop = plainAt(next->next);
        if (!pop || pop->opcode != opPop)
            return false;
        fill(fused, FLFusedOpcode::StoreElementAndPop, {&first, operand, next, pop});
        fused.operandVariable = ReferenceOperandOf(*operand);
        fused.arrayVariable = ReferenceOperandOf(*next);
        fused.loopStep = loopStepAt(pop->next, first.offset, plainAt);
        return true;
    }
    // Tried before the constant operator: a := a + 5 also begins with variable, constant and
    // operator, and the shorter shape would leave its store and pop to be run separately.
    if (fuseUpdate(first, *operand, *next, plainAt, fused))
        return true;
    return isConstantPush(operand->opcode) &&
           (fuseConstantOperator(first, *operand, plainAt, fused, FLFusedOpcode::VariableCompareAndJump,
                                 FLFusedOpcode::VariableConstantOperand) ||
            fuseArrayTest(&first, *operand, plainAt, fused));
}

// The constant push `first`, a store of it and the pop after the store.
bool fuseConstantStore(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* store = plainAt(first.next);
    const FLInstruction* pop = store && store->opcode == opStoreVariable ? plainAt(store->next) : nullptr;
    if (!pop || pop->opcode != opPop)
        return false;
    fill(fused, FLFusedOpcode::StoreConstantAndPop, {&first, store, pop});
    fused.variable = ReferenceOperandOf(*store);
    takeConstant(fused, first);
    return true;
}

bool fuseFromConstant(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    // The three shapes differ in the instruction right after the constant (a store, an operator,
    // or another constant or the making of the array), so their order does not decide which one
    // fits.
    return fuseConstantStore(first, plainAt, fused) || fuseConstantOperator(first, first, plainAt, fused, FLFusedOpcode::ConstantCompareAndJump,
                                FLFusedOpcode::ConstantOperand) ||
           fuseArrayTest(nullptr, first, plainAt, fused);
}

// The field push `first`, the store `store` of its value and the constant
// array test and jump after them.
bool fuseFieldStoreArrayTest(const FLInstruction& first, const FLInstruction& store,
                             const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* push = plainAt(store.next);
    FLFusedInstruction test;
    // Matched into a separate object, as the fused one must start at the field push. A test
    // without a jump is refused, since this shape ends with one.
    if (!push || !arrayTestOf(push->opcode) || !fuseArrayTest(nullptr, *push, plainAt, test) ||
        test.opcode != FLFusedOpcode::ConstantArrayTestAndJump)
        return false;
    // There is no pop between the store and the test: the field's value stays on the stack after
    // the store, and that is the value tested.
    fill(fused, FLFusedOpcode::FieldStoreArrayTestAndJump,
         {&first, &store, test.parts[0], test.parts[1], test.parts[2], test.parts[3]});
    // The stored variable is named as the subject, which lets takeLaterCases recognise later cases
    // that push it again.
    fused.variable = ReferenceOperandOf(store);
    fused.target = test.target;
    fused.operatorCode = test.operatorCode;
    fused.compares = test.compares;
    fused.constants = std::move(test.constants);
    fused.constantCount = test.constantCount;
    return true;
}

bool fuseFromField(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* second = plainAt(first.next);
    if (!second)
        return false;
    // A field holding a list of values gives no single amount to work on, so its pushes are left
    // plain before any shape is tried.
    if (PushesValueList(first))
        return false;
    fused.field = ReferenceOperandOf(first);
    fused.fieldDefinition = FieldDefinitionOf(fused.field);
    // Limited to the current record's value; pushes of the previous or next value can still be
    // fused with an operator below.
    if (first.opcode == opPushField && second->opcode == opStoreVariable &&
        fuseFieldStoreArrayTest(first, *second, plainAt, fused))
        return true;
    if (isFusedOperator(second->opcode)) {
        fill(fused, FLFusedOpcode::FieldOperand, {&first, second});
        takeOperator(fused, *second);
        return true;
    }
    return isConstantPush(second->opcode) &&
           fuseConstantOperator(first, *second, plainAt, fused, FLFusedOpcode::FieldCompareAndJump,
                                FLFusedOpcode::FieldConstantOperand);
}

bool isAmountRangeTest(uint8_t opcode)
{
    switch (opcode) {
    case opInNumberRange:
    case opInCurrencyRange:
    case opBelowNumberRange:
    case opBelowCurrencyRange:
    case opAboveNumberRange:
    case opAboveCurrencyRange:
        return true;
    default:
        return false;
    }
}

bool fuseRangeTest(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* test = plainAt(first.next);
    if (!test || !isAmountRangeTest(test->opcode))
        return false;
    // The push carries the lower bound, the upper bound and the range's flags in its operands 0 to
    // 2. The value tested is on the stack already.
    fill(fused, FLFusedOpcode::LiteralRangeOperand, {&first, test});
    fused.operatorCode = test->opcode;
    // Set by hand, because takeOperator asks IsFusedComparison, which does not list the range
    // tests.
    fused.compares = true;
    fused.constantKind = first.opcode == opPushCurrencyRange ? FLEvalKind::Currency : FLEvalKind::Number;
    fused.constant = first.operands.at(0).number;
    fused.upperConstant = first.operands.at(1).number;
    fused.rangeFlags = static_cast<uint8_t>(first.operands.at(2).integer);
    return true;
}

// Only a jump back, as a loop's is: a forward one is left plain.
bool fuseForNext(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* jump = plainAt(first.next);
    // Offsets tell the direction: a step whose jump at 95 leads to 20 closes a loop, while one
    // leading to 120 is refused.
    if (!jump || (jump->opcode != opJump && jump->opcode != opJumpAlso) || u32Of(*jump) > jump->offset)
        return false;
    const FLInstruction* test = plainAt(u32Of(*jump));
    if (!test || test->opcode != opForTest)
        return false;
    fill(fused, FLFusedOpcode::ForNext, {&first, jump, test});
    fused.variable = ReferenceOperandOf(first);
    // Two ways on are kept: target is the test's own jump, taken when the loop is over, and
    // loopBody is the instruction after the test, where the next pass begins.
    fused.target = u32Of(*test);
    fused.loopBody = test->next;
    takeSpans(fused, first, *test);
    return true;
}

// The roles of the variables whose records the fused instruction reads or
// writes in place: all it names, the array an element is stored in too.
uint8_t lentRolesOf(const FLFusedInstruction& fused)
{
    uint8_t roles = 0;
    for (const auto role : {FLFusedInstruction::Subject, FLFusedInstruction::Operand, FLFusedInstruction::Array}) {
        // Each role named sets the bit of its own number, so a run with a subject and an array but
        // no operand has two bits set.
        if (fused.variableIn(role))
            roles = static_cast<uint8_t>(roles | (1u << role));
    }
    return roles;
}

// `fused` becomes the amount expression `expression`.
void fuseAmountExpression(FLAmountExpression&& expression, FLFusedInstruction& fused)
{
    const FLInstruction& first = *expression.parts.front();
    // Starts from an empty object, which drops anything a shape that did not fit has written
    // before giving up.
    fused = FLFusedInstruction();
    fused.opcode = FLFusedOpcode::AmountExpression;
    fused.offset = first.offset;
    fused.start = first.start;
    fused.end = first.end;
    // Read before the expression is moved from in the next step; afterwards its list of parts can
    // no longer be relied on.
    fused.next = expression.parts.back()->next;
    fused.expression = std::make_shared<const FLAmountExpression>(std::move(expression));
}

bool fuseShape(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused);

// An expression with two operators or more covers more than any shape
// below and costs less than the parts those would leave; one with a single
// operator runs only where no shape fits.
bool fuse(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    FLAmountExpression expression;
    const bool isExpression = MatchAmountExpression(first, plainAt, expression);
    // With two operators or more no shape is tried at all. With one, the match is kept aside and
    // used only if fuseShape finds nothing.
    if (isExpression && expression.operators >= 2) {
        fuseAmountExpression(std::move(expression), fused);
        return true;
    }
    if (fuseShape(first, plainAt, fused))
        return true;
    if (isExpression)
        fuseAmountExpression(std::move(expression), fused);
    return isExpression;
}

// The literal `push` makes; false for an instruction that pushes none.
bool literalOf(const FLInstruction& push, FLFusedLiteral& literal)
{
    // Clears the fields the literal's kind does not use. sameLiteral compares all of them, so
    // leftovers would make equal literals differ.
    literal = FLFusedLiteral();
    switch (push.opcode) {
    case opPushNumber:
    case opPushCurrency:
        literal.kind = push.opcode == opPushCurrency ? FLEvalKind::Currency : FLEvalKind::Number;
        literal.amount = push.operands.at(0).number;
        return true;
    case opPushZero:
        literal.kind = FLEvalKind::Number;
        return true;
    case opPushInteger:
        literal.kind = FLEvalKind::Integer;
        // The operand's 32 bits are taken as signed: 0xFFFFFFFF is the integer -1.
        literal.integer = static_cast<int32_t>(u32Of(push));
        return true;
    case opPushBoolean:
        literal.kind = FLEvalKind::Boolean;
        literal.boolean = push.operands.at(0).integer != 0 ? 1 : 0;
        return true;
    case opPushDate:
        literal.kind = FLEvalKind::Date;
        literal.date = u32Of(push);
        return true;
    case opPushTime:
        literal.kind = FLEvalKind::Time;
        literal.time = u32Of(push);
        return true;
    case opPushDateTime:
        literal.kind = FLEvalKind::DateTime;
        literal.date = u32Of(push);
        literal.time = static_cast<uint32_t>(push.operands.at(1).integer);
        return true;
    case opPushString:
        literal.kind = FLEvalKind::String;
        // Points into the instruction's operand and copies nothing, so the literal is good only as
        // long as that instruction.
        literal.text = &push.operands.at(0).text;
        return true;
    default:
        return false;
    }
}

// The literal push `first`, another after it and IIf's call on the two.
bool fuseLiteralChoice(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* second = plainAt(first.next);
    const FLInstruction* call = second ? plainAt(second->next) : nullptr;
    // Checks the function and its count of three arguments. The two literals are the last two; the
    // condition was pushed before them and is on the stack when the run starts.
    if (!call || call->opcode != opCall || call->operands.at(0).integer != IIfFunctionId ||
        call->operands.at(1).integer != 3 || !literalOf(first, fused.literals[0]) ||
        !literalOf(*second, fused.literals[1]))
        return false;
    fill(fused, FLFusedOpcode::ChooseLiteral, {&first, second, call});
    return true;
}

// The literal push `first` and the end it reaches, straight or by a jump
// forward.
bool fuseLiteralResult(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    const FLInstruction* next = plainAt(first.next);
    if (!next || !literalOf(first, fused.literals[0]))
        return false;
    if (next->opcode == opEnd) {
        fill(fused, FLFusedOpcode::LiteralResult, {&first, next});
        takeSpans(fused, first, *next);
        return true;
    }
    // One forward jump is followed, as left at the end of a branch. If it leads to a second jump
    // and not to the end itself, the run is refused.
    if ((next->opcode != opJump && next->opcode != opJumpAlso) || u32Of(*next) <= next->offset)
        return false;
    const FLInstruction* end = plainAt(u32Of(*next));
    if (!end || end->opcode != opEnd)
        return false;
    fill(fused, FLFusedOpcode::LiteralResult, {&first, next, end});
    // The literal's push is the place of the result and the end that of the last part, whether or
    // not a jump lies between them.
    takeSpans(fused, first, *end);
    return true;
}

bool sameLiteral(const FLFusedLiteral& one, const FLFusedLiteral& other)
{
    // Amounts are compared bit by bit: 0.0 and -0.0 count as different although == would call them
    // equal. The last condition asks that both or neither have a text.
    if (one.kind != other.kind || std::memcmp(&one.amount, &other.amount, sizeof(one.amount)) != 0 ||
        one.integer != other.integer || one.boolean != other.boolean || one.date != other.date ||
        one.time != other.time || !one.text != !other.text)
        return false;
    // The texts are compared by content, as the two pushes each have their own string.
    return !one.text || *one.text == *other.text;
}

// The test If IsNull (f) whose branches are both the same literal result
// (then k else k): the result is k whatever f holds, so that f is not read.
// Only for a database field of the current record, whose read changes
// nothing; f stays referenced, as the code keeps its test. LiteralResult
// with the parts run for a null f.
bool fuseNullTestOfOneLiteral(const FLInstruction& test, const FLPlainInstructionSource& plainAt,
                              FLFusedInstruction& fused)
{
    const auto* field = static_cast<const RDFieldDefinitionInterface*>(ReferenceOperandOf(test));
    if (test.opcode != opIsNull || !field || !field->isDatabaseField() || field->isSummaryField() ||
        field->isFormulaBasedField())
        return false;
    // With the jump on a false test, the code right after it is the branch for a null field and
    // the jump's target is the other branch.
    const FLInstruction* jump = plainAt(test.next);
    if (!jump || jump->opcode != opJumpIfFalse || u32Of(*jump) <= jump->offset)
        return false;
    const FLInstruction* whenNull = plainAt(jump->next);
    const FLInstruction* otherwise = plainAt(u32Of(*jump));
    FLFusedInstruction nullResult;
    FLFusedInstruction otherResult;
    if (!whenNull || !otherwise || !fuseLiteralResult(*whenNull, plainAt, nullResult) ||
        !fuseLiteralResult(*otherwise, plainAt, otherResult) ||
        !sameLiteral(nullResult.literals[0], otherResult.literals[0]))
        return false;
    const FLInstruction& end = *nullResult.parts[nullResult.partCount - 1];
    // Equal literals are not enough: both branches must reach the same end instruction, so that
    // one run can stand for either.
    if (end.offset != otherResult.parts[otherResult.partCount - 1]->offset)
        return false;
    // Two parts mean the null branch runs straight into the end, three that it gets there by a
    // jump, which then has to be listed as well. The other branch is not among the parts.
    if (nullResult.partCount == 2)
        fill(fused, FLFusedOpcode::LiteralResult, {&test, jump, whenNull, &end});
    else
        fill(fused, FLFusedOpcode::LiteralResult, {&test, jump, whenNull, nullResult.parts[1], &end});
    fused.literals[0] = nullResult.literals[0];
    // Still recorded although its value is not needed for the result, so that the run names the
    // field it depends on.
    fused.field = field;
    fused.fieldDefinition = FieldDefinitionOf(field);
    takeSpans(fused, *whenNull, end);
    return true;
}

// The null test `first` and the jump on it.
bool fuseFieldIsNullAndJump(const FLInstruction& first, const FLPlainInstructionSource& plainAt,
                            FLFusedInstruction& fused)
{
    // A loop's test counts its pass first: left to the parts.
    const FLInstruction* jump = plainAt(first.next);
    if (!jump || jump->opcode != opJumpIfFalse)
        return false;
    // Serves the tests of the previous, current and next value alike; the first part still tells
    // which of them it is.
    fill(fused, FLFusedOpcode::FieldIsNullAndJump, {&first, jump});
    fused.field = ReferenceOperandOf(first);
    fused.fieldDefinition = FieldDefinitionOf(fused.field);
    fused.target = u32Of(*jump);
    return true;
}

bool fuseShape(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    // Comes before the switch because strings, dates, times and booleans have no case there: these
    // two shapes are the only ones that can start with them.
    if (fuseLiteralChoice(first, plainAt, fused) || fuseLiteralResult(first, plainAt, fused))
        return true;
    switch (first.opcode) {
    case opPushVariable:
        return fuseFromVariable(first, plainAt, fused);
    case opPushNumber:
    case opPushCurrency:
        return fuseFromConstant(first, plainAt, fused);
    case opStoreVariable: {
        const FLInstruction* pop = plainAt(first.next);
        // A store whose value is still used has no pop after it and stays plain, as this run
        // leaves nothing on the stack.
        if (!pop || pop->opcode != opPop)
            return false;
        fill(fused, FLFusedOpcode::StoreAndPop, {&first, pop});
        fused.variable = ReferenceOperandOf(first);
        return true;
    }
    case opForStep:
        return fuseForNext(first, plainAt, fused);
    case opRedim: {
        const FLInstruction* pop = plainAt(first.next);
        if (!pop || pop->opcode != opPop)
            return false;
        fill(fused, FLFusedOpcode::RedimAndPop, {&first, pop});
        fused.variable = ReferenceOperandOf(first);
        return true;
    }
    case opPushPreviousField:
    case opPushField:
    case opPushNextField:
        return fuseFromField(first, plainAt, fused);
    case opPreviousIsNull:
    case opIsNull:
    case opNextIsNull:
        // The order matters: the second shape needs only the test and its jump, so it would also
        // fit where the whole test can be replaced by its literal.
        return fuseNullTestOfOneLiteral(first, plainAt, fused) || fuseFieldIsNullAndJump(first, plainAt, fused);
    case opPushNumberRange:
    case opPushCurrencyRange:
        return fuseRangeTest(first, plainAt, fused) || fuseArrayTest(nullptr, first, plainAt, fused);
    default:
        // Here both operands are on the stack already. A comparison without a jump after it gains
        // nothing from this shape and is left plain.
        if (!IsFusedComparison(first.opcode))
            return false;
        if (const FLInstruction* jump = plainAt(first.next); jump && isConditionalJump(jump->opcode)) {
            fill(fused, FLFusedOpcode::CompareAndJump, {&first, jump});
            takeOperator(fused, first);
            fused.target = u32Of(*jump);
            return true;
        }
        return false;
    }
}

} // namespace

bool IsFusedArithmetic(uint8_t opcode)
{
    // Exactly the operators the fused instructions compute.
    double amount = 0;
    uint32_t kind = 0;
    // Tries the operator on two zeros and uses only whether it is supported; the computed amount
    // and kind are dropped. An operator added to ComputeAmountArithmetic is therefore fused
    // without a change here.
    return ComputeAmountArithmetic(opcode, 0, 0, amount, kind);
}

bool IsFusedComparison(uint8_t opcode)
{
    // Only equal, less and greater are listed. Another comparison is not taken as an operator by
    // the shapes above until it is added here.
    switch (opcode) {
    case opEqualNumber:
    case opEqualCurrency:
    case opLessNumber:
    case opLessCurrency:
    case opGreaterNumber:
    case opGreaterCurrency:
        return true;
    default:
        return false;
    }
}

// The object passed in should be freshly made: most matchers set only the fields of their own
// shape, and the later cases are appended to whatever lists it holds.
bool FuseInstructions(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused)
{
    if (!fuse(first, plainAt, fused))
        return false;
    // Done once the shape is complete, as the roles are read from the variables it has named.
    fused.lentRoles = lentRolesOf(fused);
    // Only these two shapes have the tested value in a variable that a following case can push
    // again. Both must have variable and target set by now, since the search starts from them.
    if (fused.opcode == FLFusedOpcode::FieldStoreArrayTestAndJump ||
        fused.opcode == FLFusedOpcode::VariableArrayTestAndJump)
        takeLaterCases(plainAt, fused);
    return true;
}
