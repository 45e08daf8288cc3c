#pragma once
// A value the query engine reads, as `lumora query` prints it: nothing for
// null, whole numbers to 2^53 with all their digits and other numbers as
// SQLite prints them (up to 15 digits), Booleans as 1 or 0, dates as ISO
// text (with the time when there is one), a value the engine could not read
// as <error>, text as TerminalSafe shows it with the backslash doubled, so
// that a record stays one line, drives no terminal and reads back exactly.
#include "platform/com/Variant.h"

#include <string>

std::string QueryValueText(const VARIANT& value);
// The same text appended to `out`.
void AppendQueryValueText(std::string& out, const VARIANT& value);
