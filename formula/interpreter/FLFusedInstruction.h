#pragma once
// Runs of instructions that the interpreter runs as one: the commonest
// shapes of statements, conditions and loops over numbers and currency
// amounts. A fused instruction stands at the offset of its first part and
// does what its parts would do one after another, errors and spans
// included, when its operands are amounts held where it can read them
// without a copy; otherwise the run loop runs its parts as they are, from
// the first (or from a later one, the earlier ones done and the values
// they would have left on the stack put there). A jump into the
// middle of a run reaches the plain instruction there, so fusing never
// changes where code can go.
#include "formula/code/FLInstructionDecoder.h"
#include "formula/code/FLOpcode.h"
#include "formula/interpreter/FLAmountExpression.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class FLConstantArray;
class RDFieldDefinition;
struct FLEvalValue;

// Pseudo opcodes, above the byte code's own.
namespace FLFusedOpcode {
// opStoreVariable v; opPop
constexpr uint8_t StoreAndPop = 200;
// opPushNumber or opPushCurrency k; an amount operator (arithmetic or comparison)
constexpr uint8_t ConstantOperand = 201;
// opPushVariable v; an amount operator
constexpr uint8_t VariableOperand = 202;
// an amount comparison; opJumpIfFalse or opLoopJumpIfFalse
constexpr uint8_t CompareAndJump = 203;
// opPushNumber or opPushCurrency k; an amount comparison; opJumpIfFalse or opLoopJumpIfFalse
constexpr uint8_t ConstantCompareAndJump = 204;
// opForStep i; opJump or opJumpAlso back to the loop's opForTest (a jump
// forward is left plain)
constexpr uint8_t ForNext = 205;
// opPushField (or its previous or next form) f; an amount operator
constexpr uint8_t FieldOperand = 206;
// opPushField f; opPushNumber or opPushCurrency k; an amount operator
constexpr uint8_t FieldConstantOperand = 207;
// opPushField f; opPushNumber or opPushCurrency k; an amount comparison;
// opJumpIfFalse or opLoopJumpIfFalse
constexpr uint8_t FieldCompareAndJump = 208;
// opPushNumberRange or opPushCurrencyRange r; a test of a value against a
// number or currency range (in, below, above)
constexpr uint8_t LiteralRangeOperand = 209;
// opPushVariable i; opVariableElement e: the element e[i]
constexpr uint8_t ElementOperand = 210;
// opPushVariable i; opPushVariable v; opStoreArrayElement e; opPop: the
// statement e[i] := v
constexpr uint8_t StoreElementAndPop = 211;
// opPushVariable v; opPushNumber or opPushCurrency k; an amount operator
constexpr uint8_t VariableConstantOperand = 212;
// opPushVariable v; opPushNumber or opPushCurrency k; an amount
// comparison; opJumpIfFalse or opLoopJumpIfFalse
constexpr uint8_t VariableCompareAndJump = 213;
// n constant pushes of one kind (numbers, currency amounts or literal
// ranges of them); opMakeArray of their array type and n; the test of a
// value against such an array (opInNumberArray and its kin)
constexpr uint8_t ConstantArrayTest = 214;
// ConstantArrayTest's parts; opJumpIfFalse or opLoopJumpIfFalse
constexpr uint8_t ConstantArrayTestAndJump = 215;
// opPushVariable v; ConstantArrayTestAndJump's parts: a select's case
constexpr uint8_t VariableArrayTestAndJump = 216;
// opPushVariable a; opPushNumber or opPushCurrency k, opPushVariable b or
// opPushVariable i, opVariableElement e; amount arithmetic;
// opStoreVariable a; opPop: the statement a := a op k (or b, or e[i]).
// One opcode per operand and operation, so that neither is tested when it
// runs: the operand's first opcode plus the operation's.
constexpr uint8_t UpdateByConstant = 217;
constexpr uint8_t UpdateByVariable = 220;
constexpr uint8_t UpdateByElement = 223;
namespace UpdateOperation {
constexpr uint8_t Add = 0;
constexpr uint8_t Subtract = 1;
constexpr uint8_t Multiply = 2;
} // namespace UpdateOperation
// A straight-line amount expression (FLAmountExpression.h): any number of
// parts, listed in the expression.
constexpr uint8_t AmountExpression = UpdateByElement + UpdateOperation::Multiply + 1;
// opPushField f; opStoreVariable v; ConstantArrayTestAndJump's parts: a
// select's first case, its value a field kept in v for the other cases.
constexpr uint8_t FieldStoreArrayTestAndJump = AmountExpression + 1;
// Two literal pushes (of a number, currency amount, integer, boolean,
// date, time, date-time or string); opCall of IIf with three arguments:
// the choice between them by the condition below.
constexpr uint8_t ChooseLiteral = FieldStoreArrayTestAndJump + 1;
// A literal push (as ChooseLiteral's); opEnd, or opJump or opJumpAlso
// forward to an opEnd: a case's or branch's literal, the last value. Also
// opIsNull f of a database field, opJumpIfFalse forward, and both branches
// such a literal result, the same literal with the same end: the value the
// formula gives whatever f holds, f not read.
constexpr uint8_t LiteralResult = ChooseLiteral + 1;
// opRedim a; opPop: the statement Redim a (n), whose array is written
// without a record of its own on the stack.
constexpr uint8_t RedimAndPop = LiteralResult + 1;
// opPushNumber or opPushCurrency k; opStoreVariable v; opPop: the
// statement v := k, k written into v's record without a record of its own.
constexpr uint8_t StoreConstantAndPop = RedimAndPop + 1;
// opIsNull (or its previous or next form) f; opJumpIfFalse: the test
// If IsNull (f), taken without a record of its own for the boolean.
constexpr uint8_t FieldIsNullAndJump = StoreConstantAndPop + 1;
constexpr uint8_t First = StoreAndPop;
constexpr uint8_t Last = FieldIsNullAndJump;
// The run loop's handler table is indexed by plain and fused opcodes alike.
static_assert(First >= FLOpcodeCount, "a fused opcode would take a plain opcode's handler");
static_assert(UpdateByVariable == UpdateByConstant + 3 && UpdateByElement == UpdateByVariable + 3,
    "each update operand keeps one opcode per operation");
} // namespace FLFusedOpcode

// A literal as its push makes it: the kind and the fields a fresh record
// of that kind holds; the text is the push's own.
struct FLFusedLiteral {
    uint32_t kind = 0;
    double amount = 0;
    int32_t integer = 0;
    uint16_t boolean = 0;
    uint32_t date = 0;
    uint32_t time = 0;
    const CString* text = nullptr;
};

// A later case of a select, tested by the fused instruction of an earlier
// one (FLFusedInstruction::laterCases): the VariableArrayTestAndJump at
// `offset` on the earlier case's variable, its jump a plain forward one.
struct FLSelectCase {
    uint32_t offset = 0;
    // The jump: its span, where the run goes on when the test holds (its
    // next offset) and its target.
    const FLInstruction* jump = nullptr;
    uint32_t target = 0;
};

// A label of a later case: the amounts between two bounds, as its array
// test compares them (rounded, in order). An amount label has itself for
// both bounds; an absent bound is an infinity, which no amount passes.
struct FLSelectLabel {
    double lower = 0;
    double upper = 0;
    // Bits LowerExcluded and UpperExcluded.
    uint8_t excluded = 0;
    static constexpr uint8_t LowerExcluded = 1;
    static constexpr uint8_t UpperExcluded = 2;
    // The case's place in the later cases.
    uint8_t caseIndex = 0;

    // Whether `v`, an amount as it compares, is neither below the lower
    // bound nor above the upper, as the array test finds it.
    bool holds(double v) const
    {
        if (excluded) [[unlikely]]
            return holdsWithExcludedBounds(v);
        return !(v < lower) && !(upper < v);
    }
    bool holdsWithExcludedBounds(double v) const;
};

struct FLFusedInstruction : FLInstruction {
    static constexpr uint8_t MaxParts = 6;
    // The plain instructions it stands for, in the order they run.
    const FLInstruction* parts[MaxParts] = {};
    uint8_t partCount = 0;
    // AmountExpression's run, its parts included (none in `parts`).
    std::shared_ptr<const FLAmountExpression> expression;
    // Every part, wherever the shape lists them.
    std::span<const FLInstruction* const> partList() const
    {
        if (expression)
            return expression->parts;
        return {parts, partCount};
    }
    // The variable of the first part that names one (a, v or i above),
    // the variable operand after it (b, i of a[i] := ... or v), the array
    // variable e and the field f.
    const void* variable = nullptr;
    const void* operandVariable = nullptr;
    const void* arrayVariable = nullptr;
    const void* field = nullptr;
    // f's definition, resolved when the code was decoded.
    RDFieldDefinition* fieldDefinition = nullptr;
    // Those three by number, as the records lent for them are kept below.
    enum VariableRole : uint8_t { Subject, Operand, Array };
    const void* variableIn(VariableRole role) const
    {
        return role == Subject ? variable : role == Operand ? operandVariable : arrayVariable;
    }
    // The roles whose records the fast path reads (a bit per role), and
    // those records as the variable store lent them in the evaluator's
    // lending epoch `lentEpoch` (FLEvaluator::lentRecordsOf): a pass
    // checks the epoch once for all of them.
    uint8_t lentRoles = 0;
    mutable uint64_t lentEpoch = 0;
    mutable FLEvalValue* lent[3] = {};
    // The operator's opcode, and whether it compares.
    uint8_t operatorCode = 0;
    bool compares = false;
    // The constant operand k: its kind and amount in hundredths; for a
    // range r, the kind and amounts of its bounds and its flags.
    uint32_t constantKind = 0;
    double constant = 0;
    double upperConstant = 0;
    uint8_t rangeFlags = 0;
    // CompareAndJump's jump target; ForNext's loop exit (the opForTest's
    // target) and the loop's body (the offset after the opForTest).
    uint32_t target = 0;
    uint32_t loopBody = 0;
    // The span of the part whose value the fast path leaves in a record
    // (UpdateVariable's arithmetic, ForNext's step, LiteralResult's push),
    // and that of the part it ends on, which the pool's current span is
    // left at.
    uint32_t resultStart = 0;
    uint32_t resultEnd = 0;
    uint32_t lastStart = 0;
    uint32_t lastEnd = 0;
    // UpdateVariable's result kind: currency for the currency operators.
    uint32_t resultKind = 0;
    // UpdateVariable's and StoreElementAndPop's loop step: the ForNext that
    // follows the statement when the statement is its For loop's whole body. The statement then
    // runs the loop's passes itself, as the run loop would take them; none
    // otherwise.
    std::shared_ptr<const FLFusedInstruction> loopStep;
    // ConstantArrayTest's array, made when the code was decoded, and the
    // number of pushes that make it.
    std::shared_ptr<FLConstantArray> constants;
    int16_t constantCount = 0;
    // FieldStoreArrayTestAndJump's and VariableArrayTestAndJump's later
    // cases: the one its test's jump goes to when the test fails, then the
    // one that case's jump goes to, and so on, at most MaxLaterCases. The
    // instruction tests them itself, nothing running between the tests, so
    // that a select reaches the case that holds its value in one step.
    static constexpr size_t MaxLaterCases = 32;
    std::vector<FLSelectCase> laterCases;
    // Their labels, case after case: the first that holds the value names
    // the first case that does.
    std::vector<FLSelectLabel> laterLabels;
    // The most room their pushes need (the variable's and the labels').
    int16_t laterRoom = 0;
    // The first later case that holds `v`, an amount as it compares; none
    // when none does.
    const FLSelectCase* laterCaseHolding(double v) const
    {
        for (const FLSelectLabel& label : laterLabels) {
            if (label.holds(v))
                return &laterCases[label.caseIndex];
        }
        return nullptr;
    }
    // ChooseLiteral's literals: the one for a true condition first;
    // LiteralResult's literal first.
    FLFusedLiteral literals[2];
};

// The reference an instruction's first operand holds (a field, variable,
// alert or function).
const void* ReferenceOperandOf(const FLInstruction& instruction);
// The definition of the field a push names, resolved once when the code is
// decoded: the field stays while its code does. None for no field.
RDFieldDefinition* FieldDefinitionOf(const void* ref);
// Whether `push` is a field push that reads a list (a multi-valued or
// range parameter's values): no fused instruction takes such a push, which
// the plain one reads.
bool PushesValueList(const FLInstruction& push);

// Fills `fused` for the run that starts with `first` when the instructions
// from there match one of the shapes above; false otherwise.
bool FuseInstructions(const FLInstruction& first, const FLPlainInstructionSource& plainAt, FLFusedInstruction& fused);

// Amount arithmetic (sums, differences and products of numbers or currency
// amounts) and amount comparisons (equal, less, greater): the operators a
// fused instruction computes itself.
bool IsFusedArithmetic(uint8_t opcode);
bool IsFusedComparison(uint8_t opcode);
