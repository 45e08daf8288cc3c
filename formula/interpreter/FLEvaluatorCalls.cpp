#include "formula/interpreter/FLEvaluator.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLBuiltInFunctionDispatch.h"
#include "formula/functions/datetime/DateTimeBuiltIns.h"
#include "formula/operators/FLConcatenation.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint16_t CustomFunctionId = 345;
constexpr uint16_t UserLibraryFunctionId = 344;
// The text conversion function that opConcatAsText applies to each side.
constexpr uint16_t ToTextId = 161;

// The id a failed function recorded. A function that fails without
// recording one (a few format functions do) still stops the formula.
uint32_t failedCallStatus()
{
    const uint32_t id = GetCurrentError().getCode();
    return id != Status::Ok ? id : FormulaError::BadFormulaCode;
}

} // namespace

uint32_t FLEvaluator::call(uint16_t functionId, uint16_t count, uint16_t userFunctionIndex, const void* customFunction)
{
    if (const uint32_t status = requireValues(count))
        return status;
    if (functionId == CustomFunctionId)
        return callCustomFunction(count, customFunction);
    if (count == 1 && takeDatePart(functionId))
        return Status::Ok;
    return callBuiltIn(functionId, count, userFunctionIndex);
}

bool FLEvaluator::takeDatePart(uint16_t functionId)
{
    FLEvalValue*& argument = m_stack[m_top];
    double amount = 0;
    if ((argument->kind != FLEvalKind::Date && argument->kind != FLEvalKind::DateTime) ||
        !DateTimeBuiltIns::DatePartAmount(functionId, argument->date, amount))
        return false;
    // Made before the argument is freed, with the call's span, as the
    // function's own result is.
    FLEvalValue* made = nullptr;
    if (m_pool.allocValue(FLEvalKind::Number, 0, made) != Status::Ok)
        return false;
    made->amount = amount;
    made->start = m_pool.getSpanStart();
    made->end = m_pool.getSpanEnd();
    m_pool.freeValue(argument);
    argument = made;
    return true;
}

uint32_t FLEvaluator::chooseArgument()
{
    FLEvalValue* condition = m_stack[m_top - 2];
    if (condition->kind != FLEvalKind::Boolean)
        return m_pool.raise(FormulaError::BadFormulaCode);
    FLEvalValue* chosen = m_stack[m_top - 1];
    FLEvalValue* other = m_stack[m_top];
    if (!condition->boolean)
        std::swap(chosen, other);
    chosen->start = m_pool.getSpanStart();
    chosen->end = m_pool.getSpanEnd();
    // Freed from the top down, as after the call.
    m_pool.freeValue(other);
    m_pool.freeValue(condition);
    m_stack[m_top--] = nullptr;
    m_stack[m_top--] = nullptr;
    m_stack[m_top] = chosen;
    return Status::Ok;
}

FLUserFunctionManager* FLEvaluator::userFunctionManager() const
{
    return m_context ? m_context->getUserFunctionManager() : nullptr;
}

uint32_t FLEvaluator::callBuiltIn(uint16_t functionId, uint16_t count, uint16_t userFunctionIndex)
{
    const int16_t first = static_cast<int16_t>(m_top - count + 1);
    FLEvalValue** arguments = m_stack.get() + first;
    FLFunctionCall functionCall(m_pool, m_context, functionId, arguments, count, m_pool.getSpanStart(),
                                m_pool.getSpanEnd());
    functionCall.setFormattingContext(m_formatting);
    // The arguments are freed after a call that succeeds: a function that
    // yields one of them (IIf) hands it on instead of copying it.
    functionCall.letArgumentsBeTaken(arguments);
    // Left in place after the call: nothing reads a slot above the top,
    // and a push overwrites it.
    std::fill_n(m_stack.get() + m_top + 1, ArgumentPadding, &m_missingArgument);
    uint16_t done = 0;
    // A family function, the commonest call, needs nothing of the
    // environment but the stop.
    const FLBuiltInFunction function =
        functionId < m_builtInFunctions.size() ? m_builtInFunctions[functionId] : nullptr;
    if (function) {
        done = function(functionCall);
        if (done && functionCall.stopsFormula())
            m_stop = 1;
    } else {
        // Only a library function needs the report's manager, which takes
        // a call through the interface to find.
        FLCallEnvironment environment{&m_random, &m_stop,
                                      functionId == UserLibraryFunctionId ? userFunctionManager() : nullptr,
                                      userFunctionIndex};
        done = CallBuiltInFunction(functionCall, environment);
    }
    if (!done)
        return failedCallStatus();
    if (m_stop)
        return Status::Ok;
    FLEvalValue* result = functionCall.takeResult();
    if (!result)
        return m_pool.raise(FormulaError::BadFormulaCode);
    // The slot of an argument the function took is empty already.
    while (m_top >= first) {
        if (FLEvalValue* argument = popValue())
            m_pool.freeValue(argument);
    }
    return pushValue(result);
}

uint32_t FLEvaluator::callCustomFunction(uint16_t count, const void* ref)
{
    const auto* definition = static_cast<const RDFieldDefinitionInterface*>(ref);
    FLRunnableFormula* function = definition && m_catalog ? m_catalog->findFormula(definition) : nullptr;
    if (!function || !function->hasCode())
        return m_pool.raise(FormulaError::BadFormulaCode);
    if (m_nesting >= MaxNesting)
        return m_pool.raise(FormulaError::TooComplex);
    FLRunnableFormula* caller = m_formula;
    const uint32_t callStart = m_pool.getSpanStart();
    const uint32_t callEnd = m_pool.getSpanEnd();
    const uint16_t savedArguments = m_argumentCount;
    const uint16_t savedExpected = m_expectedResults;
    const int16_t savedFrameBase = m_frameBase;
    m_argumentCount = count;
    m_expectedResults = 1;
    m_frameBase = static_cast<int16_t>(m_top - count + 1);
    m_formula = function;
    m_pool.setCurrentFormula(definition);
    resetLocalVariables(*function);
    ++m_nesting;
    // The function's value goes to its caller, never to the formula's slot.
    FLFormulaResult* const directResult = std::exchange(m_directResult, nullptr);
    uint32_t status = runInstructions(function->getCode(), function->getCodeSerial());
    m_directResult = directResult;
    --m_nesting;
    if (status == Status::Ok && (m_stop || m_top != m_frameBase))
        status = m_pool.raise(FormulaError::BadFormulaCode);
    m_stop = 0;
    const int16_t frameBase = m_frameBase;
    m_formula = caller;
    m_pool.setCurrentFormula(caller ? caller->getDefinition() : nullptr);
    m_pool.setCurrentSpan(callStart, callEnd);
    m_argumentCount = savedArguments;
    m_expectedResults = savedExpected;
    m_frameBase = savedFrameBase;
    if (status != Status::Ok) {
        while (m_top >= frameBase)
            popValues(1);
        m_errorId = Status::Ok;
        return SetFormulaError(FormulaError::CustomFunctionCallFailed, caller ? caller->getDefinition() : nullptr,
                               callStart, callEnd, status, {MessageArgument(definition->getName().GetString())});
    }
    m_stack[m_top]->start = callStart;
    m_stack[m_top]->end = callEnd;
    return Status::Ok;
}

uint32_t FLEvaluator::textOf(FLEvalValue*& slot)
{
    if (slot->kind == FLEvalKind::String)
        return Status::Ok;
    FLEvalValue* arguments[1 + ArgumentPadding];
    arguments[0] = slot;
    for (int16_t i = 1; i <= ArgumentPadding; ++i)
        arguments[i] = &m_missingArgument;
    FLFunctionCall conversion(m_pool, m_context, ToTextId, arguments, 1, m_pool.getSpanStart(), m_pool.getSpanEnd());
    conversion.setFormattingContext(m_formatting);
    FLCallEnvironment environment{&m_random, &m_stop};
    if (!CallBuiltInFunction(conversion, environment))
        return failedCallStatus();
    FLEvalValue* text = conversion.takeResult();
    if (!text || text->kind != FLEvalKind::String) {
        m_pool.freeValue(text);
        return m_pool.raise(FormulaError::BadFormulaCode);
    }
    m_pool.freeValue(slot);
    slot = text;
    return Status::Ok;
}

uint32_t FLEvaluator::concatAsText()
{
    if (const uint32_t status = requireValues(2))
        return status;
    if (const uint32_t status = textOf(m_stack[m_top - 1]))
        return status;
    if (const uint32_t status = textOf(m_stack[m_top]))
        return status;
    const uint32_t status = ConcatStrings(m_pool, *m_stack[m_top - 1], *m_stack[m_top]);
    if (status == Status::Ok)
        popValues(1);
    return status;
}
