#include "formula/functions/FLMathStringFunctions.h"

#include "formula/functions/arrays/FLArrayFunctions.h"
#include "formula/functions/choice/FLChoiceFunctions.h"
#include "formula/functions/math/FLMathFunctions.h"
#include "formula/functions/strings/FLStringFunctions.h"

FLBuiltInFunction FindMathStringFunction(uint16_t id)
{
    for (FLBuiltInFunction (*find)(uint16_t) : {FindMathFunction, FindArrayFunction, FindStringFunction, FindChoiceFunction})
        if (FLBuiltInFunction function = find(id))
            return function;
    return nullptr;
}

std::array<FLFunctionEntries, 4> MathStringFunctionEntries()
{
    return {MathFunctionEntries(), ArrayFunctionEntries(), StringFunctionEntries(), ChoiceFunctionEntries()};
}
