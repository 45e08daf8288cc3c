#pragma once
// Run-time arithmetic on numbers and currency amounts, both held in
// hundredths; an integer operand reads as a number. The result replaces the
// left operand: the opcode's result kind, the current span, the rounded
// flag cleared. A result that leaves the finite doubles is 29313 "Numeric
// overflow." rather than an infinity flowing into a report.
#include "formula/values/FLEvalValuePool.h"

#include <cstdint>

// opNegateNumber, opNegateCurrency.
[[nodiscard]] uint32_t NegateAmount(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& operand);
// The opcodes of addition, subtraction, multiplication, division, integer
// division, remainder, percentage and power of numbers and currency
// amounts; 29331 for another opcode or an operand that is no amount.
[[nodiscard]] uint32_t ApplyArithmetic(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& left,
                                       const FLEvalValue& right);
// Whether `opcode` is one that ApplyArithmetic computes.
bool IsArithmeticOpcode(uint8_t opcode);
