#include "formula/functions/FLMathStringFunctions.h"

#include "formula/functions/arrays/FLArrayFunctions.h"
#include "formula/functions/math/FLMathFunctions.h"

FLBuiltInFunction FindMathStringFunction(uint16_t id)
{
    for (FLBuiltInFunction (*find)(uint16_t) : {FindMathFunction, FindArrayFunction})
        if (FLBuiltInFunction function = find(id))
            return function;
    return nullptr;
}
