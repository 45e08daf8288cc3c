#pragma once
// The string functions that search and compare: InStr (166), InStrRev
// (177), StrCmp (168) and Replace (173). Positions count characters (code
// points) from 1; 0 means not found.
#include "formula/functions/FLFunctionCall.h"

// InStr([start,] s1, s2[, compare]): the first argument is the start when
// it is a number (a whole number of at least 1, else "Start position is
// less than 1 or not an integer."). A compare value rounding to 1 searches
// without case by the locale; any other value searches exactly.
uint16_t InStrFunction(FLFunctionCall& call);
// InStrRev(s1, s2[, start[, compare]]): the last occurrence that ends at or
// before character `start` (-1, the default, for the end); a start of 0 or
// below -1 is argument #3 of "InStrRev" out of range.
uint16_t InStrRevFunction(FLFunctionCall& call);
// StrCmp(s1, s2[, compare]): -1, 0 or 1 by the user's locale, without case
// for compare 1.
uint16_t StrCmpFunction(FLFunctionCall& call);
// Replace(expression, find, replacement[, start[, count[, compare]]]): the
// expression from character `start` on, with at most `count` (-1 all)
// occurrences of `find` replaced from left to right.
uint16_t ReplaceFunction(FLFunctionCall& call);
