#pragma once
// The formula value type a new report variable is declared with, from its
// LMReportVariableValueType: 0 number to 6 string give the formula types 1
// to 7 (number, currency, boolean, date, time, date-time, string); every
// other value gives 0, no type.
#include <cstdint>

int32_t ReportVariableTypeToFormulaType(int32_t variableType);
