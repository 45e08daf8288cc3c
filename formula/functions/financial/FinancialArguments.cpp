/*
 * Turns call arguments into true units, whole numbers, day numbers and booleans, and turns results
 * back into hundredths. The readers pass through HasArgument first, so a position the call does
 * not have raises an error before anything is fetched. A false or null answer tells the financial
 * function to stop and return 0. ReturnFiniteNumber hands its result to ReturnFiniteHundredths,
 * which lets only finite numbers out.
 */
#include "formula/functions/financial/FinancialArguments.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>
#include <limits>

namespace {


struct MessageName {
    uint16_t id;
    const char16_t* name;
};

// The names differ from the function table in places (CumIPMT, CumPRINC).
constexpr MessageName MessageNames[] = {
    {39, u"DB"},        {40, u"Effect"},     {41, u"Nominal"},    {42, u"CumIPMT"},    {43, u"CumPRINC"},
    {44, u"FVSchedule"}, {45, u"IntRate"},   {46, u"CoupDayBS"},  {47, u"CoupDaysNC"}, {48, u"CoupDays"},
    {49, u"CoupNCD"},   {50, u"CoupPCD"},    {51, u"CoupNum"},    {52, u"DollarFR"},   {53, u"DollarDE"},
    {54, u"ISPMT"},     {55, u"XIRR"},       {56, u"XNPV"},       {57, u"DISC"},       {58, u"TBillEq"},
    {59, u"TBillPrice"}, {60, u"TBillYield"}, {61, u"ACCRINT"},   {62, u"ACCRINTM"},   {63, u"DAYS360"},
    {64, u"Received"},  {65, u"Duration"},   {66, u"MDuration"},  {67, u"Price"},      {68, u"PriceDisc"},
    {69, u"PriceMat"},  {70, u"Yield"},      {71, u"YieldDisc"},  {72, u"YieldMat"},   {73, u"YearFrac"},
    {74, u"AmorLINC"},  {75, u"AmorDEGRC"},  {76, u"VDB"},        {77, u"OddFPrice"},  {78, u"OddFYield"},
    {79, u"OddLPrice"}, {80, u"OddLYield"},
};

// Both kinds hold hundredths, so callers can read either without telling them apart.
bool IsNumberKind(uint32_t kind)
{
    return kind == FLEvalKind::Number || kind == FLEvalKind::Currency;
}

bool IsDateKind(uint32_t kind)
{
    return kind == FLEvalKind::Date || kind == FLEvalKind::DateTime;
}

// An array whose every element is present and of a kind `accepts` takes.
bool IsArrayOf(const FLEvalValue& value, bool (*accepts)(uint32_t))
{
    if (value.kind != FLEvalKind::Array)
        return false;
    // An empty array passes, since the loop then finds nothing to refuse; callers that need
    // elements have to check count.
    for (uint16_t i = 0; i < value.count; ++i) {
        if (!value.elements[i] || !accepts(value.elements[i]->kind))
            return false;
    }
    return true;
}

} // namespace

bool HasArgument(const FLFunctionCall& call, uint16_t k)
{
    // Arguments are numbered from 1, so 0 is refused too.
    if (k >= 1 && k <= call.getArgumentCount())
        return true;
    call.raiseError(FormulaError::BadFormulaCode);
    return false;
}

bool ReadHundredths(const FLFunctionCall& call, uint16_t k, double& amount)
{
    return HasArgument(call, k) && call.getNumber(k, amount) == Status::Ok;
}

bool ReadTrueNumber(const FLFunctionCall& call, uint16_t k, double& value)
{
    // The local amount means that value is written only on success and a caller's starting value
    // survives a failure. A stored 150 gives 1.5.
    double amount = 0;
    if (!ReadHundredths(call, k, amount))
        return false;
    value = amount / FLHundredths;
    return true;
}

int32_t FloorToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are compared before the cast, because converting a double outside the 32-bit
    // range is undefined. NaN would slip through both comparisons and is dealt with first.
    const double floored = std::floor(value);
    if (floored <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (floored >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(floored);
}

bool ReadFlooredNumber(const FLFunctionCall& call, uint16_t k, int32_t& value)
{
    double number = 0;
    if (!ReadTrueNumber(call, k, number))
        return false;
    // A negative fraction goes down, not to zero: -0.5 gives -1, so as a basis it is refused
    // rather than taken as 0.
    value = FloorToInt32(number);
    return true;
}

bool ReadOptionalFlooredNumber(const FLFunctionCall& call, uint16_t k, int32_t fallback, int32_t& value)
{
    // Only a missing argument takes the fallback; one that is present but cannot be read still
    // fails.
    if (call.getArgumentCount() < k) {
        value = fallback;
        return true;
    }
    return ReadFlooredNumber(call, k, value);
}

bool ReadDayNumber(const FLFunctionCall& call, uint16_t k, int32_t& date)
{
    uint32_t day = 0;
    if (!HasArgument(call, k) || call.getDate(k, day) != Status::Ok)
        return false;
    // Day numbers are handed on signed, so that callers can subtract a later date from an earlier
    // one.
    date = static_cast<int32_t>(day);
    return true;
}

bool ReadBoolean(const FLFunctionCall& call, uint16_t k, bool& boolean)
{
    return HasArgument(call, k) && call.getBoolean(k, boolean) == Status::Ok;
}

uint16_t ReturnFiniteNumber(FLFunctionCall& call, double value)
{
    // The test for a finite number follows the multiplication, so 1e307, which overflows at 100
    // times its size, raises the error as well.
    return ReturnFiniteHundredths(call, value * FLHundredths);
}

uint16_t ReturnFiniteHundredths(FLFunctionCall& call, double amount)
{
    if (!std::isfinite(amount))
        return call.raiseError(FormulaError::NumericOverflow);
    return call.returnNumber(amount);
}

const char16_t* FinancialFunctionMessageName(uint16_t functionId)
{
    for (const MessageName& entry : MessageNames) {
        if (entry.id == functionId)
            return entry.name;
    }
    return u"";
}

const char16_t* MessageNameOf(const FLFunctionCall& call)
{
    return FinancialFunctionMessageName(call.getFunctionId());
}

const FLEvalValue* NumberArrayArgument(const FLFunctionCall& call, uint16_t k)
{
    if (!HasArgument(call, k))
        return nullptr;
    const FLEvalValue& value = call.argument(k);
    if (!IsArrayOf(value, IsNumberKind)) {
        call.raiseError(FormulaError::BadFormulaCode);
        return nullptr;
    }
    return &value;
}

const FLEvalValue* DateArrayArgument(const FLFunctionCall& call, uint16_t k)
{
    if (!HasArgument(call, k))
        return nullptr;
    const FLEvalValue& value = call.argument(k);
    if (!IsArrayOf(value, IsDateKind)) {
        call.raiseError(FormulaError::BadFormulaCode);
        return nullptr;
    }
    return &value;
}
