#pragma once
// Run-time arithmetic on dates (day numbers), times (seconds since
// midnight) and date-times; 0xFFFFFFFF is a null date or time. The result
// replaces the left operand with the current span. Dates must stay in the
// years 1 to 9999 (29315).
#include "formula/values/FLEvalValuePool.h"

#include <cstdint>

// opAddDateDays to opAddDateTimeDays and opSubtractDates to
// opSubtractDateTimeDays, opConcatStrings and opConcatArrays excepted;
// 29331 for another opcode or operands of other kinds.
[[nodiscard]] uint32_t ApplyDateTimeArithmetic(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& left,
                                               const FLEvalValue& right);
bool IsDateTimeArithmeticOpcode(uint8_t opcode);
