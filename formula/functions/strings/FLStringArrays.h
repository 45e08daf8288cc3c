#pragma once
// The string functions over arrays of strings: Split (175), Join (174) and
// Filter (172).
#include "formula/functions/FLFunctionCall.h"

// Split(expression[, delimiter[, limit[, compare]]]): the pieces between
// the delimiters (a blank by default), at most `limit` (-1 all) of them, the
// last holding the rest. An empty expression gives an empty array; an empty
// delimiter or a limit below 2 the whole expression. More than 1000 pieces
// is "An array's dimension must be an integer between 1 and 1000.".
uint16_t SplitFunction(FLFunctionCall& call);
// Join(array[, delimiter]): the pieces with the delimiter (a blank by
// default) between them; longer than 65534 units is an error.
uint16_t JoinFunction(FLFunctionCall& call);
// Filter(array, substring[, include[, compare]]): the elements that hold
// the substring (include true, the default) or do not (false), in order.
uint16_t FilterFunction(FLFunctionCall& call);
