#pragma once
// What the formula services' evaluateFormula runs: the compiled code of a
// formula field for the record of a data source, its value handed back as
// a formula value (a number, boolean or text; none when the formula yields
// none, stops on a null field, or yields a date, time or array, which have
// no form there).
#include <cstdint>

class FormulaDataSource;
class FormulaDefaultValue;
class RDFieldDefinitionInterface;
struct FormulaValue;

// 29331 for a definition that is no formula or whose code is damaged;
// otherwise the evaluation's status. Field values and the formula state
// (the variables' values) come from `context`; without a context every
// field is null, and without a state the variables live for the one call. `defaultValue`, `a` and
// `b` are not read yet: the format-formula functions that read them are
// not part of this build.
[[nodiscard]] uint32_t EvaluateCompiledFormula(const RDFieldDefinitionInterface& formula, FormulaDataSource* context,
                                               FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b,
                                               FormulaValue& value);
