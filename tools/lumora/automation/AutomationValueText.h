#pragma once
// How `lumora automation` shows what a member answered: a value by its
// VARIANT type, and a failure by the error information the member left or,
// without any, by the name of a known HRESULT.
#include "platform/com/Variant.h"

#include <string>

// Integers and reals as numbers, booleans as True or False, strings as
// they are (escaped for the terminal), dates as M/D/YYYY [h:mm:ss AM],
// Empty, Null, an object as the name of its type ("(object)" when it
// tells none, Nothing for a null one), an array as "(array)".
std::string AutomationValueText(const VARIANT& value);

// The thread's error information, taken (and so cleared): its description
// when it has one; else the known name of `result` ("DISP_E_UNKNOWNNAME",
// "E_ACCESSDENIED" ...); else "failed".
std::string AutomationFailureText(HRESULT result);
