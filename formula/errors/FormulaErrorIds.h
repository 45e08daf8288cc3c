#pragma once
// The formula error ids that code of the formula language raises by name.
// Every id is a string-table id: the texts live in the string table, and
// the caption of an id is the string of the id with its low six bits
// cleared (29120 parser, 29184 compiler, 29248 code, 29312 evaluator).
#include <cstdint>

namespace FormulaError {
constexpr uint32_t ParserCaption = 29120;
constexpr uint32_t CompilerCaption = 29184;
constexpr uint32_t CodeCaption = 29248;
constexpr uint32_t EncoderTitle = 29300;
// A node kind or operand type for which no instruction is written.
constexpr uint32_t EncodingFailed = 29301;
constexpr uint32_t ExitWhileOutsideLoop = 29302;
constexpr uint32_t ExitDoOutsideLoop = 29303;
constexpr uint32_t ExitForOutsideLoop = 29304;
constexpr uint32_t EvaluatorCaption = 29312;

constexpr uint32_t NumericOverflow = 29313;
constexpr uint32_t DivisionByZero = 29314;
constexpr uint32_t YearOutOfRange = 29315;
constexpr uint32_t DayCountOutOfRange = 29318;
constexpr uint32_t StringTooLong = 29319;
constexpr uint32_t StringSubscriptOutOfRange = 29320;
constexpr uint32_t ArraySubscriptOutOfRange = 29321;
// Also raised for a parse tree nested deeper than the tree limits allow.
constexpr uint32_t TooComplex = 29322;
// An opcode outside the table, a value of the wrong kind, a missing value.
constexpr uint32_t BadFormulaCode = 29331;
constexpr uint32_t LoopLimitExceeded = 29352;
constexpr uint32_t ArrayDimensionOutOfRange = 29353;
// "An error occurred when calling the custom function '%1s'.": the caller's
// record in front of the custom function's own error.
constexpr uint32_t CustomFunctionCallFailed = 29358;
} // namespace FormulaError
