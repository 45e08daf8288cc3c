/*
 * Picks one of the call's arguments by a condition or an index and makes it the call's result.
 * When no choice applies, Choose and Switch return a default shaped like argument 2, built by
 * MakeDefaultLike. Argument numbers start at 1, and a value that cannot be read or allocated makes
 * the function return 0.
 */
#include "formula/functions/choice/FLValueChoice.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>

namespace {

uint16_t returnCopyOf(FLFunctionCall& call, uint16_t k)
{
    FLEvalValue* copy = nullptr;
    if (call.getPool().copyValue(call.argument(k), copy) != Status::Ok)
        return 0;
    return call.returnValue(copy);
}

uint16_t returnDefaultLike(FLFunctionCall& call, uint16_t k)
{
    FLEvalValue* value = nullptr;
    if (MakeDefaultLike(call.getPool(), call.argument(k), value) != Status::Ok)
        return 0;
    return call.returnValue(value);
}

// A scalar of `kind` holding its default; dates and times are null.
uint32_t makeDefaultScalar(FLEvalValuePool& pool, uint32_t kind, FLEvalValue*& value)
{
    const uint32_t status = pool.allocValue(kind, 0, value);
    if (status != Status::Ok)
        return status;
    // DateTime passes both tests, so both of its words are set to null, while Date and Time each
    // set just their own.
    if (kind == FLEvalKind::Date || kind == FLEvalKind::DateTime)
        value->date = FLNullDateTimeWord;
    if (kind == FLEvalKind::Time || kind == FLEvalKind::DateTime)
        value->time = FLNullDateTimeWord;
    return Status::Ok;
}

} // namespace

uint32_t MakeDefaultLike(FLEvalValuePool& pool, const FLEvalValue& sample, FLEvalValue*& value)
{
    value = nullptr;
    if (sample.kind == FLEvalKind::Array) {
        const uint32_t status = pool.allocValue(FLEvalKind::Array, 0, value);
        if (status == Status::Ok) {
            value->elementKind = sample.elementKind;
            value->elementRangeKind = sample.elementRangeKind;
        }
        return status;
    }
    if (sample.kind != FLEvalKind::Range)
        return makeDefaultScalar(pool, sample.kind, value);
    FLEvalValue* range = nullptr;
    uint32_t status = pool.allocValue(FLEvalKind::Range, 0, range);
    if (status != Status::Ok)
        return status;
    range->elementKind = sample.elementKind;
    // The bounds are made directly in the range, and value is set only once both exist, so a
    // failure leaves value null.
    if ((status = makeDefaultScalar(pool, sample.elementKind, range->lower)) != Status::Ok ||
        (status = makeDefaultScalar(pool, sample.elementKind, range->upper)) != Status::Ok) {
        pool.freeValue(range);
        return status;
    }
    value = range;
    return Status::Ok;
}

uint16_t IIfFunction(FLFunctionCall& call)
{
    bool condition = false;
    if (call.getBoolean(1, condition) != Status::Ok)
        return 0;
    return call.returnArgument(condition ? 2 : 3);
}

uint16_t ChooseFunction(FLFunctionCall& call)
{
    // The count includes the index, so four arguments mean choices 1 to 3.
    const uint16_t count = call.getArgumentCount();
    if (count < 2)
        return call.raiseError(FormulaError::BadFormulaCode);
    double index = 0;
    if (call.getNumber(1, index) != Status::Ok)
        return 0;
    // The index arrives in hundredths: 2.9 is 290, which floors to 2 and picks argument 3.
    const double chosen = std::floor(index / 100);
    // The range is tested on the double, before the cast, so a negative or huge index cannot wrap
    // into a valid argument number.
    if (chosen >= 1 && chosen <= count - 1)
        return returnCopyOf(call, static_cast<uint16_t>(chosen) + 1);
    return returnDefaultLike(call, 2);
}

uint16_t SwitchFunction(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    if (count < 2 || count % 2 != 0)
        return call.raiseError(FormulaError::BadFormulaCode);
    // Conditions sit at odd positions, each followed by its value. The loop stops at the first
    // true one, so later conditions are not read as booleans.
    for (uint16_t k = 1; k < count; k += 2) {
        bool condition = false;
        if (call.getBoolean(k, condition) != Status::Ok)
            return 0;
        if (condition)
            return returnCopyOf(call, k + 1);
    }
    return returnDefaultLike(call, 2);
}
