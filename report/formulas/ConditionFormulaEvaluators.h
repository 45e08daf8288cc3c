#pragma once
// The typed conversions of condition formulas: the result a formula gave
// for one record turned into the option it sets. A result of kind None
// gives way to the value of the bound default (none allowed), read in the
// form of the formula's value type; when neither gives a value the output
// stays zero and the answer is 0. Numbers carry two implied decimals
// (value x 100); a whole-number option takes only a number that is whole
// after the division by 100 and lies in its range. A value that does not
// fit is refused with 28931 "Bad formula result." naming the formula. On
// any failure the output stays zero (empty for texts), so the option falls
// back to its plain value.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FormulaDefaultValue;
class RDFieldDefinitionInterface;
struct FormulaValue;

// Whole numbers from `low` up to, not including, low + count.
[[nodiscard]] uint32_t ConditionResultAsEnumeration(const RDFieldDefinitionInterface& formula,
    const FormulaValue& result, FormulaDefaultValue* defaultValue, uint16_t count, int16_t low, int32_t& out);
// Whole numbers 0 to 65535.
[[nodiscard]] uint32_t ConditionResultAsWord(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint16_t& out);
// Whole numbers in the signed 32-bit range.
[[nodiscard]] uint32_t ConditionResultAsLong(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, int32_t& out);
// Whole numbers 0 to 4294967295 (colours).
[[nodiscard]] uint32_t ConditionResultAsDword(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint32_t& out);
// Any number, unchanged (still x 100).
[[nodiscard]] uint32_t ConditionResultAsNumber(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, double& out);
// A boolean's word, 1 or 0; a number counts as true when it is not zero.
[[nodiscard]] uint32_t ConditionResultAsFlag(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint16_t& out);
// The first byte of that word.
[[nodiscard]] uint32_t ConditionResultAsByte(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint8_t& out);
// A text, copied.
[[nodiscard]] uint32_t ConditionResultAsString(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, CString& out);
