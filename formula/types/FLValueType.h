#pragma once
// The formula language's value types: the type of a literal, a parse-tree
// node, a variable, a formula's result or a function argument. Codes are
// converted only through these functions: the blocks of ranges, arrays and
// range arrays order their kinds differently (ranges have no boolean), so
// no arithmetic on codes is safe.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinition;

using FLValueType = uint32_t;

namespace FLType {
constexpr FLValueType None = 0;
constexpr FLValueType Number = 1;
constexpr FLValueType Currency = 2;
constexpr FLValueType Boolean = 3;
constexpr FLValueType Date = 4;
constexpr FLValueType Time = 5;
constexpr FLValueType DateTime = 6;
constexpr FLValueType String = 7;
// Never assigned; every function treats it as a code outside its table.
constexpr FLValueType Unassigned = 8;
constexpr FLValueType NumberRange = 9;
constexpr FLValueType CurrencyRange = 10;
constexpr FLValueType DateRange = 11;
constexpr FLValueType TimeRange = 12;
constexpr FLValueType DateTimeRange = 13;
constexpr FLValueType StringRange = 14;
constexpr FLValueType NumberArray = 15;
constexpr FLValueType CurrencyArray = 16;
constexpr FLValueType BooleanArray = 17;
constexpr FLValueType DateArray = 18;
constexpr FLValueType TimeArray = 19;
constexpr FLValueType DateTimeArray = 20;
constexpr FLValueType StringArray = 21;
constexpr FLValueType NumberRangeArray = 22;
constexpr FLValueType CurrencyRangeArray = 23;
constexpr FLValueType DateRangeArray = 24;
constexpr FLValueType TimeRangeArray = 25;
constexpr FLValueType DateTimeRangeArray = 26;
constexpr FLValueType StringRangeArray = 27;
// Not yet known until the compiler deduces it from a first assignment.
constexpr FLValueType Unknown = 28;
constexpr FLValueType UnknownArray = 29;
// One past the last code.
constexpr FLValueType Count = 30;
} // namespace FLType

// 1..7.
bool IsSimpleValueType(FLValueType type);
// Ranges and range arrays: 9..14 and 22..27.
bool IsRangeValueType(FLValueType type);
// Arrays and range arrays: 15..27.
bool IsArrayValueType(FLValueType type);
// 22..27.
bool IsRangeArrayValueType(FLValueType type);
// Number or currency in any form: 1, 2, 9, 10, 15, 16, 22, 23.
bool IsNumberOrCurrencyValueType(FLValueType type);
// Date or date-time in any form: 4, 6, 11, 13, 18, 20, 24, 26.
bool IsDateOrDateTimeValueType(FLValueType type);

// The scalar of a range, array or range array; any other code unchanged.
FLValueType BaseValueType(FLValueType type);
// The range form of a scalar or range (an array gives its range array);
// 0 for booleans and every other code.
FLValueType ToRangeValueType(FLValueType type);
// The array form of a scalar, range or array; 29 for 28 and 29; 0 otherwise.
FLValueType ToArrayValueType(FLValueType type);
// The element of an array (a range for a range array); 0 otherwise.
FLValueType ArrayElementValueType(FLValueType type);

// Whether a value of type `given` may stand where `expected` is required: a
// number where a currency is, a date where a date-time is (never the
// reverse), a scalar where a range is and a scalar or range where an array
// is; never a range where a scalar is, nor an array where a non-array is.
bool IsValueTypeCompatible(FLValueType given, FLValueType expected);

// The display title from the string table; empty for 0, 8 and 28 upward.
CString GetValueTypeTitle(FLValueType type);

// The internal field value type of a scalar: true and `fieldType` written;
// false with `fieldType` left alone for any other code.
bool FormulaValueTypeToFieldValueType(FLValueType type, int32_t& fieldType);
// The formula type of an internal field value type (0 for blobs, pictures
// and the rest), made a range and then an array as the two flags say.
FLValueType FieldValueTypeToFormulaValueType(int32_t fieldType, bool holdsRange, bool holdsSeveral);
// The formula type of a field: its value type, range and several-values
// options (only parameter fields have those).
FLValueType GetFieldFormulaValueType(const RDFieldDefinition& field);
// Whether formulas read a field's values as a list: a multi-valued or
// range parameter's.
bool IsListValuedField(const RDFieldDefinition& field);
