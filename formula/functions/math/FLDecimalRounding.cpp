/*
 * Rounds or truncates an amount in hundredths by scaling it to whole units of 10^-places, dropping
 * the fraction and scaling back. Both entry points share roundByPlaces, which checks the arguments
 * and applies the rounder it is given.
 */
#include "formula/functions/math/FLDecimalRounding.h"

#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/math/FLNumericResult.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/DecimalRounding.h"

#include <cmath>

namespace {

constexpr int32_t FewestPlaces = -20;
constexpr int32_t MostPlaces = 10;
constexpr double HalfWithBias = 0.5000000001;

using Rounder = double (*)(double, int32_t);

uint16_t roundByPlaces(FLFunctionCall& call, Rounder rounder)
{
    double amount = 0;
    if (call.getNumber(1, amount) != Status::Ok)
        return 0;
    int32_t places = 0;
    // With one argument places stays 0. The range is tested only once getWholeNumber has succeeded
    // in filling places.
    if (call.getArgumentCount() >= 2 &&
        (!call.getWholeNumber(2, places) || places < FewestPlaces || places > MostPlaces))
        return call.raiseError(MathStringError::BadDecimalPlaces);
    return ReturnAmountOfKind(call, call.argument(1).kind, rounder(amount, places));
}

// The whole number of 10^-places units `units` in hundredths, scaled by a
// whole power of ten where one will do so that 101 units of 0.01 are 101.0.
double unitsToAmount(double units, int32_t places)
{
    // Negative powers of ten are not exact in binary, so above 2 places it divides by a whole
    // power instead: 1005 units at 3 places are 1005 / 10 = 100.5.
    return places <= 2 ? units * std::pow(10.0, 2 - places) : units / std::pow(10.0, places - 2);
}

} // namespace

double RoundAmountToPlaces(double amount, int32_t places)
{
    const double q = amount / 100 * std::pow(10.0, places);
    // The bias is added away from zero on either side: -2.5 at 0 places becomes -3.0000000001,
    // then -3 units, then -300.
    return unitsToAmount(std::trunc(q > 0 ? q + HalfWithBias : q - HalfWithBias), places);
}

double TruncateAmountToPlaces(double amount, int32_t places)
{
    const double q = amount / 100 * std::pow(10.0, places);
    return unitsToAmount(std::trunc(RoundTo15Digits(q)), places);
}

uint16_t RoundFunction(FLFunctionCall& call)
{
    return roundByPlaces(call, RoundAmountToPlaces);
}

uint16_t TruncateFunction(FLFunctionCall& call)
{
    return roundByPlaces(call, TruncateAmountToPlaces);
}
