#pragma once
// Remainder, Abs, Int, Sgn and the elementary functions Sin, Cos, Tan, Atn,
// Sqr, Exp and Log (ids 13 to 16 and 18 to 24). Arguments and results are
// in hundredths; each error points at the whole call.
#include "formula/functions/FLFunctionCall.h"

// x - trunc(x / y) * y, of the kind of x: the sign follows x. y = 0 is
// "Division by zero.".
uint16_t RemainderFunction(FLFunctionCall& call);
// |x|, of the kind of x.
uint16_t AbsFunction(FLFunctionCall& call);
// floor(x) (toward minus infinity), of the kind of x.
uint16_t IntFunction(FLFunctionCall& call);
// 1, -1 or 0 as a number.
uint16_t SgnFunction(FLFunctionCall& call);
// The elementary function the call's id names (18 Sin to 24 Log), of the
// argument in radians, as a number. Sqr of a negative number and Log of one
// that is not positive have their own errors; a result that is not finite
// is "Numeric overflow.".
uint16_t ElementaryFunction(FLFunctionCall& call);
