/*
 * Starts, nests and finishes formula evaluations on one value stack, and examines code for shapes
 * that callers can compute without a run. evaluateFormula goes to runFormula, which resets the
 * per-run state, runs the code, moves the top value into the formula's result slot and empties the
 * stack. An evaluation started inside another goes through evaluateNested, which sets the outer
 * stack and run state aside and puts them back. runCode shares the start but leaves its values on
 * the stack. Failures that pass through fail get the field, variable and stack values of the
 * moment attached to the error, so fail must come before the stack is emptied.
 */
#include "formula/interpreter/FLEvaluator.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLBuiltInFunctionDispatch.h"
#include "formula/interpreter/FLAmountExpression.h"
#include "formula/interpreter/FLFusedInstruction.h"
#include "formula/interpreter/FormulaCancelCheck.h"
#include "formula/types/FLValueType.h"
#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

// The lending epoch of an evaluator without a variable store.
constexpr uint64_t NoLendingEpoch = 0;

// The first instruction of a formula's decoded code, kept alive by
// `found`; none for code not decoded yet or naming variables, whose
// shape a run alone can tell.
const FLInstruction* FirstInstructionOf(FLDecodedCodeCache& cache, const FLRunnableFormula& formula,
    FLDecodedCodeCache::Hold& found)
{
    bool namesVariables = false;
    if (!cache.findBySerial(formula.getCodeSerial(), found, namesVariables) || namesVariables)
        return nullptr;
    const FLDecodedCode& decoded = *found.get();
    return decoded.getLength() > 0 ? decoded.getRunIndex()[0] : nullptr;
}

} // namespace

// What an evaluation that starts inside another one sets aside.
struct FLEvaluator::SavedEvaluation {
    // The outer evaluation's records themselves, not copies: while they are here the slots of
    // m_stack are null, so the inner run cannot free them.
    std::vector<FLEvalValue*> stack;
    int16_t frameBase = 0;
    uint32_t loopPasses = 0;
    uint32_t loopLimit = 0;
    uint32_t formulaLoopLimit = 0;
    uint32_t backwardJumps = 0;
    FLRunnableFormula* formula = nullptr;
    uint32_t spanStart = 0;
    uint32_t spanEnd = 0;
    bool caseSensitive = false;
    uint16_t expectedResults = 0;
    uint16_t argumentCount = 0;
    // beginEvaluation zeroes m_errorId, so without this copy an outer evaluation would lose the
    // mark that its failure has been recorded.
    uint32_t errorId = 0;
    const FLFormattingContext* formatting = nullptr;
};

// Without a store m_lendingEpoch points at the constant 0 rather than at nothing, because
// recheckLentValues dereferences it untested. A 0 never matches the remembered epoch, so lent
// records are then forgotten at every check.
FLEvaluator::FLEvaluator(FLFormulaInterface* context, FLFormulaCatalog* catalog, FLVariableStore* variables)
    : m_context(context), m_catalog(catalog), m_variables(variables),
      m_builtInFunctions(GetBuiltInFunctionTable()),
      m_lendingEpoch(variables ? &variables->getLendingEpoch() : &NoLendingEpoch)
{
}

FLEvaluator::~FLEvaluator()
{
    // The records go back while the pool and the stack array, both members, still exist.
    clearStack();
}

bool FLEvaluator::initialize()
{
    // The parentheses zero every slot, the padding ones included, and popValue keeps slots above
    // the top null. A failed allocation leaves m_stack empty, so a later call tries again.
    if (!m_stack)
        m_stack.reset(new (std::nothrow) FLEvalValue*[StackCapacity + ArgumentPadding]());
    return m_stack != nullptr;
}

FLEvalValue* FLEvaluator::valueAt(uint16_t depth) const
{
    // Both operands are promoted to int, so an empty stack (m_top -1) gives none even for depth 0.
    // With m_top 2, depth 2 gives the bottom slot and depth 3 none.
    return depth <= m_top ? m_stack[m_top - depth] : nullptr;
}

uint32_t FLEvaluator::refusePush(FLEvalValue* value)
{
    // A null value is reported as bad code even when the stack is full as well; only a real record
    // reaches freeValue.
    if (!value)
        return m_pool.raise(FormulaError::BadFormulaCode);
    m_pool.freeValue(value);
    return m_pool.raise(FormulaError::TooComplex);
}

uint32_t FLEvaluator::pushBoolean(bool value)
{
    FLEvalValue* made = nullptr;
    if (const uint32_t status = pushNew(FLEvalKind::Boolean, made))
        return status;
    // pushNew has put the record on the stack already, so the stack owns it and only its content
    // is set here.
    made->boolean = value ? 1 : 0;
    return Status::Ok;
}

uint32_t FLEvaluator::popBoolean(bool& value)
{
    if (const uint32_t status = requireValues(1))
        return status;
    // The value is popped only once it has been read. One that does not read as a boolean stays on
    // the stack, where attachValuesInPlay can still list it.
    const uint32_t status = m_pool.readBoolean(*m_stack[m_top], value);
    if (status == Status::Ok)
        popValues(1);
    return status;
}

// Out of line, so that starting an evaluation on the empty stack saves
// no registers for its loop.
[[gnu::noinline]] void FLEvaluator::clearStack()
{
    // Counts from the bottom of the stack, not from the frame base, so values of every frame are
    // freed: m_top 4 frees five, m_top -1 none.
    if (m_stack)
        popValues(static_cast<uint16_t>(m_top + 1));
    m_top = -1;
    m_frameBase = 0;
}

// Inline in the runs, which start an evaluation for every formula of every
// record.
[[gnu::always_inline]] inline void FLEvaluator::beginEvaluation(FLRunnableFormula& formula, bool caseSensitive,
                                                                uint16_t expectedResults)
{
    // An evaluation leaves the stack empty; only runCode leaves values.
    if (m_top >= 0) [[unlikely]]
        clearStack();
    m_frameBase = 0;
    m_formula = &formula;
    m_caseSensitive = caseSensitive;
    m_expectedResults = expectedResults;
    m_argumentCount = 0;
    m_loopPasses = 0;
    // Stops first where an installed cancel check would be asked, so that
    // the check is looked up only by a formula that loops that far
    // (passLimitReached), not by every evaluation.
    m_formulaLoopLimit = DefaultLoopLimit;
    // The limit is the last pass allowed without a stop, hence the minus one: were PollPasses
    // 1000, the limit would be 999 and the 1000th pass would be the first to go past it.
    m_loopLimit = std::min(DefaultLoopLimit, FormulaCancelCheck::PollPasses - 1);
    m_backwardJumps = 0;
    m_errorId = 0;
    m_stop = 0;
    // Records lent during an earlier evaluation stay in use only if the store's epoch has not
    // moved since the last check.
    recheckLentValues();
    m_pool.setCurrentSpan(0, 0);
    m_pool.setCurrentFormula(formula.getDefinition());
}

uint32_t FLEvaluator::fail(uint32_t id)
{
    // Only the first failure of an evaluation collects values; the same id handed on through
    // further calls of fail passes unchanged. The values are attached first, while the operands
    // are still on the stack.
    if (id != Status::Ok && m_errorId == Status::Ok) {
        attachValuesInPlay(id);
        m_errorId = id;
    }
    return id;
}

uint32_t FLEvaluator::runCode(FLRunnableFormula& formula, std::span<const uint8_t> code, bool caseSensitive,
                              uint16_t expectedResults)
{
    // The error is set directly from the formula's definition because beginEvaluation has not yet
    // told the pool which formula is current.
    if (!initialize())
        return SetFormulaError(Status::MemoryFull, formula.getDefinition(), 0, 0);
    beginEvaluation(formula, caseSensitive, expectedResults);
    m_evaluating = true;
    // With no direct slot, a literal that is the only value goes on the stack, where the caller of
    // runCode looks for it, instead of into a formula's result.
    FLFormulaResult* const outerResult = std::exchange(m_directResult, nullptr);
    const uint32_t status = runInstructions(code);
    m_directResult = outerResult;
    m_evaluating = false;
    return status;
}

uint32_t FLEvaluator::evaluateFormula(FLRunnableFormula& formula, bool caseSensitive)
{
    // The commonest evaluation, outside any other with its stack made,
    // goes straight to its run and saves no registers on the way.
    if (m_stack && !m_evaluating && m_nesting < MaxNesting) [[likely]]
        return runFormula(formula, caseSensitive);
    return startUncommonEvaluation(formula, caseSensitive);
}

[[gnu::noinline]] uint32_t FLEvaluator::startUncommonEvaluation(FLRunnableFormula& formula, bool caseSensitive)
{
    if (!initialize())
        return SetFormulaError(Status::MemoryFull, formula.getDefinition(), 0, 0);
    // Tested before evaluateNested sets anything aside: with 64 evaluations running, the 65th is
    // refused and the outer one is untouched. m_formula is still the outer formula, so its values
    // are the ones attached.
    if (m_nesting >= MaxNesting)
        return fail(m_pool.raise(FormulaError::TooComplex));
    if (m_evaluating)
        return evaluateNested(formula, caseSensitive);
    return runFormula(formula, caseSensitive);
}

[[gnu::always_inline]] inline uint32_t FLEvaluator::runFormulaCode(FLRunnableFormula& formula)
{
    // A serial found in the cache saves fetching the code: the run gets an empty span and works
    // from the held decoded form. Local variables are reset only if the code names some. On a miss
    // they are reset regardless, since nothing is known about the code yet.
    const uint64_t serial = formula.getCodeSerial();
    FLDecodedCodeCache::Hold found;
    bool namesVariables = false;
    if (m_decodedCode.findBySerial(serial, found, namesVariables)) {
        if (namesVariables)
            resetLocalVariables(formula);
        return runInstructions({}, serial, &found);
    }
    resetLocalVariables(formula);
    // Success with an empty stack, which runFormula turns into a cleared result slot.
    if (!formula.hasCode())
        return Status::Ok;
    // Noted before the run so that later lookups by this serial know whether a reset is needed.
    // Serial 0 stands for no serial and cannot serve as a key.
    if (serial != 0)
        m_decodedCode.noteVariables(serial, !formula.getReferencedVariables().empty());
    return runInstructions(formula.getCode(), serial);
}

uint32_t FLEvaluator::runFormula(FLRunnableFormula& formula, bool caseSensitive)
{
    beginEvaluation(formula, caseSensitive, 1);
    m_evaluating = true;
    ++m_nesting;
    FLFormulaResult& result = formula.getResult();
    // A nested evaluation's slot is its own: evaluateNested gives the
    // outer one back.
    m_directResult = &result;
    uint32_t status = runFormulaCode(formula);
    m_directResult = nullptr;
    --m_nesting;
    // A failure, a stop on a null field and code that left no value all end with a cleared slot.
    // The exception is a value the run stored in the slot itself: the stack is empty then too, and
    // m_resultStored alone tells the cases apart. The flag is lowered here for the next run.
    if (status != Status::Ok || m_stop || m_top < 0) {
        // A literal that was the only value may have stored itself.
        if (!m_resultStored)
            result.clear();
        m_resultStored = false;
    } else if (StoreAmountInPlace(*m_stack[m_top], result)) {
        // An amount needs no capacity, which takes a call to read.
    } else if (StoreBooleanInPlace(*m_stack[m_top], result)) {
        // Nor does a condition's boolean.
    } else if (const uint32_t stored =
                   StoreFormulaResultInPlace(*m_stack[m_top], formula.getStringCapacity(), result)) {
        // The value is still on the stack when fail runs, so it can be attached to the error; it
        // is freed only below.
        result.clear();
        status = fail(m_pool.raise(stored));
    }
    // Most often the result alone is left: freed here, without a call.
    popValues(static_cast<uint16_t>(m_top + 1));
    m_frameBase = 0;
    // m_stop is not part of SavedEvaluation. Left set, a nested formula that stopped on a null
    // field would stop the outer one as well.
    m_stop = 0;
    m_evaluating = false;
    return status;
}

bool FLEvaluator::givesOneLiteral(const FLRunnableFormula& formula)
{
    FLDecodedCodeCache::Hold found;
    const FLInstruction* first = FirstInstructionOf(m_decodedCode, formula, found);
    return first && first->opcode == FLFusedOpcode::LiteralResult;
}

bool FLEvaluator::copyAmountSteps(const FLRunnableFormula& formula, std::vector<FLAmountStep>& steps)
{
    steps.clear();
    FLDecodedCodeCache::Hold found;
    const FLInstruction* first = FirstInstructionOf(m_decodedCode, formula, found);
    if (!first || first->opcode != FLFusedOpcode::AmountExpression)
        return false;
    const FLAmountExpression* expression = static_cast<const FLFusedInstruction&>(*first).expression.get();
    // `end` is required because an expression followed by more code would not give the formula's
    // result by itself.
    if (!expression || !expression->end || expression->steps.empty())
        return false;
    // These tests rest on the order of the action values: whatever is numbered from AddVariable
    // up, Done excepted, counts as a variable step, and AddField to MultiplyField as field steps.
    // A new action must be placed with that in mind. One variable, or one field that is not read
    // from the current record or has no definition, rejects the whole expression.
    for (const FLAmountStep& step : expression->steps) {
        const bool variable = step.action == FLAmountStep::PushVariable ||
                              (step.action >= FLAmountStep::AddVariable && step.action != FLAmountStep::Done);
        const bool field = step.action == FLAmountStep::PushField ||
                           (step.action >= FLAmountStep::AddField && step.action <= FLAmountStep::MultiplyField);
        if (variable || (field && (!step.readsCurrentRecord || !step.definition)))
            return false;
    }
    try {
        steps = expression->steps;
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as a shape that does not fit, so the caller needs no
        // error path.
        steps.clear();
        return false;
    }
    return true;
}

namespace {

// The field a plain push of the current record's field names, read as one
// value; none for another instruction.
RDFieldDefinition* singleFieldPushed(const FLInstruction& instruction)
{
    if (instruction.opcode != opPushField || instruction.operands.empty())
        return nullptr;
    // The operand carries the field reference as an integer. List-valued parameters are turned
    // away because their push makes an array or a range, not one value to compare.
    RDFieldDefinition* field
        = FieldDefinitionOf(reinterpret_cast<const void*>(static_cast<uintptr_t>(instruction.operands[0].integer)));
    return field && !(field->isParameterField() && IsListValuedField(*field)) ? field : nullptr;
}

} // namespace

bool FLEvaluator::findDatePartComparison(const FLRunnableFormula& formula, FLDatePartComparison& shape)
{
    shape = FLDatePartComparison();
    if (!formula.hasCode())
        return false;
    // Decodes the code afresh instead of asking the cache, so it works for a formula that has
    // never run and needs no evaluator.
    FLInstructionDecoder decoder(formula.getCode());
    FLInstruction parts[5];
    // Code with fewer than five instructions, or with one that does not decode, is rejected here,
    // so the tests below can index all the parts.
    for (FLInstruction& part : parts) {
        if (decoder.atEnd() || decoder.decode(part) != Status::Ok)
            return false;
    }
    const FLInstruction& call = parts[1];
    // DatePartAmount is called on day 0 only to learn whether it knows the function; the amount is
    // discarded. The range test comes before the cast, since an id of 65537 would otherwise be cut
    // to 1 and pass for another function.
    double probe = 0;
    RDFieldDefinition* dateField = singleFieldPushed(parts[0]);
    RDFieldDefinition* operandField = singleFieldPushed(parts[2]);
    if (!dateField || !operandField || call.opcode != opCall || call.operands.size() < 2
        || call.operands[1].integer != 1 || call.operands[0].integer > UINT16_MAX
        || !DateTimeBuiltIns::DatePartAmount(static_cast<uint16_t>(call.operands[0].integer), 0, probe)
        || parts[4].opcode != opEnd || !IsFusedComparison(parts[3].opcode))
        return false;
    shape.functionId = static_cast<uint16_t>(call.operands[0].integer);
    shape.comparison = parts[3].opcode;
    shape.dateField = dateField;
    shape.operandField = operandField;
    return true;
}

uint32_t FLEvaluator::evaluateNested(FLRunnableFormula& formula, bool caseSensitive)
{
    SavedEvaluation saved;
    try {
        // Copied before any slot is cleared, so that a failed allocation leaves the outer
        // evaluation whole and able to report the error.
        saved.stack.assign(m_stack.get(), m_stack.get() + (m_top + 1));
    } catch (const std::bad_alloc&) {
        return fail(m_pool.raise(Status::MemoryFull));
    }
    for (int16_t i = 0; i <= m_top; ++i)
        m_stack[i] = nullptr;
    saved.frameBase = m_frameBase;
    saved.loopPasses = m_loopPasses;
    saved.loopLimit = m_loopLimit;
    saved.formulaLoopLimit = m_formulaLoopLimit;
    saved.backwardJumps = m_backwardJumps;
    saved.formula = m_formula;
    saved.spanStart = m_pool.getSpanStart();
    saved.spanEnd = m_pool.getSpanEnd();
    saved.caseSensitive = m_caseSensitive;
    saved.expectedResults = m_expectedResults;
    saved.argumentCount = m_argumentCount;
    saved.errorId = m_errorId;
    saved.formatting = m_formatting;
    // With the top at -1 beginEvaluation finds an empty stack and frees nothing.
    m_top = -1;
    // runFormula sets the slot pointer to its own formula's result and then to null, so the outer
    // one is kept here.
    FLFormulaResult* const outerResult = m_directResult;
    const uint32_t status = runFormula(formula, caseSensitive);
    m_directResult = outerResult;
    // The outer evaluation goes on.
    m_evaluating = true;
    // runFormula has emptied the stack, so only null slots are overwritten and no record is lost.
    for (size_t i = 0; i < saved.stack.size(); ++i)
        m_stack[i] = saved.stack[i];
    m_top = static_cast<int16_t>(saved.stack.size()) - 1;
    m_frameBase = saved.frameBase;
    m_loopPasses = saved.loopPasses;
    m_loopLimit = saved.loopLimit;
    m_formulaLoopLimit = saved.formulaLoopLimit;
    m_backwardJumps = saved.backwardJumps;
    m_formula = saved.formula;
    // The pool goes back to the outer formula and position, so that what the outer run raises next
    // is not placed in the nested one.
    m_pool.setCurrentSpan(saved.spanStart, saved.spanEnd);
    m_pool.setCurrentFormula(saved.formula ? saved.formula->getDefinition() : nullptr);
    m_caseSensitive = saved.caseSensitive;
    m_expectedResults = saved.expectedResults;
    m_argumentCount = saved.argumentCount;
    m_errorId = saved.errorId;
    m_formatting = saved.formatting;
    // The nested run shares the lent records and may have written or reset variables. Forgetting
    // also moves m_lentEpoch on, which makes fused instructions ask for their records again.
    forgetLentValues();
    return status;
}

uint32_t FLEvaluator::evaluateCondition(FLRunnableFormula& formula, bool caseSensitive, bool& result)
{
    // Stays true on a failure and for a result that readBoolean refuses; only a null result or a
    // false boolean turns it false.
    result = true;
    if (!formula.hasCode())
        return Status::Ok;
    const uint32_t status = evaluateFormula(formula, caseSensitive);
    if (status != Status::Ok)
        return status;
    const FLFormulaResult& slot = formula.getResult();
    bool value = true;
    if (!slot.hasValue())
        result = false;
    else if (slot.readBoolean(value))
        result = value;
    return Status::Ok;
}

void FLEvaluator::attachValuesInPlay(uint32_t id)
{
    // Reading fields and variables below can fail and lead back here; m_raising ends that
    // recursion at once.
    if (m_raising || !m_formula)
        return;
    // The record is held, and made current again after each read: a field
    // or variable read that reports its own failure replaces the current
    // error, which would free the record and lose the formula's failure.
    const CSErrorInfoRef held = GetCurrentError();
    FLFormulaErrorInfo* record = FindCurrentFormulaError(id);
    const RDFieldDefinitionInterface* definition = m_formula->getDefinition();
    if (!record || !definition)
        return;
    m_raising = true;
    FLFormulaValueList& values = record->getValues();
    std::vector<CString> names;
    // Without memory an entry is dropped and the rest still tried: the original failure matters
    // more than a complete list.
    const auto add = [&](const CString& name, const CString& text, uint32_t kind) {
        try {
            names.push_back(name);
            (void)values.append(std::make_unique<FLFormulaValue>(name, text, kind));
        } catch (const std::bad_alloc&) {
        }
    };
    for (int32_t i = 0; i < definition->getNReferencedFields(); ++i) {
        RDFieldDefinitionInterface* field = definition->getReferencedField(i);
        if (!field)
            continue;
        FLEvalValue* value = nullptr;
        CString text;
        if (m_context && m_context->getFieldValue(field->asFieldDefinition(), value) == Status::Ok && value)
            text = valueToLiteral(value);
        (void)SetCurrentError(held);
        // A field that could not be read is still listed, with empty text, whereas an unreadable
        // variable is left out.
        add(field->getFormulaName(), text, FLFormulaValue::FieldValue);
    }
    for (const FLFormulaVariable* variable : m_formula->getReferencedVariables()) {
        FLEvalValue* value = nullptr;
        const bool read = variable && m_variables && m_variables->readVariable(*variable, m_pool, value) == Status::Ok;
        (void)SetCurrentError(held);
        if (!read)
            continue;
        add(variable->getName(), valueToLiteral(value), FLFormulaValue::VariableValue);
        // The variable's value was made from this pool and is freed here; the field's value above
        // is not.
        m_pool.freeValue(value);
    }
    const CString& source = definition->getFormulaText();
    // Covers the current frame only. Each value is named by the formula text its span covers:
    // start 4 and end 9 take the five characters from position 4. Empty spans and spans past the
    // end of the text are skipped before Mid is called.
    for (int16_t i = m_frameBase; i <= m_top; ++i) {
        const FLEvalValue* value = m_stack[i];
        if (!value || value->end <= value->start || value->end > static_cast<uint32_t>(source.GetLength()))
            continue;
        const CString name = source.Mid(static_cast<int>(value->start), static_cast<int>(value->end - value->start));
        const CString text = valueToLiteral(value);
        bool listed = false;
        // Keeps a stack value from repeating a field or variable listed above under the same text,
        // or an earlier stack value.
        for (const CString& known : names)
            listed = listed || known == name;
        if (!name.IsEmpty() && !text.IsEmpty() && !listed)
            add(name, text, FLFormulaValue::FormulaTextValue);
    }
    m_raising = false;
}
