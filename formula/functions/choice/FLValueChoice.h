#pragma once
// IIf (83), Choose (82) and Switch (84). Every argument has been computed
// before the call; the chosen one is the result with the call's span,
// copied, or for IIf handed on where the caller lets it
// (FLFunctionCall::returnArgument).
#include "formula/functions/FLFunctionCall.h"

// The default value of the kind of `sample` (0, false, the empty string,
// no date or time, a range of two defaults, an empty array of the same
// elements), made by the call's pool; 0 with the error recorded.
[[nodiscard]] uint32_t MakeDefaultLike(FLEvalValuePool& pool, const FLEvalValue& sample, FLEvalValue*& value);

// IIf(condition, value if true, value if false).
uint16_t IIfFunction(FLFunctionCall& call);
// Choose(index, choice 1, ...): choice floor(index), or the default of the
// kind of choice 1 when there is no such choice.
uint16_t ChooseFunction(FLFunctionCall& call);
// Switch(condition 1, value 1, ...): the value after the first true
// condition, or the default of the kind of value 1 when none is true.
uint16_t SwitchFunction(FLFunctionCall& call);
