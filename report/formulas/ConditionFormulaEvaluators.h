#pragma once
// The typed evaluators of condition formulas: each runs a formula through
// the formula services and turns its value into the option it sets. A
// formula without a value gives the default; a number that is not a whole
// value in the option's range (after removing its two implied decimals) is
// refused with 28931 "Bad formula result.". On any failure the output
// stays zero (empty for texts), so the option falls back to its plain value.
#include "report/formulas/FormulaServices.h"

#include <cstdint>

class RDFieldDefinitionInterface;

// A boolean option: the value's 16-bit form (1 true, 0 false).
[[nodiscard]] uint32_t evaluateAsFlag(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, int16_t& out);
// A whole number 0 to 4294967295 (colours).
[[nodiscard]] uint32_t evaluateAsDword(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, uint32_t& out);
// A whole number in the signed 32-bit range.
[[nodiscard]] uint32_t evaluateAsLong(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, int32_t& out);
// A text, copied.
[[nodiscard]] uint32_t evaluateAsString(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, CString& out);
