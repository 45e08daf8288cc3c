/*
 * Gives a built-in function its view of one call: typed reading of arguments, setting of the
 * result and raising of errors. Reads go through the value pool, which also allocates, copies and
 * frees the results. The returning methods meet in returnValue, which keeps a single result and
 * stamps it with the call's place in the text. Success is 1 and failure 0, so a function can end
 * by returning what these methods return.
 */
#include "formula/functions/FLFunctionCall.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// "%1s": the argument errors carry their formatted text as the one insert.
constexpr uint32_t ArgumentErrorId = 29355;
constexpr uint32_t OutOfRangeText = 29354;
constexpr uint32_t MustBeEarlierText = 29359;
constexpr uint32_t MustBeSmallerText = 29360;

} // namespace

uint32_t FLFunctionCall::getNumber(uint16_t k, double& amount) const
{
    return m_pool.readNumber(argument(k), amount);
}

// Returns a bool where the other readers pass on the pool's uint32_t, so the two kinds of result
// must not be tested alike.
bool FLFunctionCall::getWholeNumber(uint16_t k, int32_t& number) const
{
    return m_pool.readWholeNumber(argument(k), number);
}

uint32_t FLFunctionCall::getBoolean(uint16_t k, bool& boolean) const
{
    return m_pool.readBoolean(argument(k), boolean);
}

uint32_t FLFunctionCall::getDate(uint16_t k, uint32_t& date) const
{
    return m_pool.readDate(argument(k), date);
}

uint32_t FLFunctionCall::getTime(uint16_t k, uint32_t& time) const
{
    return m_pool.readTime(argument(k), time);
}

uint32_t FLFunctionCall::getDateTime(uint16_t k, uint32_t& date, uint32_t& time) const
{
    return m_pool.readDateTime(argument(k), date, time);
}

uint32_t FLFunctionCall::getString(uint16_t k, CString& text) const
{
    return m_pool.readString(argument(k), text);
}

uint16_t FLFunctionCall::keepResult(uint32_t kind, FLEvalValue*& value)
{
    // Allocation comes before returnValue frees the old result, so a failure here leaves that
    // result in place.
    const uint16_t noElements = 0;
    if (m_pool.allocValue(kind, noElements, value) != Status::Ok)
        return 0;
    return returnValue(value);
}

template <typename Fill> uint16_t FLFunctionCall::returnMade(uint32_t kind, Fill fill)
{
    FLEvalValue* value = nullptr;
    if (!keepResult(kind, value))
        return 0;
    // The value is already the call's result when it is filled, so `fill` has nothing to hand over
    // or free.
    fill(*value);
    return 1;
}

uint16_t FLFunctionCall::returnNumber(double amount)
{
    return returnMade(FLEvalKind::Number, [&](FLEvalValue& value) { value.amount = amount; });
}

uint16_t FLFunctionCall::returnCurrency(double amount)
{
    return returnMade(FLEvalKind::Currency, [&](FLEvalValue& value) { value.amount = amount; });
}

uint16_t FLFunctionCall::returnInteger(int32_t number)
{
    return returnMade(FLEvalKind::Integer, [&](FLEvalValue& value) { value.integer = number; });
}

uint16_t FLFunctionCall::returnBoolean(bool boolean)
{
    return returnMade(FLEvalKind::Boolean, [&](FLEvalValue& value) { value.boolean = boolean ? 1 : 0; });
}

uint16_t FLFunctionCall::returnDate(uint32_t date)
{
    return returnMade(FLEvalKind::Date, [&](FLEvalValue& value) { value.date = date; });
}

uint16_t FLFunctionCall::returnTime(uint32_t time)
{
    return returnMade(FLEvalKind::Time, [&](FLEvalValue& value) { value.time = time; });
}

uint16_t FLFunctionCall::returnDateTime(uint32_t date, uint32_t time)
{
    return returnMade(FLEvalKind::DateTime, [&](FLEvalValue& value) {
        value.date = date;
        value.time = time;
    });
}

uint16_t FLFunctionCall::returnString(const CString& text)
{
    return returnMade(FLEvalKind::String, [&](FLEvalValue& value) { value.text = text; });
}

uint16_t FLFunctionCall::returnValue(FLEvalValue* value)
{
    // Returning the present result again must not free it, as it is written to just below.
    if (m_result != value)
        m_pool.freeValue(m_result);
    // The value takes the place of the whole call, so a later argument error about it points at
    // the call's text.
    value->start = m_start;
    value->end = m_end;
    m_result = value;
    return 1;
}

uint16_t FLFunctionCall::returnArgument(uint16_t k)
{
    // Arguments count from 1, so argument 1 is slot 0. A takeable value is moved, not copied, and
    // its slot is emptied so that the result is its one owner; the same argument must not be taken
    // twice.
    if (m_takeable) {
        FLEvalValue* taken = m_takeable[k - 1];
        m_takeable[k - 1] = nullptr;
        return returnValue(taken);
    }
    FLEvalValue* copy = nullptr;
    if (m_pool.copyValue(argument(k), copy) != Status::Ok)
        return 0;
    return returnValue(copy);
}

uint16_t FLFunctionCall::stopFormula()
{
    // No result is set. The 1 tells CallBuiltInFunction that no error was raised, and it then sets
    // the environment's stop flag.
    m_stops = true;
    return 1;
}

uint16_t FLFunctionCall::raiseError(uint32_t id) const
{
    SetFormulaError(id, m_pool.getCurrentFormula(), m_start, m_end);
    return 0;
}

uint16_t FLFunctionCall::raiseError(uint32_t id, const CString& argumentText) const
{
    SetFormulaError(id, m_pool.getCurrentFormula(), m_start, m_end, 0, {MessageArgument(argumentText)});
    return 0;
}

uint16_t FLFunctionCall::raiseArgumentError(uint16_t k, uint32_t textId,
                                            std::initializer_list<MessageArgument> arguments) const
{
    // Built in two steps: the text `textId` is formatted with its own arguments, then becomes the
    // insert of the general argument error. If it cannot be loaded, the error is still raised with
    // an empty insert.
    const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(textId, arguments);
    const FLEvalValue& offending = argument(k);
    // The position is that of the offending argument, not of the whole call as in raiseError.
    SetFormulaError(ArgumentErrorId, m_pool.getCurrentFormula(), offending.start, offending.end, 0,
                    {MessageArgument(text ? text.get() : u"")});
    return 0;
}

uint16_t FLFunctionCall::raiseArgumentOutOfRange(const char16_t* functionName, uint16_t k) const
{
    // This text takes the argument's number before the function's name; the two messages below
    // take the name first.
    return raiseArgumentError(k, OutOfRangeText, {MessageArgument(k), MessageArgument(functionName)});
}

uint16_t FLFunctionCall::raiseArgumentMustBeEarlier(const char16_t* functionName, uint16_t k, uint16_t later) const
{
    return raiseArgumentError(k, MustBeEarlierText,
                              {MessageArgument(functionName), MessageArgument(k), MessageArgument(later)});
}

uint16_t FLFunctionCall::raiseArgumentMustBeSmaller(const char16_t* functionName, uint16_t k, uint16_t larger) const
{
    return raiseArgumentError(k, MustBeSmallerText,
                              {MessageArgument(functionName), MessageArgument(k), MessageArgument(larger)});
}
