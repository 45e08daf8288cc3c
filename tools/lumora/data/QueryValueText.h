#pragma once
// A value the query engine reads, as `lumora query` prints it, in its own
// type's text: nothing for null, integers and whole numbers up to 2^63 with
// all their digits and no exponent, other numbers as SQLite prints a real
// (up to 15 digits), currency exactly with at least two decimals, Booleans
// as 1 or 0, dates as ISO text (with the time when there is one), a value
// the engine could not read as <error>, text as TerminalSafe shows it with
// the backslash doubled, so that a record stays one line, drives no
// terminal and reads back exactly.
#include "platform/com/Variant.h"

#include <string>

std::string QueryValueText(const VARIANT& value);
// The same text appended to `out`.
void AppendQueryValueText(std::string& out, const VARIANT& value);
