/*
 * Packs three components into one number, the first lowest: 255, 128, 0 give 255 + 128 x 256 =
 * 33023, returned as 3302300 hundredths.
 */
#include "formula/functions/choice/FLColorFunction.h"

#include "formula/functions/FLMathStringIds.h"

uint16_t ColorFunction(FLFunctionCall& call)
{
    double color = 0;
    double weight = 1;
    for (uint16_t k = 1; k <= 3; ++k, weight *= 256) {
        int32_t component = 0;
        if (!call.getWholeNumber(k, component) || component < 0 || component > 255)
            return call.raiseError(MathStringError::NotAColorComponent);
        color += component * weight;
    }
    return call.returnNumber(color * 100);
}
