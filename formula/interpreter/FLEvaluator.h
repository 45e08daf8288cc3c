#pragma once
// The formula interpreter: runs byte code (FLOpcode.h) on a stack of
// evaluator values over the report environment of a formula interface.
// Fields are read through the interface; custom functions run as frames
// on the same stack; formulas evaluated while another evaluation runs (an
// alert's condition, say) get a stack of their own, the outer one set
// aside and restored. One evaluator serves one thread.
//
// Every evaluation starts with an empty stack, span 0, no loop passes and
// the loop limit 100000; it returns 0 or the id of the error it recorded
// (the current formula error, with the values in play attached).
#include "formula/functions/FLRandomNumberGenerator.h"
#include "formula/interpreter/FLDatePartComparison.h"
#include "formula/interpreter/FLDecodedCode.h"
#include "formula/interpreter/FLFusedInstruction.h"
#include "formula/interpreter/FLRunnableFormula.h"
#include "formula/interpreter/FLVariableStore.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFunctionCall.h"
#include "formula/values/FLEvalValuePool.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdint>
#include <memory>
#include <span>

class FLEvalValueList;
class FLFormulaInterface;
class FLUserFunctionManager;
struct FLFormattingContext;
class RDReportAlert;

class FLEvaluator {
public:
    // At most this many values stand on the stack (29322 past it).
    static constexpr int16_t StackCapacity = 1010;
    static constexpr uint32_t DefaultLoopLimit = 100000;
    // Custom functions calling each other and nested evaluations go at
    // most this deep (29322 past it), so that code cannot exhaust the
    // machine stack.
    static constexpr uint16_t MaxNesting = 64;
    // Slots past the arguments of a call that read as a missing value
    // (29331), for code that calls a function with fewer arguments than it
    // reads.
    static constexpr int16_t ArgumentPadding = 16;

    // `context` (none allowed: no fields), `catalog` (none allowed: no
    // custom functions or alert formulas) and `variables` (none allowed: no
    // variables) must outlive the evaluator.
    FLEvaluator(FLFormulaInterface* context, FLFormulaCatalog* catalog, FLVariableStore* variables = nullptr);
    ~FLEvaluator();
    FLEvaluator(const FLEvaluator&) = delete;
    FLEvaluator& operator=(const FLEvaluator&) = delete;

    // Allocates the stack; false without memory.
    [[nodiscard]] bool initialize();

    // Runs `formula`'s code and fills its result slot: null when the code
    // leaves no value, stops on a null field or fails.
    [[nodiscard]] uint32_t evaluateFormula(FLRunnableFormula& formula, bool caseSensitive);
    // Runs a boolean formula: true unless it yields false; false when it
    // stops on a null field; true for a formula without code.
    [[nodiscard]] uint32_t evaluateCondition(FLRunnableFormula& formula, bool caseSensitive, bool& result);
    // Runs `code` for `formula` and leaves the values it made on the stack
    // (read them with getTop and valueAt; the next run frees them). The
    // code must leave `expectedResults` values when it ends with opEnd.
    [[nodiscard]] uint32_t runCode(FLRunnableFormula& formula, std::span<const uint8_t> code, bool caseSensitive,
                                   uint16_t expectedResults);

    // The index of the top value, -1 for an empty stack.
    int16_t getTop() const { return m_top; }
    // The value `depth` places below the top (0 the top); none past the bottom.
    FLEvalValue* valueAt(uint16_t depth) const;
    // Pushes a value made by the pool (owned from now on): 29322 at
    // StackCapacity values and 29331 for none, the value freed.
    [[nodiscard]] uint32_t pushValue(FLEvalValue* value)
    {
        if (!value || m_top + 1 >= StackCapacity)
            return refusePush(value);
        m_stack[++m_top] = value;
        return Status::Ok;
    }
    FLEvalValuePool& getPool() { return m_pool; }
    FLRandomNumberGenerator& getRandom() { return m_random; }
    FLFormulaInterface* getContext() const { return m_context; }
    // What the format-formula functions of the next evaluations read of
    // the object being formatted (none outside format formulas; not owned).
    void setFormattingContext(const FLFormattingContext* formatting) { m_formatting = formatting; }
    uint32_t getLoopPasses() const { return m_loopPasses; }
    // Whether `formula`'s code, as its runs so far decoded it, is one
    // literal result to its end (FLFusedOpcode::LiteralResult at its
    // start), naming no variables: every run gives the value of the last
    // one that succeeded, whatever the fields and variables hold, for as
    // long as its serial names the code. False for code without a serial,
    // or not run yet.
    [[nodiscard]] bool givesOneLiteral(const FLRunnableFormula& formula);
    // The steps of `formula`'s code when, as its runs so far decoded it, it
    // is one amount expression to its end (FLAmountExpression) of
    // constants and the current record's fields, naming no variables:
    // ComputeAmountSteps on them gives what a run leaves in its result
    // slot, for as long as the serial names the code. Copied, so that they
    // stay when the decoded form goes. False, `steps` empty, otherwise.
    [[nodiscard]] bool copyAmountSteps(const FLRunnableFormula& formula, std::vector<FLAmountStep>& steps);
    // Whether `formula`'s code is one date part comparison to its end
    // (FLDatePartComparison.h): the push of a current record's field, a
    // Year, Month or Day call on it, the push of another field, a number
    // comparison and opEnd; `shape` then names them. False otherwise,
    // `shape` cleared.
    [[nodiscard]] static bool findDatePartComparison(const FLRunnableFormula& formula,
                                                     FLDatePartComparison& shape);
    // Whether code runs fused instructions (FLFusedInstruction.h) and IIf
    // without a call frame (chooseArgument), the default; set before the
    // first evaluation. Either way code gives the same results.
    void setInstructionFusion(bool fusing)
    {
        m_decodedCode.setFusing(fusing);
        m_choosingInPlace = fusing;
    }

private:
    struct SavedEvaluation;

    // pushValue's failures: 29331 for none, else 29322 (the value freed).
    [[nodiscard]] uint32_t refusePush(FLEvalValue* value);
    void beginEvaluation(FLRunnableFormula& formula, bool caseSensitive, uint16_t expectedResults);
    // evaluateFormula without its stack yet, too deep or inside another
    // evaluation.
    [[nodiscard]] uint32_t startUncommonEvaluation(FLRunnableFormula& formula, bool caseSensitive);
    // An evaluation from its start to its result slot.
    [[nodiscard]] uint32_t runFormula(FLRunnableFormula& formula, bool caseSensitive);
    // One started while another runs: the outer one is set aside, run
    // through and restored, its stack included.
    [[nodiscard]] uint32_t evaluateNested(FLRunnableFormula& formula, bool caseSensitive);
    void clearStack();
    // Runs instructions from the start of `code` until opEnd, the end of
    // the code, a failure or a stop; the failure's id. `serial` is the
    // code's (FLRunnableFormula::getCodeSerial), 0 for none; `found` its
    // decoded form held already, when the caller found it.
    [[nodiscard]] uint32_t runInstructions(std::span<const uint8_t> code, uint64_t serial = 0,
                                           const FLDecodedCodeCache::Hold* found = nullptr);
    // A formula's code run: found by its serial once its form was found for
    // it (FLDecodedCodeCache::findBySerial), its local variables reset first.
    [[nodiscard]] uint32_t runFormulaCode(FLRunnableFormula& formula);
    [[nodiscard]] uint32_t fail(uint32_t id);
    void attachValuesInPlay(uint32_t id);

    // Stack helpers, defined here since nearly every instruction uses one;
    // `count` values must stand in the current frame.
    [[nodiscard]] uint32_t requireValues(uint16_t count)
    {
        if (m_top - m_frameBase + 1 < count)
            return m_pool.raise(FormulaError::BadFormulaCode);
        return Status::Ok;
    }
    FLEvalValue* popValue()
    {
        FLEvalValue* value = m_stack[m_top];
        m_stack[m_top--] = nullptr;
        return value;
    }
    void popValues(uint16_t count)
    {
        for (uint16_t i = 0; i < count && m_top >= 0; ++i)
            m_pool.freeValue(popValue());
    }
    [[nodiscard]] uint32_t pushNew(uint32_t kind, FLEvalValue*& value)
    {
        if (m_top + 1 >= StackCapacity)
            return m_pool.raise(FormulaError::TooComplex);
        if (const uint32_t status = m_pool.allocValue(kind, 0, value))
            return status;
        m_stack[++m_top] = value;
        return Status::Ok;
    }
    [[nodiscard]] uint32_t pushBoolean(bool value);
    [[nodiscard]] uint32_t popBoolean(bool& value);
    [[nodiscard]] uint32_t replaceWithBoolean(FLEvalValue*& slot, bool value);
    [[nodiscard]] uint32_t countLoopPass();
    // The formula's loop limit in force (option loop, or the default):
    // the run loop stops at it, or sooner to ask the cancel check.
    void setLoopLimit(uint32_t limit);
    // The passes went past m_loopLimit: 29352 past the formula's limit,
    // 14597 when the cancel check asks to stop; else the next stop is set
    // and the loop goes on.
    [[nodiscard]] uint32_t passLimitReached();
    // 29352 for a jump back that no loop pass was counted for.
    [[nodiscard]] uint32_t checkJump(const FLInstruction& instruction, uint32_t target);

    // Instruction groups (FLEvaluatorInstructions.cpp and its neighbours).
    [[nodiscard]] uint32_t pushLiteralRange(const FLInstruction& instruction);
    [[nodiscard]] uint32_t applyBinary(uint8_t opcode);
    [[nodiscard]] uint32_t applyArithmetic(uint8_t opcode);
    [[nodiscard]] uint32_t applyComparison(uint8_t opcode);
    [[nodiscard]] uint32_t concatAsText();
    [[nodiscard]] uint32_t textOf(FLEvalValue*& slot);
    // Whether the For loop on the stack goes on (a loop pass counted).
    [[nodiscard]] uint32_t forTest(bool& goesOn);
    [[nodiscard]] uint32_t makeRangeFromStack(uint8_t flags);
    [[nodiscard]] uint32_t makeArrayFromStack(uint16_t arrayType, uint16_t count);
    // opPushField and its previous and next forms: the field's value, or
    // the list of a multi-valued or range parameter (pushFieldValueList).
    [[nodiscard]] uint32_t pushFieldValue(uint8_t opcode, const void* ref);
    // The second half of pushFieldValue: a copy of the value read from the
    // field `ref` pushed, or for none its default or the stop.
    [[nodiscard]] uint32_t pushReadFieldValue(const FLEvalValue* value, const void* ref);
    // For a null value of `field`: when the formula converts nulls to
    // defaults, the default of the field's formula value type pushed (of
    // its base type, for an element of a list, a bound of a range);
    // otherwise the stop.
    [[nodiscard]] uint32_t pushNullFieldValue(const RDFieldDefinition& field, bool element);
    // opIsNull and its previous and next forms: true for a null value, and
    // for a parameter read as a list, for an empty list.
    [[nodiscard]] uint32_t pushFieldIsNull(uint8_t opcode, const void* ref);
    // What pushFieldIsNull pushes, into `isNull`, for the field `ref`
    // whose definition is resolved already; its failures.
    [[nodiscard]] uint32_t readFieldIsNull(uint8_t opcode, const void* ref, RDFieldDefinition* definition,
                                           bool& isNull);
    // A multi-valued or range parameter (IsListValuedField), read as the
    // list of the record `opcode` reads (none counts as empty).
    [[nodiscard]] uint32_t readFieldValueList(uint8_t opcode, RDFieldDefinition& definition,
                                              const FLEvalValueList*& list);
    // Its list pushed: each value, or each range built from its bounds as
    // opMakeRange builds one, made into one array of the field's type when
    // the field takes several values; one range (or one null) otherwise. A
    // null value gives its default or the stop, as a null field does.
    [[nodiscard]] uint32_t pushFieldValueList(uint8_t opcode, RDFieldDefinition& definition);
    // The single value (none for a null one) of the field `ref`, whose
    // definition is resolved already (none when it has none), for the
    // record `opcode` reads.
    [[nodiscard]] uint32_t readDefinedField(uint8_t opcode, const void* ref, RDFieldDefinition* definition,
                                            FLEvalValue*& value);
    [[nodiscard]] uint32_t isAlertTriggered(const RDReportAlert* alert, bool& triggered);
    [[nodiscard]] uint32_t pushAlertMessage(const RDReportAlert* alert);
    [[nodiscard]] uint32_t call(uint16_t functionId, uint16_t count, uint16_t userFunctionIndex,
        const void* customFunction);
    [[nodiscard]] uint32_t callBuiltIn(uint16_t functionId, uint16_t count, uint16_t userFunctionIndex);
    // Year, Month or Day of the top value, a date or a date-time: the
    // function's result replaces it, as the call would leave it; false,
    // nothing done, for another function or value, or where the call is to
    // make the result (and fail as it fails).
    [[nodiscard]] bool takeDatePart(uint16_t functionId);
    // IIf on the three top values, as its call does it: 29331 for a
    // condition that is no boolean, the arguments kept; else the chosen
    // argument, with the call's span, replaces the three, the others freed.
    [[nodiscard]] uint32_t chooseArgument();
    // The user function manager of the report the formula runs for; none
    // without one.
    FLUserFunctionManager* userFunctionManager() const;
    [[nodiscard]] uint32_t callCustomFunction(uint16_t count, const void* ref);
    void resetLocalVariables(const FLRunnableFormula& formula);
    [[nodiscard]] uint32_t executeVariableInstruction(const FLInstruction& instruction);
    // The records the store lends for variables (FLVariableStore::lendValue),
    // each asked for once: forgotten when the evaluator writes or resets a
    // variable through the store, and at the start of every evaluation and
    // after every instruction that reaches outside the evaluator (fields,
    // calls, alerts), which could change the store behind its back, unless
    // the store vouches that nothing it lent has changed.
    FLEvalValue* lentValue(const FLFormulaVariable& variable)
    {
        for (uint8_t i = 0; i < m_lentCount; ++i) {
            if (m_lent[i].variable == &variable)
                return m_lent[i].value;
        }
        return borrowValue(variable);
    }
    // Asks the store and keeps its answer while there is room.
    FLEvalValue* borrowValue(const FLFormulaVariable& variable);
    void forgetLentValues()
    {
        m_lentCount = 0;
        ++m_lentEpoch;
    }
    // At the start of an evaluation and after an instruction that reached
    // outside the evaluator: the lent records are forgotten unless the
    // store vouches for them (FLVariableStore::getLendingEpoch).
    void recheckLentValues()
    {
        if (*m_lendingEpoch != m_storeEpoch) [[unlikely]] {
            forgetLentValues();
            // A store that vouches for nothing never matches.
            m_storeEpoch = *m_lendingEpoch ? *m_lendingEpoch : ~uint64_t{0};
        }
    }
    // The records lent for a fused instruction's variables (lentVariable),
    // by role, kept in the instruction until the evaluator forgets what it
    // was lent: a loop finds them with one test on every pass.
    FLEvalValue* const* lentRecordsOf(const FLFusedInstruction& fused)
    {
        if (fused.lentEpoch != m_lentEpoch) [[unlikely]]
            lendRecords(fused);
        return fused.lent;
    }
    void lendRecords(const FLFusedInstruction& fused)
    {
        fused.lentEpoch = m_lentEpoch;
        for (const auto role : {FLFusedInstruction::Subject, FLFusedInstruction::Operand, FLFusedInstruction::Array})
            fused.lent[role] = (fused.lentRoles & (1u << role)) ? lentVariable(fused.variableIn(role)) : nullptr;
    }
    FLEvalValue* lentOf(const FLFusedInstruction& fused, FLFusedInstruction::VariableRole role)
    {
        return lentRecordsOf(fused)[role];
    }
    [[nodiscard]] uint32_t readVariable(const void* ref, FLEvalValue*& value);
    [[nodiscard]] uint32_t pushVariable(const void* ref);
    [[nodiscard]] uint32_t writeVariable(const void* ref, const FLEvalValue& value);
    [[nodiscard]] uint32_t storeArrayElement(const void* ref);
    // opVariableElement: the element of an array variable at the subscript on top.
    [[nodiscard]] uint32_t pushArrayElement(const void* ref);
    // The operand form of a variable subscript instruction, on a copy of
    // the variable's value.
    [[nodiscard]] uint32_t applyToVariable(uint8_t opcode, const void* ref);
    [[nodiscard]] uint32_t forStep(const void* ref);
    [[nodiscard]] uint32_t redimension(const void* ref, bool preserve);
    // RedimAndPop: the array made as Redim makes it, its elements the one
    // default record, written and never pushed; a size Redim refuses is
    // left to the parts.
    [[nodiscard]] uint32_t redimensionAndPop(const FLFusedInstruction& fused, int8_t& resume);
    [[nodiscard]] uint32_t bindParameters(const FLInstruction& instruction);

    // Fused instructions (FLEvaluatorFused.inl). Each does its parts' work
    // and may set the program counter, or sets `resume` to the part the run
    // loop goes on with, every part before it done (-1: none).
    [[nodiscard]] uint32_t storeAndPop(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t storeConstantAndPop(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t constantOperand(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t variableOperand(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t compareAndJump(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t constantCompareAndJump(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // UpdateVariable in its form `Form` (FLFusedOpcode::UpdateByConstant,
    // UpdateByVariable or UpdateByElement plus the operation).
    // With a loop step, the passes of the loop it is the body of, up to the
    // loop's end or the first part left to the parts.
    template <uint8_t Form>
    [[nodiscard]] uint32_t updateVariable(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // The loop's passes after a first one that went on, the update's
    // variable not the loop's counter: only the amounts change from pass
    // to pass.
    template <uint8_t Form>
    [[nodiscard]] uint32_t repeatLoopPasses(const FLFusedInstruction& fused, const FLFusedInstruction& step,
                                            uint32_t& pc, int8_t& resume);
    // One update on the fast path, the pool's span left as it was; false,
    // nothing done, when it is left to the parts.
    template <uint8_t Form>
    [[nodiscard]] bool updateOnce(const FLFusedInstruction& fused);
    [[nodiscard]] uint32_t forNext(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // Those that read a field first: the run loop forgets the lent records
    // after them and stops on a null field, as after a field push.
    [[nodiscard]] uint32_t fieldOperand(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t fieldConstantOperand(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t fieldCompareAndJump(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // The field's test as opIsNull makes it, then the jump on it, without
    // the boolean's record; left to the parts where that would not fit.
    [[nodiscard]] uint32_t fieldIsNullAndJump(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t literalRangeOperand(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t elementOperand(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // With a loop step, the passes of the loop it is the body of, as
    // updateVariable runs them.
    [[nodiscard]] uint32_t storeElementAndPop(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t storeElementOnce(const FLFusedInstruction& fused, int8_t& resume);
    // After the statement of a fused instruction with a loop step ran: the
    // step, `again` when the loop goes on with the statement; otherwise the
    // program counter is where the run loop goes on (the loop's exit, or
    // the step left to its parts).
    [[nodiscard]] uint32_t takeLoopStep(const FLFusedInstruction& fused, uint32_t& pc, bool& again);
    [[nodiscard]] uint32_t variableConstantOperand(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t variableCompareAndJump(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t constantArrayTest(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t constantArrayTestAndJump(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    [[nodiscard]] uint32_t variableArrayTestAndJump(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // Reads its field as its push does: the run loop forgets the lent
    // records after it and stops on a null field. The value is tested
    // where it is stored, without a record of its own.
    [[nodiscard]] uint32_t fieldStoreArrayTestAndJump(const FLFusedInstruction& fused, uint32_t& pc,
                                                      int8_t& resume);
    // Reads its fields as their pushes do: the run loop forgets the lent
    // records after it and stops on a null field. Its value, when the
    // formula's only one at the end of its code, goes to the formula's
    // result slot straight (m_resultStored) where the slot has its room.
    [[nodiscard]] uint32_t amountExpression(const FLFusedInstruction& fused, int8_t& resume);
    // The condition's record becomes the literal chosen, as the pushes and
    // chooseArgument would leave that literal's.
    [[nodiscard]] uint32_t chooseLiteral(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // The literal pushed as its push makes it, and the pool's span left at
    // the end, which the run loop goes on with; or, as the formula's only
    // value, stored straight in its result slot (m_resultStored).
    [[nodiscard]] uint32_t literalResult(const FLFusedInstruction& fused, uint32_t& pc, int8_t& resume);
    // The literal stored in m_directResult as runFormula would store its
    // record, where that takes no allocation; false, nothing stored, else.
    bool storeLiteralResult(const FLFusedLiteral& literal);
    // The values that stand on the stack before part `part` of
    // `expression` (their amounts and kinds by slot), as records the parts
    // would have pushed them in.
    [[nodiscard]] uint32_t putAmountExpressionValues(const FLAmountExpression& expression, size_t part,
                                                     const double* amounts, const uint32_t* kinds);
    // The field of `step` read into `slot` when it holds a bare amount;
    // otherwise its push done as the part does it (`resume` the next part,
    // or the run stopped, or the failure's `status`), the values before it
    // put on the stack.
    [[nodiscard]] bool readExpressionField(const FLAmountExpression& expression, const FLAmountStep& step,
                                           uint8_t slot, double* amounts, uint32_t* kinds, uint32_t& status,
                                           int8_t& resume);
    // The run left at the field of `step`, whose value `read` is not a bare
    // amount: the values before it and the value read put on the stack,
    // the run to go on after the push; a status.
    [[nodiscard]] uint32_t leaveExpressionAtField(const FLAmountExpression& expression, const FLAmountStep& step,
                                                  const FLEvalValue* read, const double* amounts,
                                                  const uint32_t* kinds, int8_t& resume);
    // The variable of `step` read into `slot` when the store lends a bare
    // amount for it; false, nothing read, otherwise.
    [[nodiscard]] bool readExpressionVariable(const FLAmountStep& step, uint8_t slot, double* amounts,
                                              uint32_t* kinds);
    // The array test of part `test` and the jump after it on `value`, an
    // amount: the record of the variable that the first part would push a
    // copy of, which is not rounded in place (the copy would be); the loop
    // limit of a loop jump checked already. When the test fails, the
    // instruction's later cases in turn, up to the one that holds (the run
    // going on after its jump) or past the last (at its target); when the
    // pushes of one of them would not fit, the run loop runs each by itself.
    [[nodiscard]] uint32_t testSelectCases(const FLFusedInstruction& fused, uint8_t test, const FLEvalValue& value,
                                           uint32_t& pc);
    // Parts 1 and 2 (a constant, an operator) on the value the first part
    // pushed; when they are left to the parts, they go on from the constant.
    [[nodiscard]] uint32_t operateWithConstant(const FLFusedInstruction& fused, int8_t& resume);
    // Parts 1 to 3 (a constant, a comparison, a jump) on `value`, which the
    // first part would push and the comparison pop: false, nothing done,
    // when the parts must run them; else `status` is the jump's.
    [[nodiscard]] bool compareWithConstantAndJump(const FLFusedInstruction& fused, const FLEvalValue& value,
                                                  uint32_t& pc, uint32_t& status);
    // The element of the array variable whose record is `lent`'s Array
    // that the variable of `lent`'s `subscript` names, where the store lends
    // both; none otherwise and for a subscript outside the array.
    static const FLEvalValue* lentElement(FLEvalValue* const* lent, FLFusedInstruction::VariableRole subscript);
    // A copy of a plain value into a record of the evaluator's, with the
    // span of the push that would have made it.
    static void copyPlainOperand(const FLEvalValue& value, const FLInstruction& push, FLEvalValue& copy);
    // Reads the field of the first part: true with an amount in `value`
    // when the instruction may go on with it, after checking that `room`
    // more values would fit and `held` stand in the frame; otherwise the
    // field push done as its part does it, `resume` set to the next part
    // (or the run stopped, or the failure's status).
    [[nodiscard]] bool readFusedField(const FLFusedInstruction& fused, int16_t room, int16_t held,
                                      const FLEvalValue*& value, uint32_t& status, int8_t& resume);
    // The operator part `part` on the top value and `right`; resumes at
    // the first part when they are not amounts.
    [[nodiscard]] uint32_t applyFusedOperator(const FLFusedInstruction& fused, uint8_t part, FLEvalValue& right,
                                              int8_t& resume);
    // The comparison part `part` and the jump after it, on the value below
    // `right` (`right` the top value when `pops` is 2, a constant when 1).
    [[nodiscard]] uint32_t compareThenJump(const FLFusedInstruction& fused, uint8_t part, FLEvalValue& right,
                                           uint16_t pops, uint32_t& pc, int8_t& resume);
    // The conditional jump part `jump` on the condition its test gave (the
    // test's value popped already): a loop jump counts its pass, and a false
    // condition jumps to the fused instruction's target.
    [[nodiscard]] uint32_t takeFusedJump(const FLFusedInstruction& fused, const FLInstruction& jump, bool condition,
                                         uint32_t& pc);
    // The record a fused instruction's variable is read or written in; none
    // when the store lends none.
    FLEvalValue* lentVariable(const void* ref)
    {
        return ref && m_variables ? lentValue(*static_cast<const FLFormulaVariable*>(ref)) : nullptr;
    }
    // The constant operand, as its push would have made it.
    void loadConstant(const FLFusedInstruction& fused, const FLInstruction& push);
    void setSpanOf(const FLInstruction& instruction) { m_pool.setCurrentSpan(instruction.start, instruction.end); }
    // Whether `count` more values would fit on the stack, and whether
    // `count` values stand in the current frame: a fused instruction whose
    // parts would fail either way leaves them to fail as they do.
    bool hasRoomFor(int16_t count) const { return m_top + count < StackCapacity; }
    bool holdsValues(int16_t count) const { return m_top - m_frameBase + 1 >= count; }

    FLFormulaInterface* m_context;
    FLFormulaCatalog* m_catalog;
    FLVariableStore* m_variables;
    FLEvalValuePool m_pool;
    std::unique_ptr<FLEvalValue*[]> m_stack;
    int16_t m_top = -1;
    int16_t m_frameBase = 0;
    bool m_caseSensitive = false;
    FLRunnableFormula* m_formula = nullptr;
    uint32_t m_errorId = 0;
    bool m_raising = false;
    uint32_t m_loopPasses = 0;
    // Where the run loop stops counting passes: the formula's limit, or
    // the next pass to ask a cancel check at (at the start of an
    // evaluation, whether one is installed or not).
    uint32_t m_loopLimit = DefaultLoopLimit;
    uint32_t m_formulaLoopLimit = DefaultLoopLimit;
    // Jumps back to an earlier instruction. Code from the encoder counts a
    // loop pass before every such jump; code that jumps back more often than
    // it counts passes would run for ever, and stops with the loop error.
    uint32_t m_backwardJumps = 0;
    uint16_t m_argumentCount = 0;
    uint16_t m_expectedResults = 1;
    bool m_evaluating = false;
    uint16_t m_nesting = 0;
    // The result slot of the formula runFormula runs, which a literal that
    // is the formula's only value fills itself, and whether it has; none
    // while runCode runs (its caller takes the values) or a custom
    // function's code does.
    FLFormulaResult* m_directResult = nullptr;
    bool m_resultStored = false;
    // Set by an instruction that read a null field: the formula stops.
    uint16_t m_stop = 0;
    const FLFormattingContext* m_formatting = nullptr;
    // Kind 0: every reader refuses it.
    FLEvalValue m_missingArgument;
    // Where opForStep adds the step to a counter it reads in place.
    FLEvalValue m_stepSum;
    // The elements of the array RedimAndPop writes, room for the largest:
    // made on its first use.
    std::unique_ptr<FLEvalValue*[]> m_filledElements;
    // A fused instruction's operands that its parts would have pushed.
    FLEvalValue m_fusedOperand;
    FLEvalValue m_fusedField;
    // A literal range a fused instruction tests against, in records of its
    // own that the comparison may normalise.
    FLEvalValue m_fusedRange;
    FLEvalValue m_fusedRangeBounds[2];
    FLRandomNumberGenerator m_random;
    FLDecodedCodeCache m_decodedCode;
    bool m_choosingInPlace = true;
    // The family functions by id (GetBuiltInFunctionTable), kept so that a
    // call finds its function without a call.
    std::span<const FLBuiltInFunction> m_builtInFunctions;
    // Records lent by the variable store in this evaluation (lentValue).
    struct LentVariable {
        const FLFormulaVariable* variable;
        // None: the store did not lend one.
        FLEvalValue* value;
    };
    static constexpr uint8_t LentCapacity = 8;
    LentVariable m_lent[LentCapacity] = {};
    uint8_t m_lentCount = 0;
    // Counts the times the lent records were forgotten; 64 bits, so that
    // no fused instruction ever takes an old epoch for the current one.
    uint64_t m_lentEpoch = 1;
    // The store's lending epoch (a 0 without a store), read where it is
    // kept, and its value when the lent records were last checked.
    const uint64_t* m_lendingEpoch;
    uint64_t m_storeEpoch = ~uint64_t{0};
};
