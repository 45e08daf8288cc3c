/*
 * Returns an amount in hundredths as the requested kind where that kind can hold it, else as a
 * number.
 */
#include "formula/functions/math/FLNumericResult.h"

#include <cmath>
#include <limits>

uint16_t ReturnAmountOfKind(FLFunctionCall& call, uint32_t kind, double amount)
{
    if (kind == FLEvalKind::Currency)
        return call.returnCurrency(amount);
    if (kind == FLEvalKind::Integer) {
        const double whole = amount / 100;
        // An Integer result of 250 is 2.5 and falls through to a number; the range test must
        // precede the cast, which is undefined outside int32_t.
        if (whole == std::trunc(whole) && whole >= std::numeric_limits<int32_t>::min() &&
            whole <= std::numeric_limits<int32_t>::max())
            return call.returnInteger(static_cast<int32_t>(whole));
    }
    return call.returnNumber(amount);
}
