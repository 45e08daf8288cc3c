#pragma once
// What the formula services' evaluateFormula runs: the compiled code of a
// formula field for the record of a data source, its value handed back as
// a formula value (a number, boolean or text; none when the formula yields
// none, stops on a null field, or yields a date, time or array, which have
// no form there).
#include <cstdint>

class FLGridContext;
class FormulaDataSource;
class FormulaDefaultValue;
class FormulaObjectQueries;
class RDFieldDefinitionInterface;
struct FormulaValue;

// What an evaluation hands the formula beside its data source. Each
// pointer may be none and must outlive the call.
struct FormulaEvaluationSettings {
    // String comparisons count case (the report's option).
    bool caseSensitive = false;
    // The design value DefaultAttribute reads, in the byte form of the
    // formula's value type (FormulaValue.h); a source that answers a
    // status gives no value.
    FormulaDefaultValue* defaultValue = nullptr;
    // The grid cell a format formula formats: the value being formatted
    // (CurrentFieldValue) and the grid whose groups name its headings
    // (GridRowColumnValue).
    FLGridContext* gridContext = nullptr;
    FormulaObjectQueries* gridSelector = nullptr;
};

// 29331 for a definition that is no formula or whose code is damaged;
// otherwise the evaluation's status. Field values and the formula state
// (the variables' values) come from `context`; without a context every
// field is null, and without a state the variables live for the one call.
// A null field value stops the formula unless the formula definition
// converts nulls to defaults.
[[nodiscard]] uint32_t EvaluateCompiledFormula(const RDFieldDefinitionInterface& formula, FormulaDataSource* context,
                                               const FormulaEvaluationSettings& settings, FormulaValue& value);
