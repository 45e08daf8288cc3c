#pragma once
// The error ids the formula lexer and parsers raise, by what they say. Each
// is a string-table id; the texts live in the string table.
#include <cstdint>

namespace ParserError {
// The matching ' or " of a string literal is missing.
constexpr uint32_t MissingSingleQuote = 29121;
constexpr uint32_t MissingDoubleQuote = 29122;
// The } that closes a field name is missing.
constexpr uint32_t MissingFieldNameBrace = 29123;
constexpr uint32_t StringLiteralTooLong = 29124;
constexpr uint32_t FieldNameTooLong = 29125;
constexpr uint32_t NameTooLong = 29127;
// "The keyword '%1s' is missing.", the keyword as the syntax spells it.
constexpr uint32_t KeywordMissing = 29128;
constexpr uint32_t LeftParenExpected = 29129;
constexpr uint32_t LeftBracketExpected = 29130;
constexpr uint32_t RightParenMissing = 29131;
constexpr uint32_t RightBracketMissing = 29132;
// "A number, currency amount, boolean, ... or string is expected here.":
// an expression or a value is missing.
constexpr uint32_t OperandExpected = 29133;
constexpr uint32_t UnknownFieldName = 29134;
constexpr uint32_t BooleanRangeNotAllowed = 29135;
constexpr uint32_t VariableRedeclaredWithOtherType = 29136;
constexpr uint32_t VariableNameExpected = 29137;
// "The remaining text does not appear to be part of the formula."
constexpr uint32_t TextAfterFormula = 29138;
// "A variable type (for example, '%1s') is missing."
constexpr uint32_t VariableTypeMissing = 29139;
constexpr uint32_t DateTimeLiteralTooLong = 29140;
constexpr uint32_t DateTimeLiteralNotUnderstood = 29141;
// The # that closes a date-time literal is missing.
constexpr uint32_t MissingDateTimeHash = 29142;
constexpr uint32_t StatementExpected = 29143;
constexpr uint32_t FunctionNameExpected = 29144;
constexpr uint32_t EqualsSignExpected = 29145;
constexpr uint32_t VariableRedeclared = 29146;
// "The following statement should start on a new line."
constexpr uint32_t LineEndExpected = 29147;
// The variable after "Next" is not the counter of its "For".
constexpr uint32_t ForNextVariableMismatch = 29148;
constexpr uint32_t AssignmentExpected = 29149;
constexpr uint32_t ColonExpected = 29150;
// An array dimension is given without an "As" clause.
constexpr uint32_t AsClauseRequired = 29151;
// "is" is not followed by <, <=, > or >=.
constexpr uint32_t ComparisonExpected = 29152;
// "The custom function name '%1s' is expected here."
constexpr uint32_t CustomFunctionNameExpected = 29154;
// A custom function declares a shared or global variable.
constexpr uint32_t OnlyLocalVariables = 29155;
constexpr uint32_t PositiveIntegerExpected = 29156;
// "UFL '%1s.dll' that implements this function is missing."
constexpr uint32_t LibraryMissing = 29157;
// The Basic library (or Xplcom) that implements the function is missing.
constexpr uint32_t BasicLibraryMissing = 29158;
// "'%1s' is expected here.", the words that end a block ("End If").
constexpr uint32_t BlockEndExpected = 29159;
} // namespace ParserError
