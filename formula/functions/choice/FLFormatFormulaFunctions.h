#pragma once
// The functions that read the object a format formula formats:
// DefaultAttribute (321), CurrentFieldValue (322) and GridRowColumnValue
// (323), through the call's formatting context and the report environment.
#include "formula/functions/FLFormattingContext.h"
#include "formula/functions/FLFunctionCall.h"

// Sets a field data value as the call's result by its field value type:
// integers (0 to 5) as numbers, number, currency, boolean, date, time,
// texts (11 to 13) and date-time; another type is 29331.
uint16_t ReturnFieldDataValue(FLFunctionCall& call, const FLFieldDataValue& value);

// The default value of the attribute being formatted (a number, boolean or
// string). Without a format target, or when it has no default, the call
// fails without an error: the formula ends without a result.
uint16_t DefaultAttributeFunction(FLFunctionCall& call);
// The value being formatted, or the value of its grid group when it is a
// grid heading's. Outside a format formula, or without a value, the formula
// ends with a null result.
uint16_t CurrentFieldValueFunction(FLFunctionCall& call);
// GridRowColumnValue(group name): the value of that group of the grid cell
// being formatted. Without a grid, or for a group the grid does not know,
// the call fails without an error; a group without a value ends the
// formula with a null result.
uint16_t GridRowColumnValueFunction(FLFunctionCall& call);
