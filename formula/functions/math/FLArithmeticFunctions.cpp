/*
 * Evaluates the remainder, absolute value, floor, sign and elementary functions on amounts in
 * hundredths. Each routine reads its arguments first and returns 0 if a read fails. The first
 * three hand their result to ReturnAmountOfKind with the kind of argument 1, while sign and the
 * elementary functions return a plain number.
 */
#include "formula/functions/math/FLArithmeticFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/math/FLNumericResult.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>

uint16_t RemainderFunction(FLFunctionCall& call)
{
    double x = 0, y = 0;
    if (call.getNumber(1, x) != Status::Ok || call.getNumber(2, y) != Status::Ok)
        return 0;
    if (y == 0)
        return call.raiseError(FormulaError::DivisionByZero);
    // Both amounts are in hundredths, so the quotient is a true value and
    // the remainder is in hundredths again.
    const double quotient = std::trunc(x / y);
    // For -7.50 and 2 the quotient is trunc(-3.75) = -3 and the remainder is -750 + 600 = -150,
    // that is -1.50.
    return ReturnAmountOfKind(call, ArgumentKind(call, 1), x - quotient * y);
}

uint16_t AbsFunction(FLFunctionCall& call)
{
    double x = 0;
    if (call.getNumber(1, x) != Status::Ok)
        return 0;
    return ReturnAmountOfKind(call, ArgumentKind(call, 1), std::fabs(x));
}

uint16_t IntFunction(FLFunctionCall& call)
{
    double x = 0;
    if (call.getNumber(1, x) != Status::Ok)
        return 0;
    // Floor needs the true value, hence the division first: -250 gives -3 and then -300, where
    // truncation would give -200.
    return ReturnAmountOfKind(call, ArgumentKind(call, 1), std::floor(x / 100) * 100);
}

uint16_t SgnFunction(FLFunctionCall& call)
{
    double x = 0;
    if (call.getNumber(1, x) != Status::Ok)
        return 0;
    return call.returnNumber(x > 0 ? 100 : (x < 0 ? -100 : 0));
}

uint16_t ElementaryFunction(FLFunctionCall& call)
{
    double amount = 0;
    if (call.getNumber(1, amount) != Status::Ok)
        return 0;
    // The library functions need true values, not hundredths: Sqr of 2 arrives as 200 and must
    // take the root of 2.
    const double x = amount / 100;
    double r = 0;
    switch (call.getFunctionId()) {
    case MathStringFunctionId::Sin:
        r = std::sin(x);
        break;
    case MathStringFunctionId::Cos:
        r = std::cos(x);
        break;
    case MathStringFunctionId::Tan:
        r = std::tan(x);
        break;
    case MathStringFunctionId::Atn:
        r = std::atan(x);
        break;
    case MathStringFunctionId::Sqr:
        if (x < 0)
            return call.raiseError(MathStringError::SqrNeedsNonnegative);
        r = std::sqrt(x);
        break;
    case MathStringFunctionId::Exp:
        r = std::exp(x);
        break;
    case MathStringFunctionId::Log:
        if (x <= 0)
            return call.raiseError(MathStringError::LogNeedsPositive);
        r = std::log(x);
        break;
    // Reached if a table row sends an id here that has no case above, so a new row needs its case
    // as well.
    default:
        return call.raiseError(FormulaError::BadFormulaCode);
    }
    r *= 100;
    // Tested after scaling, because the factor of 100 can itself overflow: Exp(709) is finite, but
    // a hundred times it is not.
    if (!std::isfinite(r))
        return call.raiseError(FormulaError::NumericOverflow);
    return call.returnNumber(r);
}
