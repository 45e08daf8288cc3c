#pragma once
// What the type of a formula's last statement makes of the formula's
// result: an internal field value type and a length in bytes, or the error
// the compiler raises and where (at the last statement or at the root).
#include "formula/types/FLValueType.h"

#include <cstdint>

struct FormulaResultType {
    // 0, or the error to raise.
    uint32_t error = 0;
    // The error lies at the root rather than at the last statement.
    bool atRoot = false;
    int32_t fieldType = 0;
    uint32_t length = 0;
};

// The longest string result in bytes.
constexpr uint32_t MaxStringResultLength = 131070;
// The field value type of every custom function's result.
constexpr int32_t CustomFunctionResultType = 255;

// The result of a formula (or a custom function) whose last statement has
// type `last`. A custom function's 29269 names the function; its caller
// adds the name.
FormulaResultType ResultTypeOfFormula(FLValueType last, bool customFunction);
