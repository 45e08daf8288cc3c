/*
 * Runs a formula's instructions on a stack of pooled values and holds the operators that work
 * directly on that stack. The run loop looks up the decoded instruction at the current byte
 * offset, moves the offset past it and jumps to the handler its opcode selects in a table of 256
 * label addresses. Handlers take operands from the top of m_stack, put results back there and end
 * by dispatching the next instruction. The pass counter m_loopPasses is shared by loop tests,
 * backward jumps and cancel polling, which is what bounds a run. A fused instruction does the work
 * of several and may hand the rest back to one of its parts. Failures leave the loop through fail,
 * with the status as the return value.
 */
#include "formula/interpreter/FLEvaluator.h"

#include "formula/code/FLInstructionDecoder.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLBuiltInFunctionDispatch.h"
#include "formula/interpreter/FLDirectAmountOperators.h"
#include "formula/interpreter/FLEvaluatorFused.inl"
#include "formula/interpreter/FormulaCancelCheck.h"
#include "formula/interpreter/FormulaEvaluationLimits.h"
#include "formula/operators/FLArithmeticOperators.h"
#include "formula/operators/FLComparisonOperators.h"
#include "formula/operators/FLConcatenation.h"
#include "formula/operators/FLDateTimeOperators.h"
#include "formula/operators/FLSubscripts.h"
#include "formula/operators/FLValueConversions.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// Reads an operand whose integer carries an address, going through uintptr_t so that the cast has
// the width of a pointer. The result is untyped: the handler has to know from the opcode what it
// points to, and an operand of 0 becomes a null pointer.
const void* refOf(const FLOperand& operand)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(operand.integer));
}

// Keeps the low 32 bits of the operand and drops the rest. Jump targets, packed dates and times
// and the loop limit are read this way.
uint32_t u32Of(const FLOperand& operand)
{
    return static_cast<uint32_t>(operand.integer);
}

// The families of operators on the two top values.
enum class BinaryFamily : uint8_t { None, Arithmetic, DateTimeArithmetic, Comparison, Other };

// Sorts the 256 possible opcodes into families. The first test that matches wins, so an opcode
// accepted by an earlier predicate never reaches a later one.
std::array<BinaryFamily, 256> makeBinaryFamilies()
{
    // The empty braces set the entries to zero, which is BinaryFamily::None, so an opcode that
    // matches no test below stays out of the binary operators.
    std::array<BinaryFamily, 256> table{};
    for (size_t code = 0; code < table.size(); ++code) {
        const auto op = static_cast<uint8_t>(code);
        if (IsArithmeticOpcode(op))
            table[code] = BinaryFamily::Arithmetic;
        else if (IsDateTimeArithmeticOpcode(op))
            table[code] = BinaryFamily::DateTimeArithmetic;
        else if (IsComparisonOpcode(op))
            table[code] = BinaryFamily::Comparison;
        else if (op == opConcatStrings || op == opConcatArrays || (op >= opStringCharacter && op <= opArraySubrange))
            table[code] = BinaryFamily::Other;
    }
    return table;
}

// Built before any formula runs, since the run loop asks for every
// instruction that is not handled before it.
const std::array<BinaryFamily, 256> BinaryFamilies = makeBinaryFamilies();

// Needs no range check, since a uint8_t cannot index past the 256 entries.
BinaryFamily binaryFamilyOf(uint8_t opcode)
{
    return BinaryFamilies[opcode];
}

// Relies on the order of the FLEvalKind values: the kinds from Number to DateTime must stay
// contiguous. replaceWithBoolean reuses a record in place on the strength of this answer, so a
// kind that owns other data must not be moved into the range.
bool isScalarSlot(uint32_t kind)
{
    return kind >= FLEvalKind::Number && kind <= FLEvalKind::DateTime;
}

} // namespace

// Turns a stack slot into a Boolean. It takes the slot by reference because the record may be
// swapped for a new one; pointers or references to the old record must not be used after the call.
uint32_t FLEvaluator::replaceWithBoolean(FLEvalValue*& slot, bool value)
{
    if (!isScalarSlot(slot->kind)) {
        FLEvalValue* made = nullptr;
        // The new record is allocated before the old one is freed, so a failed allocation leaves
        // the slot with its old value and not with a dangling pointer.
        if (const uint32_t status = m_pool.allocValue(FLEvalKind::Boolean, 0, made))
            return status;
        m_pool.freeValue(slot);
        slot = made;
    }
    // A reused record changes its kind and has its Boolean, rounding and span set here; other
    // fields, such as amount, keep what they held and mean nothing for a Boolean.
    slot->kind = FLEvalKind::Boolean;
    slot->boolean = value ? 1 : 0;
    slot->rounded = 0;
    slot->start = m_pool.getSpanStart();
    slot->end = m_pool.getSpanEnd();
    return Status::Ok;
}

// Counts one pass of a loop. The comparison is with m_loopLimit, which may be lower than the
// formula's limit because it also marks the next cancel poll, so the usual pass costs one
// increment and one test, and passLimitReached finds out which of the two was met.
uint32_t FLEvaluator::countLoopPass()
{
    if (++m_loopPasses > m_loopLimit)
        return passLimitReached();
    return Status::Ok;
}

// Sets the formula's limit and the nearer threshold that countLoopPass tests. With a poll interval
// P, no passes counted yet and a larger limit, the threshold is P - 1, so pass P is the first to
// ask; called again at that point, it gives 2P - 1 and pass 2P asks next. The sum is done in 64
// bits so that it cannot wrap before min cuts it to the limit. m_loopPasses is not reset: earlier
// passes count against a new limit.
void FLEvaluator::setLoopLimit(uint32_t limit)
{
    m_formulaLoopLimit = limit;
    m_loopLimit = limit;
    // The pass PollPasses on is the one that asks.
    if (GetFormulaCancelCheck())
        m_loopLimit = static_cast<uint32_t>(
            std::min<uint64_t>(limit, uint64_t{m_loopPasses} + FormulaCancelCheck::PollPasses - 1));
}

// Called when m_loopPasses has gone past m_loopLimit, which means either that the formula's own
// limit is used up or that a poll is due.
uint32_t FLEvaluator::passLimitReached()
{
    // The real limit is tested first, so a run that meets both conditions on the same pass reports
    // the loop limit and not the cancel.
    if (m_loopPasses > m_formulaLoopLimit)
        return m_pool.raise(FormulaError::LoopLimitExceeded);
    if (FormulaCancelCheck* check = GetFormulaCancelCheck(); check && check->cancelRequested())
        return m_pool.raise(Status::UserCancelled);
    // Nothing was wrong, so the threshold moves on to the next poll. Without this step each later
    // pass would come through here.
    setLoopLimit(m_formulaLoopLimit);
    return Status::Ok;
}

// Stops code that loops without counting its passes. A jump to its own offset or to an earlier one
// must be matched by a pass already counted: after one pass the first backward jump gives 1 > 1
// and goes on, while a backward jump with no pass counted gives 1 > 0 and fails. Forward jumps are
// not counted, as the first condition ends the test.
uint32_t FLEvaluator::checkJump(const FLInstruction& instruction, uint32_t target)
{
    if (target <= instruction.offset && ++m_backwardJumps > m_loopPasses)
        return m_pool.raise(FormulaError::LoopLimitExceeded);
    return Status::Ok;
}

// Builds a range from bounds stored in the instruction itself. The flags are the last operand.
// Most opcodes have one operand for each bound, but a DateTime bound takes two, date then time, so
// its operands run: lower date, lower time, upper date, upper time, flags.
uint32_t FLEvaluator::pushLiteralRange(const FLInstruction& instruction)
{
    const std::vector<FLOperand>& operands = instruction.operands;
    const uint8_t flags = static_cast<uint8_t>(operands.back().integer);
    FLEvalValue* bounds[2] = {nullptr, nullptr};
    const bool dateTimes = instruction.opcode == opPushDateTimeRange;
    for (int b = 0; b < 2; ++b) {
        // For the upper bound (b = 1) this is operand 2 in a DateTime range and operand 1 in the
        // others.
        const FLOperand& first = operands[dateTimes ? 2 * b : b];
        uint32_t kind = FLEvalKind::Number;
        switch (instruction.opcode) {
        case opPushCurrencyRange:
            kind = FLEvalKind::Currency;
            break;
        case opPushIntegerRange:
            kind = FLEvalKind::Integer;
            break;
        case opPushDateRange:
            kind = FLEvalKind::Date;
            break;
        case opPushTimeRange:
            kind = FLEvalKind::Time;
            break;
        case opPushDateTimeRange:
            kind = FLEvalKind::DateTime;
            break;
        case opPushStringRange:
            kind = FLEvalKind::String;
            break;
        default:
            break;
        }
        // If the upper bound cannot be allocated, the lower one, which is not yet on the stack or
        // in a range, is given back to the pool here.
        if (const uint32_t status = m_pool.allocValue(kind, 0, bounds[b])) {
            m_pool.freeValue(bounds[0]);
            return status;
        }
        FLEvalValue& bound = *bounds[b];
        // The amount, integer, date and time fields are filled from the same operand whatever the
        // kind, and the kind tells later readers which one counts. Only a DateTime needs a second
        // operand, which replaces the time.
        bound.amount = first.number;
        bound.integer = static_cast<int32_t>(first.integer);
        bound.date = u32Of(first);
        bound.time = u32Of(first);
        if (dateTimes)
            bound.time = u32Of(operands[2 * b + 1]);
        if (kind == FLEvalKind::String)
            bound.text = first.text;
    }
    FLEvalValue* range = nullptr;
    // An integer range is put together here and not by MakeRange. It keeps both bounds whatever
    // the flags say, so code that reads it has to look at the flags before it uses a bound.
    if (instruction.opcode == opPushIntegerRange) {
        if (const uint32_t status = m_pool.allocValue(FLEvalKind::Range, 0, range)) {
            m_pool.freeValue(bounds[0]);
            m_pool.freeValue(bounds[1]);
            return status;
        }
        range->elementKind = FLEvalKind::Integer;
        range->lower = bounds[0];
        range->upper = bounds[1];
        // Keeps the low four bits: flags of 0x13 are stored as 0x03. MakeRange below is given the
        // flags unmasked.
        range->flags = flags & 0x0F;
        return pushValue(range);
    }
    // Both bounds were allocated above, so the one the flags mark as absent goes back to the pool
    // and is passed on as null.
    FLEvalValue* lower = (flags & FLRangeFlag::NoLowerBound) ? nullptr : bounds[0];
    FLEvalValue* upper = (flags & FLRangeFlag::NoUpperBound) ? nullptr : bounds[1];
    if (!lower)
        m_pool.freeValue(bounds[0]);
    if (!upper)
        m_pool.freeValue(bounds[1]);
    if (const uint32_t status = MakeRange(m_pool, lower, upper, flags, range))
        return status;
    return pushValue(range);
}

// Handles the arithmetic opcodes that have a handler of their own. The left record takes the
// result and the right one is then dropped, so two values become one without an allocation in this
// method.
LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::applyArithmetic(uint8_t opcode)
{
    if (const uint32_t status = requireValues(2))
        return status;
    FLEvalValue& left = *m_stack[m_top - 1];
    const FLEvalValue& right = *m_stack[m_top];
    // The direct operator is tried first. False means that it did not take the pair, and the
    // general operator, which can report an error, does the work from the same two operands.
    if (!ApplyAmountArithmetic(m_pool, opcode, left, right)) {
        if (const uint32_t status = ApplyArithmetic(m_pool, opcode, left, right))
            return status;
    }
    // The right operand is removed only after success; when the operator fails, both operands are
    // still on the stack.
    m_pool.freeValue(popValue());
    return Status::Ok;
}

// Compares the two top values and leaves a Boolean in the place of the left one. As in
// applyArithmetic, the direct comparison goes first and the general one is the fallback; only the
// general one is given m_caseSensitive.
LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::applyComparison(uint8_t opcode)
{
    if (const uint32_t status = requireValues(2))
        return status;
    bool result = false;
    FLEvalValue& left = *m_stack[m_top - 1];
    FLEvalValue& right = *m_stack[m_top];
    if (!CompareAmounts(opcode, left, right, result)) {
        if (const uint32_t status = ApplyComparison(m_pool, opcode, left, right, m_caseSensitive, result))
            return status;
    }
    // Passes the stack slot and not `left`, because a left operand that is not a single value has
    // its record freed and replaced. From here on `left` may refer to a freed record.
    if (const uint32_t status = replaceWithBoolean(m_stack[m_top - 1], result))
        return status;
    m_pool.freeValue(popValue());
    return Status::Ok;
}

// Handles the binary opcodes that have no handler of their own in the run loop. The left slot
// receives the result, and the right operand is popped only if the operator succeeded.
uint32_t FLEvaluator::applyBinary(uint8_t opcode)
{
    if (const uint32_t status = requireValues(2))
        return status;
    // A reference to the slot itself, because taking an array element or making a Boolean can put
    // another record there. The other operators work on the record the slot points to.
    FLEvalValue*& leftSlot = m_stack[m_top - 1];
    FLEvalValue& right = *m_stack[m_top];
    uint32_t status = Status::Ok;
    const BinaryFamily family = binaryFamilyOf(opcode);
    if (family == BinaryFamily::Arithmetic) {
        status = ApplyArithmetic(m_pool, opcode, *leftSlot, right);
    } else if (family == BinaryFamily::DateTimeArithmetic) {
        status = ApplyDateTimeArithmetic(m_pool, opcode, *leftSlot, right);
    } else if (opcode == opConcatStrings) {
        status = ConcatStrings(m_pool, *leftSlot, right);
    } else if (opcode == opConcatArrays) {
        status = ConcatArrays(m_pool, *leftSlot, right);
    } else if (opcode == opStringCharacter) {
        status = TakeStringCharacter(m_pool, *leftSlot, right);
    } else if (opcode == opStringSubrange) {
        status = TakeStringSubrange(m_pool, *leftSlot, right);
    } else if (opcode == opArrayElement) {
        status = TakeArrayElement(m_pool, leftSlot, right);
    } else if (opcode == opArraySubrange) {
        // What is left after this branch is treated as a comparison, so a new opcode of another
        // family needs a branch of its own above.
        status = TakeArraySubrange(m_pool, *leftSlot, right);
    } else {
        bool result = false;
        status = ApplyComparison(m_pool, opcode, *leftSlot, right, m_caseSensitive, result);
        if (status == Status::Ok)
            status = replaceWithBoolean(leftSlot, result);
    }
    if (status == Status::Ok)
        popValues(1);
    return status;
}

// This and the two operator groups below are inlined into their handlers.
LUMORA_RUN_LOOP_INLINE uint32_t FLEvaluator::forTest(bool& goesOn)
{
    // The pass is counted before the test, so the failing test at the end counts too: counting
    // from 1 to 3 by 1 uses four passes. A step of 0 that starts within the end value is ended by
    // this count, if by nothing else in the loop.
    if (const uint32_t status = countLoopPass())
        return status;
    if (const uint32_t status = requireValues(3))
        return status;
    // The three values are read where they lie, counter lowest and step on top, and are not
    // popped, since the next pass needs them again.
    double counter = 0;
    double end = 0;
    double step = 0;
    if (const uint32_t status = m_pool.readNumber(*m_stack[m_top - 2], counter))
        return status;
    if (const uint32_t status = m_pool.readNumber(*m_stack[m_top - 1], end))
        return status;
    if (const uint32_t status = m_pool.readNumber(*m_stack[m_top], step))
        return status;
    // The sign of the step chooses the direction, and reaching the end exactly still goes on.
    // Counter 5, end 1, step -2 goes on at 5, 3 and 1 and stops at -1.
    goesOn = step >= 0 ? counter <= end : counter >= end;
    return Status::Ok;
}

// Makes a range from bounds on the stack. A bound the flags mark as absent was never pushed, so
// between zero and two values are taken; with both absent nothing is popped and MakeRange gets two
// nulls.
uint32_t FLEvaluator::makeRangeFromStack(uint8_t flags)
{
    FLEvalValue* upper = nullptr;
    FLEvalValue* lower = nullptr;
    const uint16_t needed = static_cast<uint16_t>(((flags & FLRangeFlag::NoUpperBound) ? 0 : 1) +
                                                  ((flags & FLRangeFlag::NoLowerBound) ? 0 : 1));
    if (const uint32_t status = requireValues(needed))
        return status;
    // The upper bound was pushed last, so it has to be popped first. Swapping these two steps
    // would exchange the bounds.
    if (!(flags & FLRangeFlag::NoUpperBound))
        upper = popValue();
    if (!(flags & FLRangeFlag::NoLowerBound))
        lower = popValue();
    FLEvalValue* range = nullptr;
    if (const uint32_t status = MakeRange(m_pool, lower, upper, flags, range))
        return status;
    return pushValue(range);
}

// Gathers the top `count` values into one array, in the order they were pushed.
uint32_t FLEvaluator::makeArrayFromStack(uint16_t arrayType, uint16_t count)
{
    if (const uint32_t status = requireValues(count))
        return status;
    // With m_top at 6 and a count of 3 the elements are in slots 4 to 6, and m_top ends at 3
    // before the array is pushed into slot 4. With a count of 0, `first` is one above the top, the
    // loop below does nothing and m_top stays as it was.
    const int16_t first = static_cast<int16_t>(m_top - count + 1);
    FLEvalValue* array = nullptr;
    const uint32_t status = MakeArray(m_pool, arrayType, m_stack.get() + first, count, array);
    // The slots are cleared and the top lowered before the status is looked at, so after a failed
    // MakeArray too the stack no longer refers to the element records.
    for (int16_t i = first; i <= m_top; ++i)
        m_stack[i] = nullptr;
    m_top = static_cast<int16_t>(first - 1);
    if (status != Status::Ok)
        return status;
    return pushValue(array);
}

namespace {

// The run loop's handlers by opcode: the addresses of its labels.
using InstructionHandlers = std::array<const void*, 256>;

// Pairs an opcode with the address of a label. Such an address has meaning only for a goto within
// the function that contains the label, here runInstructions.
struct OpcodeHandler {
    uint8_t opcode;
    const void* handler;
};

// Opcodes without a handler of their own go to the conversions, the binary
// operators or the variable instructions, as their range and family say.
InstructionHandlers makeInstructionHandlers(const void* variableInstruction, const void* conversion,
                                            const void* binary, std::initializer_list<OpcodeHandler> own)
{
    // Each opcode gets some handler, so the run loop can jump through the table without a null
    // test. The variable instructions are the default, which leaves opcodes unknown to this table
    // to executeVariableInstruction.
    InstructionHandlers handlers{};
    for (size_t code = 0; code < handlers.size(); ++code) {
        const auto op = static_cast<uint8_t>(code);
        handlers[code] = variableInstruction;
        if (op >= opNumberToCurrency && op <= opDateRangeArrayToDateTimeRangeArray)
            handlers[code] = conversion;
        else if (binaryFamilyOf(op) != BinaryFamily::None)
            handlers[code] = binary;
    }
    // Applied last so that an opcode's own handler wins over its range or family: opConcatStrings
    // belongs to a binary family but ends up at concatStrings. If an opcode were listed twice, the
    // later entry would count.
    for (const OpcodeHandler& entry : own)
        handlers[entry.opcode] = entry.handler;
    return handlers;
}

} // namespace

// Each handler ends by jumping straight to the handler of the next
// instruction (labels as values, which g++ and clang take), so that every
// handler has an indirect jump of its own, predicted from its own history,
// and no instruction pays for a call, a range check or a shared jump.
// The handler table holds label addresses of this one body: a copy of the
// function made by inlining or cloning would jump into another copy.
#if defined(__clang__)
#define LUMORA_PINNED_RUN_LOOP [[gnu::noinline]]
#else
#define LUMORA_PINNED_RUN_LOOP [[gnu::noinline, gnu::noclone]]
#endif
// Runs `code` from its first byte. `found` is a hold the caller already has on the decoded code;
// without it the code is looked up by its bytes and `serial`. Ok means that the run ended without
// an error, which covers reaching the end, a stop through m_stop and a result already stored
// (m_resultStored), so a caller has to look at those members to tell them apart.
LUMORA_PINNED_RUN_LOOP uint32_t FLEvaluator::runInstructions(std::span<const uint8_t> code, uint64_t serial,
                                      const FLDecodedCodeCache::Hold* found)
{
    // Held for the run, so that a nested run filling the cache keeps it.
    FLDecodedCodeCache::Hold hold;
    // With `found` given, the cache is not asked at all, and the caller's hold has to last as long
    // as this run. A lookup that fails is reported as lack of memory.
    if (!found && !m_decodedCode.find(code, serial, hold))
        return fail(m_pool.raise(Status::MemoryFull));
    FLDecodedCode* decoded = found ? found->get() : hold.get();
    const uint32_t length = decoded->getLength();
    // Indexed by byte offset, not by instruction number. An entry can still be null, and the
    // dispatch macro then has the instruction decoded before it uses it.
    const FLInstruction* const* index = decoded->getRunIndex();
    // Filled once, on the first run, and shared by later ones. It has to be inside the function
    // because the && operator can take the addresses only of labels in its own function. A new
    // handler needs both a label below and an entry here; without the entry its opcode goes where
    // its range or family sends it.
    static const InstructionHandlers handlers = makeInstructionHandlers(&&variableInstruction, &&conversion, &&binary, {
        {opEnd, &&end},
        {opPushNumber, &&pushNumber},
        {opPushCurrency, &&pushCurrency},
        {opPushZero, &&pushZero},
        {opPushInteger, &&pushInteger},
        {opPushBoolean, &&pushBooleanLiteral},
        {opPushDate, &&pushDate},
        {opPushTime, &&pushTime},
        {opPushDateTime, &&pushDateTime},
        {opPushString, &&pushString},
        {opPushNumberRange, &&pushRange},
        {opPushCurrencyRange, &&pushRange},
        {opPushIntegerRange, &&pushRange},
        {opPushDateRange, &&pushRange},
        {opPushTimeRange, &&pushRange},
        {opPushDateTimeRange, &&pushRange},
        {opPushStringRange, &&pushRange},
        {opPushPreviousField, &&pushField},
        {opPushField, &&pushField},
        {opPushNextField, &&pushField},
        {opPreviousIsNull, &&fieldIsNull},
        {opIsNull, &&fieldIsNull},
        {opNextIsNull, &&fieldIsNull},
        {opPop, &&pop},
        {opPopN, &&popN},
        {opIsAlertEnabled, &&alertEnabled},
        {opIsAlertTriggered, &&alertTriggered},
        {opAlertMessage, &&alertMessage},
        {opMakeRangeFromValue, &&rangeFromValue},
        {opMakeRangeArrayFromArray, &&rangeArrayFromArray},
        {opNegateNumber, &&negate},
        {opNegateCurrency, &&negate},
        {opConcatAsText, &&concatText},
        {opConcatStrings, &&concatStrings},
        {opMakeRange, &&makeRange},
        {opNot, &&logicalNot},
        {opCall, &&callFunction},
        {opMakeArray, &&makeArray},
        {opJumpIfFalse, &&jumpIfFalse},
        {opLoopJumpIfFalse, &&loopJumpIfFalse},
        {opJump, &&jumpAlways},
        {opJumpAlso, &&jumpAlways},
        {opForTest, &&forTestJump},
        {opPushVariable, &&pushVariableValue},
        {opStoreVariable, &&storeVariable},
        {opForStep, &&forStepCounter},
        {opVariableElement, &&arrayElement},
        // The commonest operators, without a family lookup.
        {opAddNumber, &&arithmetic},
        {opAddCurrency, &&arithmetic},
        {opSubtractNumber, &&arithmetic},
        {opSubtractCurrency, &&arithmetic},
        {opMultiplyNumber, &&arithmetic},
        {opMultiplyCurrency, &&arithmetic},
        {opEqualNumber, &&comparison},
        {opEqualCurrency, &&comparison},
        {opEqualBoolean, &&comparison},
        {opEqualString, &&comparison},
        {opLessNumber, &&comparison},
        {opLessCurrency, &&comparison},
        {opGreaterNumber, &&comparison},
        {opGreaterCurrency, &&comparison},
        {opInNumberRange, &&comparison},
        {opInCurrencyRange, &&comparison},
        {opSetLoopLimit, &&setLoopLimit},
        {FLFusedOpcode::StoreAndPop, &&fusedStoreAndPop},
        {FLFusedOpcode::ConstantOperand, &&fusedConstantOperand},
        {FLFusedOpcode::VariableOperand, &&fusedVariableOperand},
        {FLFusedOpcode::CompareAndJump, &&fusedCompareAndJump},
        {FLFusedOpcode::ConstantCompareAndJump, &&fusedConstantCompareAndJump},
        {FLFusedOpcode::ForNext, &&fusedForNext},
        {FLFusedOpcode::FieldOperand, &&fusedFieldOperand},
        {FLFusedOpcode::FieldConstantOperand, &&fusedFieldConstantOperand},
        {FLFusedOpcode::FieldCompareAndJump, &&fusedFieldCompareAndJump},
        {FLFusedOpcode::LiteralRangeOperand, &&fusedLiteralRangeOperand},
        {FLFusedOpcode::ElementOperand, &&fusedElementOperand},
        {FLFusedOpcode::StoreElementAndPop, &&fusedStoreElementAndPop},
        {FLFusedOpcode::VariableConstantOperand, &&fusedVariableConstantOperand},
        {FLFusedOpcode::VariableCompareAndJump, &&fusedVariableCompareAndJump},
        {FLFusedOpcode::ConstantArrayTest, &&fusedConstantArrayTest},
        {FLFusedOpcode::ConstantArrayTestAndJump, &&fusedConstantArrayTestAndJump},
        {FLFusedOpcode::VariableArrayTestAndJump, &&fusedVariableArrayTestAndJump},
        {FLFusedOpcode::UpdateByConstant + FLFusedOpcode::UpdateOperation::Add, &&fusedUpdateByConstantAdd},
        {FLFusedOpcode::UpdateByConstant + FLFusedOpcode::UpdateOperation::Subtract, &&fusedUpdateByConstantSubtract},
        {FLFusedOpcode::UpdateByConstant + FLFusedOpcode::UpdateOperation::Multiply, &&fusedUpdateByConstantMultiply},
        {FLFusedOpcode::UpdateByVariable + FLFusedOpcode::UpdateOperation::Add, &&fusedUpdateByVariableAdd},
        {FLFusedOpcode::UpdateByVariable + FLFusedOpcode::UpdateOperation::Subtract, &&fusedUpdateByVariableSubtract},
        {FLFusedOpcode::UpdateByVariable + FLFusedOpcode::UpdateOperation::Multiply, &&fusedUpdateByVariableMultiply},
        {FLFusedOpcode::UpdateByElement + FLFusedOpcode::UpdateOperation::Add, &&fusedUpdateByElementAdd},
        {FLFusedOpcode::UpdateByElement + FLFusedOpcode::UpdateOperation::Subtract, &&fusedUpdateByElementSubtract},
        {FLFusedOpcode::UpdateByElement + FLFusedOpcode::UpdateOperation::Multiply, &&fusedUpdateByElementMultiply},
        {FLFusedOpcode::AmountExpression, &&fusedAmountExpression},
        {FLFusedOpcode::FieldStoreArrayTestAndJump, &&fusedFieldStoreArrayTestAndJump},
        {FLFusedOpcode::ChooseLiteral, &&fusedChooseLiteral},
        {FLFusedOpcode::LiteralResult, &&fusedLiteralResult},
        {FLFusedOpcode::RedimAndPop, &&fusedRedimAndPop},
        {FLFusedOpcode::StoreConstantAndPop, &&fusedStoreConstantAndPop},
        {FLFusedOpcode::FieldIsNullAndJump, &&fusedFieldIsNullAndJump},
    });
    // These live outside the handlers because they are shared by them. Values that a handler
    // declares for itself stand in its own braces, since a jump may not pass an initialisation in
    // the same scope. When a handler runs, pc is already the offset of the next instruction, so a
    // handler that does not branch leaves it alone.
    uint32_t pc = 0;
    uint32_t status = Status::Ok;
    const FLInstruction* instruction = nullptr;

// Decodes the instruction at pc the first time it is reached and jumps to
// its handler; the run ends past the last byte.
#define LUMORA_RUN_NEXT()                                                                                              \
    do {                                                                                                               \
        if (pc >= length)                                                                                              \
            return Status::Ok;                                                                                         \
        instruction = index[pc];                                                                                       \
        if (!instruction) {                                                                                            \
            const FLInstruction* decodedHere = nullptr;                                                                \
            if ((status = decoded->runInstructionAt(pc, decodedHere)))                                                    \
                return fail(m_pool.raise(status));                                                                     \
            instruction = decodedHere;                                                                                 \
        }                                                                                                              \
        m_pool.setCurrentSpan(instruction->start, instruction->end);                                                   \
        pc = instruction->next;                                                                                        \
        goto *handlers[instruction->opcode];                                                                           \
    } while (false)
// Ends the run with the failure of `statement`, if it fails.
#define LUMORA_RUN_CHECK(statement)                                                                                    \
    do {                                                                                                               \
        if ((status = (statement)))                                                                                    \
            return fail(status);                                                                                       \
    } while (false)
// Ends a handler whose instruction may reach outside the evaluator: it may
// have changed the variable store, and a null field it read stops the
// formula.
#define LUMORA_RUN_NEXT_UNLESS_STOPPED()                                                                               \
    do {                                                                                                               \
        recheckLentValues();                                                                                           \
        if (m_stop)                                                                                                    \
            return Status::Ok;                                                                                         \
        LUMORA_RUN_NEXT();                                                                                             \
    } while (false)

// Runs a fused instruction through `method`; when it leaves the rest to
// its parts, the run goes on with the part it names, as if reached there.
// One that reads a field ends as a field push does (`outside`).
#define LUMORA_RUN_FUSED(method, outside)                                                                              \
    LUMORA_RUN_FUSED_CALL(method(fused, pc, resume), outside, fused.parts, LUMORA_RUN_NEXT())
// The same through `call`, for a shape that lists its parts in `partList`,
// going on with `then` unless the parts go on. A method out of line that
// takes no program counter leaves it in a register for the whole run.
#define LUMORA_RUN_FUSED_CALL(call, outside, partList, then)                                                           \
    do {                                                                                                               \
        const auto& fused = static_cast<const FLFusedInstruction&>(*instruction);                                      \
        int8_t resume = -1;                                                                                            \
        LUMORA_RUN_CHECK(call);                                                                                        \
        if (outside) {                                                                                                 \
            recheckLentValues();                                                                                       \
            if (m_stop)                                                                                                \
                return Status::Ok;                                                                                     \
        }                                                                                                              \
        if (resume >= 0) {                                                                                             \
            instruction = partList[resume];                                                                            \
            m_pool.setCurrentSpan(instruction->start, instruction->end);                                               \
            pc = instruction->next;                                                                                    \
            goto *handlers[instruction->opcode];                                                                       \
        }                                                                                                              \
        then;                                                                                                          \
    } while (false)

    // Starts the run. Empty code returns Ok here without reaching a handler. After this, control
    // passes from handler to handler by jumps, apart from loopJumpIfFalse, which falls into the
    // label below it.
    LUMORA_RUN_NEXT();

// Checks that the frame holds as many values as the caller expects. With m_frameBase at 4 and
// m_top at 4 there is one. The count is made for opEnd and after a literal result; running past
// the last byte returns without it.
end:
    if (m_top - m_frameBase + 1 != m_expectedResults)
        return fail(m_pool.raise(FormulaError::BadFormulaCode));
    return Status::Ok;
// pushNew puts the record on the stack before its contents are set, so the handler fills it
// through `made`. The literal handlers below follow the same pattern: the push is the only step
// that can fail.
pushNumber: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::Number, made));
    made->amount = instruction->operands[0].number;
    LUMORA_RUN_NEXT();
}
pushCurrency: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::Currency, made));
    made->amount = instruction->operands[0].number;
    LUMORA_RUN_NEXT();
}
// Writes no amount, so the value is the one that pushNew gives a new Number.
pushZero: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::Number, made));
    LUMORA_RUN_NEXT();
}
pushInteger: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::Integer, made));
    // The low 32 bits are taken as a signed number, so 0xFFFFFFFF is pushed as -1.
    made->integer = static_cast<int32_t>(u32Of(instruction->operands[0]));
    LUMORA_RUN_NEXT();
}
pushBooleanLiteral:
    LUMORA_RUN_CHECK(pushBoolean(instruction->operands[0].integer != 0));
    LUMORA_RUN_NEXT();
pushDate: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::Date, made));
    made->date = u32Of(instruction->operands[0]);
    LUMORA_RUN_NEXT();
}
pushTime: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::Time, made));
    made->time = u32Of(instruction->operands[0]);
    LUMORA_RUN_NEXT();
}
pushDateTime: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::DateTime, made));
    made->date = u32Of(instruction->operands[0]);
    made->time = u32Of(instruction->operands[1]);
    LUMORA_RUN_NEXT();
}
pushString: {
    FLEvalValue* made = nullptr;
    LUMORA_RUN_CHECK(pushNew(FLEvalKind::String, made));
    made->text = instruction->operands[0].text;
    LUMORA_RUN_NEXT();
}
pushRange:
    LUMORA_RUN_CHECK(pushLiteralRange(*instruction));
    LUMORA_RUN_NEXT();
// Serves the previous, current and next record alike; the opcode is passed on to tell which is
// meant. Reading a field can set m_stop, so the handler ends with the check for it and does not go
// straight on.
pushField:
    LUMORA_RUN_CHECK(pushFieldValue(instruction->opcode, refOf(instruction->operands[0])));
    LUMORA_RUN_NEXT_UNLESS_STOPPED();
fieldIsNull:
    LUMORA_RUN_CHECK(pushFieldIsNull(instruction->opcode, refOf(instruction->operands[0])));
    LUMORA_RUN_NEXT_UNLESS_STOPPED();
pop:
    LUMORA_RUN_CHECK(requireValues(1));
    popValues(1);
    LUMORA_RUN_NEXT();
popN: {
    const auto count = static_cast<uint16_t>(instruction->operands[0].integer);
    // The count comes from the code, so it is checked against the stack before anything is popped.
    LUMORA_RUN_CHECK(requireValues(count));
    popValues(count);
    LUMORA_RUN_NEXT();
}
alertEnabled: {
    const auto* alert = static_cast<const RDReportAlert*>(refOf(instruction->operands[0]));
    // The alert is used right here, so a null reference has to be turned into an error before the
    // call to isEnabled.
    if (!alert)
        return fail(m_pool.raise(FormulaError::BadFormulaCode));
    LUMORA_RUN_CHECK(pushBoolean(alert->isEnabled()));
    LUMORA_RUN_NEXT();
}
alertTriggered: {
    // Finding out whether an alert is triggered may reach outside the evaluator, so lent records
    // are rechecked and m_stop is tested afterwards. The answer is pushed before that test.
    bool triggered = false;
    LUMORA_RUN_CHECK(isAlertTriggered(static_cast<const RDReportAlert*>(refOf(instruction->operands[0])), triggered));
    LUMORA_RUN_CHECK(pushBoolean(triggered));
    LUMORA_RUN_NEXT_UNLESS_STOPPED();
}
alertMessage:
    LUMORA_RUN_CHECK(pushAlertMessage(static_cast<const RDReportAlert*>(refOf(instruction->operands[0]))));
    LUMORA_RUN_NEXT_UNLESS_STOPPED();
rangeFromValue:
    LUMORA_RUN_CHECK(requireValues(1));
    LUMORA_RUN_CHECK(MakeRangeFromValue(m_pool, m_stack[m_top]));
    LUMORA_RUN_NEXT();
rangeArrayFromArray:
    LUMORA_RUN_CHECK(requireValues(1));
    LUMORA_RUN_CHECK(MakeRangeArrayFromArray(m_pool, *m_stack[m_top]));
    LUMORA_RUN_NEXT();
negate:
    LUMORA_RUN_CHECK(requireValues(1));
    LUMORA_RUN_CHECK(NegateAmount(m_pool, instruction->opcode, *m_stack[m_top]));
    LUMORA_RUN_NEXT();
concatText:
    LUMORA_RUN_CHECK(concatAsText());
    LUMORA_RUN_NEXT();
// Does what applyBinary does for this opcode, without its family lookup and chain of tests.
concatStrings:
    LUMORA_RUN_CHECK(requireValues(2));
    LUMORA_RUN_CHECK(ConcatStrings(m_pool, *m_stack[m_top - 1], *m_stack[m_top]));
    m_pool.freeValue(popValue());
    LUMORA_RUN_NEXT();
makeRange:
    LUMORA_RUN_CHECK(makeRangeFromStack(static_cast<uint8_t>(instruction->operands[0].integer)));
    LUMORA_RUN_NEXT();
logicalNot: {
    LUMORA_RUN_CHECK(requireValues(1));
    bool value = false;
    // The operand is read into a local before the slot is rewritten, because replaceWithBoolean
    // may free the record it came from.
    LUMORA_RUN_CHECK(m_pool.readBoolean(*m_stack[m_top], value));
    LUMORA_RUN_CHECK(replaceWithBoolean(m_stack[m_top], !value));
    LUMORA_RUN_NEXT();
}
callFunction: {
    const std::vector<FLOperand>& operands = instruction->operands;
    // An IIf with exactly three arguments is settled on the stack by chooseArgument and skips the
    // general call. holdsValues only asks, so when the stack is too short the call goes the
    // general way. The short path goes straight on, while a general call ends with the recheck of
    // lent records and the test of m_stop.
    if (operands[0].integer == IIfFunctionId && operands[1].integer == 3 && m_choosingInPlace && holdsValues(3)) {
        LUMORA_RUN_CHECK(chooseArgument());
        LUMORA_RUN_NEXT();
    }
    LUMORA_RUN_CHECK(call(static_cast<uint16_t>(operands[0].integer), static_cast<uint16_t>(operands[1].integer),
                          static_cast<uint16_t>(operands[2].integer), refOf(operands[3])));
    LUMORA_RUN_NEXT_UNLESS_STOPPED();
}
makeArray:
    LUMORA_RUN_CHECK(makeArrayFromStack(static_cast<uint16_t>(instruction->operands[0].integer),
                                        static_cast<uint16_t>(instruction->operands[1].integer)));
    LUMORA_RUN_NEXT();
loopJumpIfFalse:
    // Counts the pass, then tests as opJumpIfFalse does.
    LUMORA_RUN_CHECK(countLoopPass());
jumpIfFalse: {
    bool condition = false;
    // The condition is popped whichever way the test goes, so both paths go on with the same stack
    // depth.
    LUMORA_RUN_CHECK(popBoolean(condition));
    if (!condition) {
        const uint32_t target = u32Of(instruction->operands[0]);
        // The jump is checked before pc changes. When the condition is true, pc already points
        // past this instruction and nothing needs to be done.
        LUMORA_RUN_CHECK(checkJump(*instruction, target));
        pc = target;
    }
    LUMORA_RUN_NEXT();
}
// The jump back at the end of a loop comes through here. It passes checkJump only if the loop
// counted a pass, in loopJumpIfFalse or in forTest.
jumpAlways: {
    const uint32_t target = u32Of(instruction->operands[0]);
    LUMORA_RUN_CHECK(checkJump(*instruction, target));
    pc = target;
    LUMORA_RUN_NEXT();
}
forTestJump: {
    bool goesOn = false;
    LUMORA_RUN_CHECK(forTest(goesOn));
    // Leaving the loop needs no checkJump, because forTest has counted a pass on the way here, so
    // even a target further back cannot repeat without limit.
    if (!goesOn)
        pc = u32Of(instruction->operands[0]);
    LUMORA_RUN_NEXT();
}
pushVariableValue: {
    // A record the store lent is copied here without a call.
    const void* ref = refOf(instruction->operands[0]);
    // A null reference or an evaluator without a variable store gives no lent record, and
    // pushVariable then deals with the reference.
    if (const FLEvalValue* lent = ref && m_variables ? lentValue(*static_cast<const FLFormulaVariable*>(ref)) : nullptr) {
        FLEvalValue* copy = nullptr;
        LUMORA_RUN_CHECK(m_pool.copyValue(*lent, copy));
        // The copy gets the span of this instruction, so it is marked with the place where the
        // variable is used.
        copy->start = m_pool.getSpanStart();
        copy->end = m_pool.getSpanEnd();
        LUMORA_RUN_CHECK(pushValue(copy));
        LUMORA_RUN_NEXT();
    }
    LUMORA_RUN_CHECK(pushVariable(ref));
    LUMORA_RUN_NEXT();
}
storeVariable: {
    LUMORA_RUN_CHECK(requireValues(1));
    // A single value goes into a record the store lent without a call.
    const void* ref = refOf(instruction->operands[0]);
    FLEvalValue* lent = ref && m_variables ? lentValue(*static_cast<const FLFormulaVariable*>(ref)) : nullptr;
    // The direct assignment is tried only if a record was lent, and it can refuse a value, in
    // which case writeVariable stores it. Nothing is popped in this handler: the value stays on
    // the stack, and getting rid of it takes a separate pop or the fused form that does both.
    if (!lent || !FLEvalValuePool::assignPlainValue(*lent, *m_stack[m_top]))
        LUMORA_RUN_CHECK(writeVariable(ref, *m_stack[m_top]));
    LUMORA_RUN_NEXT();
}
forStepCounter:
    LUMORA_RUN_CHECK(forStep(refOf(instruction->operands[0])));
    LUMORA_RUN_NEXT();
arithmetic:
    LUMORA_RUN_CHECK(applyArithmetic(instruction->opcode));
    LUMORA_RUN_NEXT();
comparison:
    LUMORA_RUN_CHECK(applyComparison(instruction->opcode));
    LUMORA_RUN_NEXT();
setLoopLimit:
    // The formula may ask for less than the configured maximum but not for more: asking for 500
    // where the maximum is 300 gives 300. Passes already made still count, so a limit of 50 set
    // after 80 passes fails at the next one counted.
    setLoopLimit(std::min(u32Of(instruction->operands[0]), GetFormulaEvaluationLimits().maxLoopLimit));
    // Setting the limit counts as an expression, so it leaves a value on the stack like others do.
    LUMORA_RUN_CHECK(pushBoolean(true));
    LUMORA_RUN_NEXT();
conversion:
    LUMORA_RUN_CHECK(requireValues(1));
    LUMORA_RUN_CHECK(ConvertValue(m_pool, instruction->opcode, *m_stack[m_top]));
    LUMORA_RUN_NEXT();
binary:
    LUMORA_RUN_CHECK(applyBinary(instruction->opcode));
    LUMORA_RUN_NEXT();
arrayElement:
    LUMORA_RUN_CHECK(pushArrayElement(refOf(instruction->operands[0])));
    LUMORA_RUN_NEXT();
// Those that write a variable do it through writeVariable or
// storeArrayElement, which forget the lent records themselves.
variableInstruction:
    LUMORA_RUN_CHECK(executeVariableInstruction(*instruction));
    LUMORA_RUN_NEXT();
// The fused handlers differ in the method they run and in the second argument, which is true where
// the method may read a field or otherwise reach outside. Passing false for such a method would
// skip the recheck of lent records and let the run go on after a stop. The methods get pc by name,
// so those that jump can set it.
fusedStoreAndPop:
    LUMORA_RUN_FUSED(storeAndPop, false);
fusedStoreConstantAndPop:
    LUMORA_RUN_FUSED(storeConstantAndPop, false);
fusedFieldIsNullAndJump:
    LUMORA_RUN_FUSED(fieldIsNullAndJump, true);
fusedConstantOperand:
    LUMORA_RUN_FUSED(constantOperand, false);
fusedVariableOperand:
    LUMORA_RUN_FUSED(variableOperand, false);
fusedCompareAndJump:
    LUMORA_RUN_FUSED(compareAndJump, false);
fusedConstantCompareAndJump:
    LUMORA_RUN_FUSED(constantCompareAndJump, false);
fusedForNext:
    LUMORA_RUN_FUSED(forNext, false);
fusedFieldOperand:
    LUMORA_RUN_FUSED(fieldOperand, true);
fusedFieldConstantOperand:
    LUMORA_RUN_FUSED(fieldConstantOperand, true);
fusedFieldCompareAndJump:
    LUMORA_RUN_FUSED(fieldCompareAndJump, true);
fusedLiteralRangeOperand:
    LUMORA_RUN_FUSED(literalRangeOperand, false);
fusedElementOperand:
    LUMORA_RUN_FUSED(elementOperand, false);
fusedStoreElementAndPop:
    LUMORA_RUN_FUSED(storeElementAndPop, false);
fusedVariableConstantOperand:
    LUMORA_RUN_FUSED(variableConstantOperand, false);
fusedVariableCompareAndJump:
    LUMORA_RUN_FUSED(variableCompareAndJump, false);
fusedConstantArrayTest:
    LUMORA_RUN_FUSED(constantArrayTest, false);
fusedConstantArrayTestAndJump:
    LUMORA_RUN_FUSED(constantArrayTestAndJump, false);
fusedVariableArrayTestAndJump:
    LUMORA_RUN_FUSED(variableArrayTestAndJump, false);
// For updates, the opcode is the sum of a base for the kind of operand and an operation. The same
// sum is the template argument, so each pair has its own instance of updateVariable and the
// operation is not chosen at run time. The label, the table entry and the argument have to name
// the same pair.
fusedUpdateByConstantAdd:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByConstant + FLFusedOpcode::UpdateOperation::Add>, false);
fusedUpdateByConstantSubtract:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByConstant + FLFusedOpcode::UpdateOperation::Subtract>, false);
fusedUpdateByConstantMultiply:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByConstant + FLFusedOpcode::UpdateOperation::Multiply>, false);
fusedUpdateByVariableAdd:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByVariable + FLFusedOpcode::UpdateOperation::Add>, false);
fusedUpdateByVariableSubtract:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByVariable + FLFusedOpcode::UpdateOperation::Subtract>, false);
fusedUpdateByVariableMultiply:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByVariable + FLFusedOpcode::UpdateOperation::Multiply>, false);
fusedUpdateByElementAdd:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByElement + FLFusedOpcode::UpdateOperation::Add>, false);
fusedUpdateByElementSubtract:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByElement + FLFusedOpcode::UpdateOperation::Subtract>, false);
fusedUpdateByElementMultiply:
    LUMORA_RUN_FUSED(updateVariable<FLFusedOpcode::UpdateByElement + FLFusedOpcode::UpdateOperation::Multiply>, false);
// An expression keeps its parts in a separate object, so the list is named here. If the method has
// already stored the result, the run ends at once and the rest of the code is not run; otherwise
// it goes on as usual.
fusedAmountExpression:
    LUMORA_RUN_FUSED_CALL(amountExpression(fused, resume), true, fused.expression->parts,
                          if (m_resultStored) return Status::Ok; LUMORA_RUN_NEXT());
fusedFieldStoreArrayTestAndJump:
    LUMORA_RUN_FUSED(fieldStoreArrayTestAndJump, true);
fusedChooseLiteral:
    LUMORA_RUN_FUSED(chooseLiteral, false);
// A literal result finishes the formula. Unless it was stored directly, control goes to `end`, so
// the number of values in the frame is checked just as for opEnd.
fusedLiteralResult:
    LUMORA_RUN_FUSED_CALL(literalResult(fused, pc, resume), false, fused.parts,
                          if (m_resultStored) return Status::Ok; goto end);
// Takes the longer macro because the method has no pc parameter; otherwise it ends like the other
// fused handlers that stay inside the evaluator.
fusedRedimAndPop:
    LUMORA_RUN_FUSED_CALL(redimensionAndPop(fused, resume), false, fused.parts, LUMORA_RUN_NEXT());

#undef LUMORA_RUN_FUSED
#undef LUMORA_RUN_FUSED_CALL
#undef LUMORA_RUN_NEXT_UNLESS_STOPPED
#undef LUMORA_RUN_CHECK
#undef LUMORA_RUN_NEXT
}
