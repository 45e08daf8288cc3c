#pragma once
// Which instruction each operator, comparison, conversion and range node
// becomes, by the value types of its operands. The choices are data
// (EncoderOpcodes.cpp), so the encoder holds no switch of opcodes per type.
#include "formula/code/FLOpcode.h"
#include "formula/types/FLValueType.h"

#include <cstdint>

// The opcode of an operator node of `kind` whose first operand has type
// `left` and whose second has type `right` (0 for a unary node): false
// when the node kind has no such instruction or the types are not among
// those it is written for.
bool SelectOperatorOpcode(uint32_t kind, FLValueType left, FLValueType right, FLOpcode& opcode);

// The opcode of a subscript: `variable` for a subscripted variable (an
// NK_VariableSubscript), else of an expression; false for a subscripted
// type or an index type the instructions do not take.
bool SelectSubscriptOpcode(bool variable, FLValueType subscripted, FLValueType index, FLOpcode& opcode);

// The range-flags byte of a range operator (NK_RangeTo to NK_UpFrom_Excl):
// false for any other kind. `hasLowerBound`/`hasUpperBound` tell which
// operands the operator has.
bool RangeOperatorFlags(uint32_t kind, uint8_t& flags, bool& hasLowerBound, bool& hasUpperBound);
