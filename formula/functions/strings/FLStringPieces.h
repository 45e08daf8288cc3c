#pragma once
// The string functions that count or cut by characters, a surrogate pair
// being one character never split: Length (152), Left and Right (170, 171),
// Mid (165), StrReverse (178); and those that repeat: ReplicateString (164)
// and Space (167).
#include "formula/functions/FLFunctionCall.h"

uint16_t LengthFunction(FLFunctionCall& call);
// Left(s, n) and Right(s, n) by id: n must be a whole number of at least
// 0 ("String length is less than 0 or not an integer.").
uint16_t LeftRightFunction(FLFunctionCall& call);
// Mid(s, start[, n]): start a whole number of at least 1 ("Start position
// is less than 1 or not an integer."), n one of at least 1.
uint16_t MidFunction(FLFunctionCall& call);
uint16_t StrReverseFunction(FLFunctionCall& call);
// The copies must be a whole number of at least 0 that keeps the result
// under 65535 units ("The number of copies of the string is too large or
// not an integer."); Space(n) is n blanks, n from 0 to 65534.
uint16_t ReplicateStringFunction(FLFunctionCall& call);
uint16_t SpaceFunction(FLFunctionCall& call);
