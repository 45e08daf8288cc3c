// The built-in functions a custom function may not call: those that
// depend on when or where the report evaluates the formula, on its records,
// on its summaries or on the field being formatted, and the random numbers.
#include "formula/compiler/calls/FLCallChecker.h"

bool MayCallInCustomFunction(uint32_t id)
{
    if (id <= 12 || id == 25)
        return false;
    if (id >= 102 && id <= 116)
        return false;
    if (id >= 321 && id <= 344)
        return false;
    return id != 346 && id != 347;
}
