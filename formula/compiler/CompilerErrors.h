/*
 * Gives names to the numbers that the type checker, the dependency walk and the description of
 * custom functions pass to raise along with the node at fault. The numbers have gaps and are keys
 * into the string table, so a value can't be renumbered here without changing the table too. Being
 * constexpr, they can be included from several sources without clashing.
 */
#pragma once
// The error ids the formula compiler raises, by what they say. Each is a
// string-table id; the texts live in the string table.
#include <cstdint>

namespace CompilerError {
constexpr uint32_t NumberRequired = 29185;
constexpr uint32_t CurrencyRequired = 29186;
constexpr uint32_t BooleanRequired = 29187;
constexpr uint32_t DateRequired = 29188;
constexpr uint32_t StringRequired = 29189;
constexpr uint32_t NumberRangeRequired = 29191;
constexpr uint32_t CurrencyRangeRequired = 29192;
constexpr uint32_t DateRangeRequired = 29193;
constexpr uint32_t NumberArrayRequired = 29194;
constexpr uint32_t CurrencyArrayRequired = 29195;
constexpr uint32_t BooleanArrayRequired = 29196;
constexpr uint32_t DateArrayRequired = 29197;
constexpr uint32_t StringArrayRequired = 29198;
// Raised by checkEqual when the left operand, after its conversions, is not a single value.
constexpr uint32_t ScalarRequired = 29199;
constexpr uint32_t NumberOrCurrencyRequired = 29200;
// Covers booleans as well as ranges: a boolean is a scalar but has no order.
constexpr uint32_t OrderedScalarRequired = 29201;
constexpr uint32_t RangeableScalarRequired = 29202;
constexpr uint32_t StringOrArrayRequired = 29203;
// Raised for a running total field that has no summarized field.
constexpr uint32_t SummaryNotCreated = 29214;
constexpr uint32_t NotEnoughArguments = 29217;
constexpr uint32_t TooManyArrayItems = 29218;
constexpr uint32_t ResultIsRange = 29219;
constexpr uint32_t SelectionNotBoolean = 29220;
constexpr uint32_t ArrayNotSubscripted = 29223;
constexpr uint32_t ResultIsArray = 29224;
// Raised when a group name field is grouped by the very formula being compiled.
constexpr uint32_t SelfReference = 29226;
constexpr uint32_t BlobField = 29228;
constexpr uint32_t VariableRequired = 29230;
constexpr uint32_t VariableNotCreated = 29231;
constexpr uint32_t VariableRedeclared = 29232;
constexpr uint32_t EvaluationTimeConflict = 29233;
// This and the next two differ in what is referred to, but FunctionEvaluatedLater also serves for
// special, summary and group name fields.
constexpr uint32_t FieldEvaluatedLater = 29234;
constexpr uint32_t FormulaEvaluatedLater = 29235;
constexpr uint32_t FunctionEvaluatedLater = 29236;
// "Error in parse tree.": a node kind or type the rules do not expect.
constexpr uint32_t BadParseTree = 29238;
constexpr uint32_t ElseMissing = 29239;
constexpr uint32_t TimeRequired = 29244;
constexpr uint32_t DateTimeRequired = 29245;
constexpr uint32_t TimeRangeRequired = 29246;
constexpr uint32_t DateTimeRangeRequired = 29247;
constexpr uint32_t StringRangeRequired = 29249;
constexpr uint32_t TimeArrayRequired = 29250;
constexpr uint32_t DateTimeArrayRequired = 29251;
constexpr uint32_t ResultMustBeNumber = 29253;
constexpr uint32_t ResultMustBeBoolean = 29254;
constexpr uint32_t ResultMustBeString = 29255;
constexpr uint32_t SharedVariableNotPrinting = 29261;
constexpr uint32_t FormulaNotAssigned = 29262;
constexpr uint32_t ArrayRequired = 29263;
constexpr uint32_t ArrayVariableRequired = 29264;
constexpr uint32_t FieldInCustomFunction = 29267;
// Raised when the default of an optional parameter is not a constant or an array of constants.
constexpr uint32_t ConstantExpressionRequired = 29268;
constexpr uint32_t CustomFunctionNotAssigned = 29269;
constexpr uint32_t CustomFunctionInError = 29270;
// The first of each of these two pairs is for a field read with the records, the second for any
// other field.
constexpr uint32_t NotConstantOverAlertGroup = 29272;
constexpr uint32_t PreviousNotConstantOverAlertGroup = 29273;
constexpr uint32_t OtherFormulaGroupNotConstant = 29274;
constexpr uint32_t OtherFormulaFieldNotConstant = 29275;
constexpr uint32_t AlertNeedsLocalVariables = 29276;
constexpr uint32_t RunningTotalUsesFormula = 29277;
} // namespace CompilerError
