#pragma once
// The formula a new unbound field starts with: evaluated while records are
// read, giving the neutral value of its value type until a host binds it
// to a database field.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// "WhileReadingRecords; \n" and the value of the internal value type
// `valueType` (number, currency, boolean, date, time, string, date-time),
// with the bytes such a value takes; for any other type the value is empty
// and `bytes` 0.
void GetUnboundFieldFormula(int32_t valueType, CString& text, int32_t& bytes);
