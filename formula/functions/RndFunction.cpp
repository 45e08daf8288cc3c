#include "formula/functions/RndFunction.h"

#include "formula/functions/FLRandomNumberGenerator.h"

#include <cmath>
#include <cstdint>

uint16_t CallRnd(FLFunctionCall& call, FLRandomNumberGenerator& random)
{
    double seed = 100;
    if (call.getArgumentCount() > 0 && call.getNumber(1, seed))
        return 0;
    double number = 0;
    if (seed == 0) {
        number = random.last();
    } else {
        if (seed < 0) {
            const double whole = std::trunc(seed / 100.0);
            random.seed(!(whole >= -9.0e18) ? INT64_MIN + 1 : static_cast<int64_t>(whole));
        }
        number = random.draw();
    }
    return call.returnNumber(number * 100.0);
}
