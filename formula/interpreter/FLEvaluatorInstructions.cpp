#include "formula/interpreter/FLEvaluator.h"

#include "formula/code/FLInstructionDecoder.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/interpreter/FLDirectAmountOperators.h"
#include "formula/operators/FLArithmeticOperators.h"
#include "formula/operators/FLComparisonOperators.h"
#include "formula/operators/FLConcatenation.h"
#include "formula/operators/FLDateTimeOperators.h"
#include "formula/operators/FLSubscripts.h"
#include "formula/operators/FLValueConversions.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"

#include <array>

namespace {

const void* refOf(const FLOperand& operand)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(operand.integer));
}

uint32_t u32Of(const FLOperand& operand)
{
    return static_cast<uint32_t>(operand.integer);
}

// The families of operators on the two top values.
enum class BinaryFamily : uint8_t { None, Arithmetic, DateTimeArithmetic, Comparison, Other };

std::array<BinaryFamily, 256> makeBinaryFamilies()
{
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

BinaryFamily binaryFamilyOf(uint8_t opcode)
{
    return BinaryFamilies[opcode];
}

bool isScalarSlot(uint32_t kind)
{
    return kind >= FLEvalKind::Number && kind <= FLEvalKind::DateTime;
}

} // namespace

uint32_t FLEvaluator::replaceWithBoolean(FLEvalValue*& slot, bool value)
{
    if (!isScalarSlot(slot->kind)) {
        FLEvalValue* made = nullptr;
        if (const uint32_t status = m_pool.allocValue(FLEvalKind::Boolean, 0, made))
            return status;
        m_pool.freeValue(slot);
        slot = made;
    }
    slot->kind = FLEvalKind::Boolean;
    slot->boolean = value ? 1 : 0;
    slot->rounded = 0;
    slot->start = m_pool.getSpanStart();
    slot->end = m_pool.getSpanEnd();
    return Status::Ok;
}

uint32_t FLEvaluator::countLoopPass()
{
    if (++m_loopPasses > m_loopLimit)
        return m_pool.raise(FormulaError::LoopLimitExceeded);
    return Status::Ok;
}

uint32_t FLEvaluator::jump(const FLInstruction& instruction, uint32_t target, uint32_t& pc)
{
    if (target <= instruction.offset && ++m_backwardJumps > m_loopPasses)
        return m_pool.raise(FormulaError::LoopLimitExceeded);
    pc = target;
    return Status::Ok;
}

uint32_t FLEvaluator::pushLiteralRange(const FLInstruction& instruction)
{
    const std::vector<FLOperand>& operands = instruction.operands;
    const uint8_t flags = static_cast<uint8_t>(operands.back().integer);
    FLEvalValue* bounds[2] = {nullptr, nullptr};
    const bool dateTimes = instruction.opcode == opPushDateTimeRange;
    for (int b = 0; b < 2; ++b) {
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
        if (const uint32_t status = m_pool.allocValue(kind, 0, bounds[b])) {
            m_pool.freeValue(bounds[0]);
            return status;
        }
        FLEvalValue& bound = *bounds[b];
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
    if (instruction.opcode == opPushIntegerRange) {
        if (const uint32_t status = m_pool.allocValue(FLEvalKind::Range, 0, range)) {
            m_pool.freeValue(bounds[0]);
            m_pool.freeValue(bounds[1]);
            return status;
        }
        range->elementKind = FLEvalKind::Integer;
        range->lower = bounds[0];
        range->upper = bounds[1];
        range->flags = flags & 0x0F;
        return pushValue(range);
    }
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

uint32_t FLEvaluator::applyArithmetic(uint8_t opcode)
{
    if (const uint32_t status = requireValues(2))
        return status;
    FLEvalValue& left = *m_stack[m_top - 1];
    const FLEvalValue& right = *m_stack[m_top];
    if (!ApplyAmountArithmetic(m_pool, opcode, left, right)) {
        if (const uint32_t status = ApplyArithmetic(m_pool, opcode, left, right))
            return status;
    }
    m_pool.freeValue(popValue());
    return Status::Ok;
}

uint32_t FLEvaluator::applyComparison(uint8_t opcode)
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
    if (const uint32_t status = replaceWithBoolean(m_stack[m_top - 1], result))
        return status;
    m_pool.freeValue(popValue());
    return Status::Ok;
}

uint32_t FLEvaluator::applyBinary(uint8_t opcode)
{
    if (const uint32_t status = requireValues(2))
        return status;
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

uint32_t FLEvaluator::forTest(uint32_t target, uint32_t& pc)
{
    if (const uint32_t status = countLoopPass())
        return status;
    if (const uint32_t status = requireValues(3))
        return status;
    double counter = 0;
    double end = 0;
    double step = 0;
    if (const uint32_t status = m_pool.readNumber(*m_stack[m_top - 2], counter))
        return status;
    if (const uint32_t status = m_pool.readNumber(*m_stack[m_top - 1], end))
        return status;
    if (const uint32_t status = m_pool.readNumber(*m_stack[m_top], step))
        return status;
    const bool goesOn = step >= 0 ? counter <= end : counter >= end;
    if (!goesOn)
        pc = target;
    return Status::Ok;
}

uint32_t FLEvaluator::makeRangeFromStack(uint8_t flags)
{
    FLEvalValue* upper = nullptr;
    FLEvalValue* lower = nullptr;
    const uint16_t needed = static_cast<uint16_t>(((flags & FLRangeFlag::NoUpperBound) ? 0 : 1) +
                                                  ((flags & FLRangeFlag::NoLowerBound) ? 0 : 1));
    if (const uint32_t status = requireValues(needed))
        return status;
    if (!(flags & FLRangeFlag::NoUpperBound))
        upper = popValue();
    if (!(flags & FLRangeFlag::NoLowerBound))
        lower = popValue();
    FLEvalValue* range = nullptr;
    if (const uint32_t status = MakeRange(m_pool, lower, upper, flags, range))
        return status;
    return pushValue(range);
}

uint32_t FLEvaluator::makeArrayFromStack(uint16_t arrayType, uint16_t count)
{
    if (const uint32_t status = requireValues(count))
        return status;
    const int16_t first = static_cast<int16_t>(m_top - count + 1);
    FLEvalValue* array = nullptr;
    const uint32_t status = MakeArray(m_pool, arrayType, m_stack.get() + first, count, array);
    for (int16_t i = first; i <= m_top; ++i)
        m_stack[i] = nullptr;
    m_top = static_cast<int16_t>(first - 1);
    if (status != Status::Ok)
        return status;
    return pushValue(array);
}

// Inlined into the run loop: a call per instruction costs about as much
// as the commonest instructions themselves.
[[gnu::always_inline]] inline uint32_t FLEvaluator::execute(const FLInstruction& instruction, uint32_t& pc,
                                                              bool& ended)
{
    const std::vector<FLOperand>& operands = instruction.operands;
    const uint8_t opcode = instruction.opcode;
    FLEvalValue* made = nullptr;
    switch (opcode) {
    case opEnd:
        ended = true;
        if (m_top - m_frameBase + 1 != m_expectedResults)
            return m_pool.raise(FormulaError::BadFormulaCode);
        return Status::Ok;
    case opPushNumber:
    case opPushCurrency:
        if (const uint32_t status = pushNew(opcode == opPushNumber ? FLEvalKind::Number : FLEvalKind::Currency, made))
            return status;
        made->amount = operands[0].number;
        return Status::Ok;
    case opPushZero:
        return pushNew(FLEvalKind::Number, made);
    case opPushInteger:
        if (const uint32_t status = pushNew(FLEvalKind::Integer, made))
            return status;
        made->integer = static_cast<int32_t>(u32Of(operands[0]));
        return Status::Ok;
    case opPushBoolean:
        return pushBoolean(operands[0].integer != 0);
    case opPushDate:
        if (const uint32_t status = pushNew(FLEvalKind::Date, made))
            return status;
        made->date = u32Of(operands[0]);
        return Status::Ok;
    case opPushTime:
        if (const uint32_t status = pushNew(FLEvalKind::Time, made))
            return status;
        made->time = u32Of(operands[0]);
        return Status::Ok;
    case opPushDateTime:
        if (const uint32_t status = pushNew(FLEvalKind::DateTime, made))
            return status;
        made->date = u32Of(operands[0]);
        made->time = u32Of(operands[1]);
        return Status::Ok;
    case opPushString:
        if (const uint32_t status = pushNew(FLEvalKind::String, made))
            return status;
        made->text = operands[0].text;
        return Status::Ok;
    case opPushNumberRange:
    case opPushCurrencyRange:
    case opPushIntegerRange:
    case opPushDateRange:
    case opPushTimeRange:
    case opPushDateTimeRange:
    case opPushStringRange:
        return pushLiteralRange(instruction);
    case opPushPreviousField:
    case opPushField:
    case opPushNextField:
        return pushFieldValue(opcode, refOf(operands[0]));
    case opPreviousIsNull:
    case opIsNull:
    case opNextIsNull:
        return pushFieldIsNull(opcode, refOf(operands[0]));
    case opPop:
        if (const uint32_t status = requireValues(1))
            return status;
        popValues(1);
        return Status::Ok;
    case opPopN: {
        const auto count = static_cast<uint16_t>(operands[0].integer);
        if (const uint32_t status = requireValues(count))
            return status;
        popValues(count);
        return Status::Ok;
    }
    case opIsAlertEnabled: {
        const auto* alert = static_cast<const RDReportAlert*>(refOf(operands[0]));
        if (!alert)
            return m_pool.raise(FormulaError::BadFormulaCode);
        return pushBoolean(alert->isEnabled());
    }
    case opIsAlertTriggered: {
        bool triggered = false;
        if (const uint32_t status = isAlertTriggered(static_cast<const RDReportAlert*>(refOf(operands[0])), triggered))
            return status;
        return pushBoolean(triggered);
    }
    case opAlertMessage:
        return pushAlertMessage(static_cast<const RDReportAlert*>(refOf(operands[0])));
    case opMakeRangeFromValue:
        if (const uint32_t status = requireValues(1))
            return status;
        return MakeRangeFromValue(m_pool, m_stack[m_top]);
    case opMakeRangeArrayFromArray:
        if (const uint32_t status = requireValues(1))
            return status;
        return MakeRangeArrayFromArray(m_pool, *m_stack[m_top]);
    case opNegateNumber:
    case opNegateCurrency:
        if (const uint32_t status = requireValues(1))
            return status;
        return NegateAmount(m_pool, opcode, *m_stack[m_top]);
    case opConcatAsText:
        return concatAsText();
    case opMakeRange:
        return makeRangeFromStack(static_cast<uint8_t>(operands[0].integer));
    case opNot: {
        if (const uint32_t status = requireValues(1))
            return status;
        bool value = false;
        if (const uint32_t status = m_pool.readBoolean(*m_stack[m_top], value))
            return status;
        return replaceWithBoolean(m_stack[m_top], !value);
    }
    case opCall:
        return call(static_cast<uint16_t>(operands[0].integer), static_cast<uint16_t>(operands[1].integer),
                    static_cast<uint16_t>(operands[2].integer), refOf(operands[3]));
    case opMakeArray:
        return makeArrayFromStack(static_cast<uint16_t>(operands[0].integer),
                                  static_cast<uint16_t>(operands[1].integer));
    case opJumpIfFalse:
    case opLoopJumpIfFalse: {
        if (opcode == opLoopJumpIfFalse) {
            if (const uint32_t status = countLoopPass())
                return status;
        }
        bool condition = false;
        if (const uint32_t status = popBoolean(condition))
            return status;
        if (!condition)
            return jump(instruction, u32Of(operands[0]), pc);
        return Status::Ok;
    }
    case opJump:
    case opJumpAlso:
        return jump(instruction, u32Of(operands[0]), pc);
    case opForTest:
        return forTest(u32Of(operands[0]), pc);
    case opPushVariable:
        return pushVariable(refOf(operands[0]));
    case opStoreVariable:
        if (const uint32_t status = requireValues(1))
            return status;
        return writeVariable(refOf(operands[0]), *m_stack[m_top]);
    case opForStep:
        return forStep(refOf(operands[0]));
    // The commonest operators, dispatched here without a family lookup.
    case opAddNumber:
    case opAddCurrency:
    case opSubtractNumber:
    case opSubtractCurrency:
    case opMultiplyNumber:
    case opMultiplyCurrency:
        return applyArithmetic(opcode);
    case opEqualNumber:
    case opEqualCurrency:
    case opEqualBoolean:
    case opEqualString:
    case opLessNumber:
    case opLessCurrency:
    case opGreaterNumber:
    case opGreaterCurrency:
    case opInNumberRange:
    case opInCurrencyRange:
        return applyComparison(opcode);
    case opSetLoopLimit:
        m_loopLimit = u32Of(operands[0]);
        return pushBoolean(true);
    default:
        break;
    }
    if ((opcode >= opNumberToCurrency && opcode <= opDateRangeArrayToDateTimeRangeArray)) {
        if (const uint32_t status = requireValues(1))
            return status;
        return ConvertValue(m_pool, opcode, *m_stack[m_top]);
    }
    if (binaryFamilyOf(opcode) != BinaryFamily::None)
        return applyBinary(opcode);
    return executeVariableInstruction(instruction);
}

uint32_t FLEvaluator::runInstructions(std::span<const uint8_t> code)
{
    // Held for the run, so that a nested run filling the cache keeps it.
    FLDecodedCodeCache::Hold hold;
    if (!m_decodedCode.find(code, hold))
        return fail(m_pool.raise(Status::MemoryFull));
    FLDecodedCode* decoded = hold.get();
    const uint32_t length = decoded->getLength();
    const FLInstruction* const* index = decoded->getDecodedIndex();
    uint32_t pc = 0;
    bool ended = false;
    while (pc < length) {
        const FLInstruction* instruction = index[pc];
        if (!instruction) {
            if (const uint32_t status = decoded->instructionAt(pc, instruction))
                return fail(m_pool.raise(status));
        }
        m_pool.setCurrentSpan(instruction->start, instruction->end);
        pc = instruction->next;
        if (const uint32_t status = execute(*instruction, pc, ended))
            return fail(status);
        if (ended || m_stop)
            break;
    }
    return Status::Ok;
}
