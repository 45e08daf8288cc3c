/*
 * Maps formula value types between their scalar, range, array and range-array forms, and to
 * display titles and field value types. The form conversions look a code up in one table row by
 * row and read the wanted column of the row found. The compatibility test builds on those
 * conversions, comparing scalars first and forms second. The tables are constant and no function
 * keeps state.
 */
#include "formula/types/FLValueType.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/strings/CSString.h"

namespace {

// The forms of one kind of value, in one row so that every mapping reads
// the same table; 0 where a kind has no such form.
struct TypeForms {
    FLValueType scalar;
    FLValueType range;
    FLValueType array;
    FLValueType rangeArray;
};

// Each row lists scalar, range, array and range array in the order of TypeForms. Booleans have no
// range, so two of their cells are 0, and a conversion that reads one of these answers 0.
constexpr TypeForms typeForms[] = {
    {FLType::Number, FLType::NumberRange, FLType::NumberArray, FLType::NumberRangeArray},
    {FLType::Currency, FLType::CurrencyRange, FLType::CurrencyArray, FLType::CurrencyRangeArray},
    {FLType::Boolean, 0, FLType::BooleanArray, 0},
    {FLType::Date, FLType::DateRange, FLType::DateArray, FLType::DateRangeArray},
    {FLType::Time, FLType::TimeRange, FLType::TimeArray, FLType::TimeRangeArray},
    {FLType::DateTime, FLType::DateTimeRange, FLType::DateTimeArray, FLType::DateTimeRangeArray},
    {FLType::String, FLType::StringRange, FLType::StringArray, FLType::StringRangeArray},
};

enum class Form { Scalar, Range, Array, RangeArray };

// The row holding `type` in any form, and which form it is; null for codes
// of no row (0, 8, 28 and up).
const TypeForms* formsOf(FLValueType type, Form& form)
{
    // Without this test, 0 would match the empty range cell of the boolean row and pass for a
    // boolean range.
    if (type == 0)
        return nullptr;
    for (const TypeForms& forms : typeForms) {
        if (type == forms.scalar)
            form = Form::Scalar;
        else if (type == forms.range)
            form = Form::Range;
        else if (type == forms.array)
            form = Form::Array;
        else if (type == forms.rangeArray)
            form = Form::RangeArray;
        else
            continue;
        return &forms;
    }
    return nullptr;
}

struct TitleEntry {
    FLValueType type;
    UINT stringId;
};

constexpr TitleEntry titles[] = {
    {FLType::Number, 21390}, {FLType::Currency, 21389}, {FLType::Boolean, 21388}, {FLType::Date, 21392},
    {FLType::Time, 21393}, {FLType::DateTime, 21394}, {FLType::String, 21391},
    {FLType::NumberRange, 25871}, {FLType::CurrencyRange, 25870}, {FLType::DateRange, 25873},
    {FLType::TimeRange, 25875}, {FLType::DateTimeRange, 25874}, {FLType::StringRange, 25872},
    {FLType::NumberArray, 25864}, {FLType::CurrencyArray, 25865}, {FLType::BooleanArray, 25863},
    {FLType::DateArray, 25867}, {FLType::TimeArray, 25869}, {FLType::DateTimeArray, 25868},
    {FLType::StringArray, 25866}, {FLType::NumberRangeArray, 25877}, {FLType::CurrencyRangeArray, 25876},
    {FLType::DateRangeArray, 25879}, {FLType::TimeRangeArray, 25881}, {FLType::DateTimeRangeArray, 25880},
    {FLType::StringRangeArray, 25878},
};

struct FieldTypeEntry {
    FLValueType type;
    int32_t fieldType;
};

constexpr FieldTypeEntry fieldTypes[] = {
    {FLType::Number, RDFieldDefinitionInterface::NumberType},
    {FLType::Currency, RDFieldDefinitionInterface::CurrencyType},
    {FLType::Boolean, RDFieldDefinitionInterface::BooleanType},
    {FLType::Date, RDFieldDefinitionInterface::DateType},
    {FLType::Time, RDFieldDefinitionInterface::TimeType},
    {FLType::DateTime, RDFieldDefinitionInterface::DateTimeType},
    {FLType::String, RDFieldDefinitionInterface::StringType},
};

} // namespace

bool IsSimpleValueType(FLValueType type)
{
    return type >= FLType::Number && type <= FLType::String;
}

bool IsRangeValueType(FLValueType type)
{
    // Two blocks, because the plain arrays 15 to 21 lie between the ranges and the range arrays.
    return (type >= FLType::NumberRange && type <= FLType::StringRange) ||
           (type >= FLType::NumberRangeArray && type <= FLType::StringRangeArray);
}

bool IsArrayValueType(FLValueType type)
{
    return type >= FLType::NumberArray && type <= FLType::StringRangeArray;
}

bool IsRangeArrayValueType(FLValueType type)
{
    return type >= FLType::NumberRangeArray && type <= FLType::StringRangeArray;
}

bool IsNumberOrCurrencyValueType(FLValueType type)
{
    const FLValueType base = BaseValueType(type);
    return base == FLType::Number || base == FLType::Currency;
}

bool IsDateOrDateTimeValueType(FLValueType type)
{
    const FLValueType base = BaseValueType(type);
    return base == FLType::Date || base == FLType::DateTime;
}

FLValueType BaseValueType(FLValueType type)
{
    Form form;
    const TypeForms* forms = formsOf(type, form);
    // A code without a row comes back as it is, so 28 stays 28 and two such codes have the same
    // base only when they are equal.
    return forms ? forms->scalar : type;
}

FLValueType ToRangeValueType(FLValueType type)
{
    Form form;
    const TypeForms* forms = formsOf(type, form);
    // The form is written only when a row is found, so this test has to come before any read of
    // it.
    if (!forms)
        return 0;
    // Date 4 becomes 11 and the date array 18 becomes 24, while codes that are ranges already map
    // to themselves. Boolean 3 and its array 17 both read an empty cell and give 0.
    return form == Form::Scalar || form == Form::Range ? forms->range : forms->rangeArray;
}

FLValueType ToArrayValueType(FLValueType type)
{
    // The two unknown codes have no row in the table, so they are answered before the lookup.
    if (type == FLType::Unknown || type == FLType::UnknownArray)
        return FLType::UnknownArray;
    Form form;
    const TypeForms* forms = formsOf(type, form);
    if (!forms)
        return 0;
    // A range keeps its range when it becomes an array: 11 gives 24, whereas the scalar 4 gives
    // 18. A range array stays what it is.
    return form == Form::Scalar || form == Form::Array ? forms->array : forms->rangeArray;
}

FLValueType ArrayElementValueType(FLValueType type)
{
    Form form;
    const TypeForms* forms = formsOf(type, form);
    if (!forms)
        return 0;
    if (form == Form::Array)
        return forms->scalar;
    // The date-range array 24 yields the range 11, and the date array 18 has already yielded 4
    // above. Scalars and ranges have no elements and give 0.
    return form == Form::RangeArray ? forms->range : 0;
}

bool IsValueTypeCompatible(FLValueType given, FLValueType expected)
{
    const FLValueType base = BaseValueType(expected);
    // Widening goes one way because the tests look at the expected base: a number passes for a
    // currency, but a currency given where the base is Number fails all three.
    const bool basesAgree = base == BaseValueType(given) ||
                            (base == FLType::Currency && IsNumberOrCurrencyValueType(given)) ||
                            (base == FLType::DateTime && IsDateOrDateTimeValueType(given));
    if (!basesAgree)
        return false;
    // This comes before the array test so that a range array is refused where a plain array is
    // expected. Given 22 for expected 16, the bases agree through the number rule, yet the result
    // is false.
    if (!IsRangeValueType(expected) && IsRangeValueType(given))
        return false;
    // From here on the form fits whatever was given: a number 1 for the currency-range array 23
    // passes the bases, is no range, and is accepted here.
    if (IsArrayValueType(expected))
        return true;
    return !IsArrayValueType(given);
}

CString GetValueTypeTitle(FLValueType type)
{
    for (const TitleEntry& entry : titles) {
        if (entry.type == type) {
            CSString title;
            if (title.loadStringSafe(entry.stringId))
                return title;
            // A string that cannot be loaded ends the search and gives the same empty title as a
            // code without an entry.
            break;
        }
    }
    return CString();
}

bool FormulaValueTypeToFieldValueType(FLValueType type, int32_t& fieldType)
{
    // The table holds scalars only, so a range or array has to be reduced with BaseValueType first
    // if its field type is wanted.
    for (const FieldTypeEntry& entry : fieldTypes) {
        if (entry.type == type) {
            fieldType = entry.fieldType;
            return true;
        }
    }
    return false;
}

FLValueType FieldValueTypeToFormulaValueType(int32_t fieldType, bool holdsRange, bool holdsSeveral)
{
    FLValueType type = FLType::None;
    // All field codes from 0 up to NumberType read as a plain number, so several field types share
    // one formula type and converting back does not always return the original code.
    if (fieldType >= 0 && fieldType <= RDFieldDefinitionInterface::NumberType)
        type = FLType::Number;
    else if (fieldType == RDFieldDefinitionInterface::TransientMemoType ||
             fieldType == RDFieldDefinitionInterface::PersistentMemoType)
        type = FLType::String;
    else {
        for (const FieldTypeEntry& entry : fieldTypes) {
            if (entry.fieldType == fieldType)
                type = entry.type;
        }
    }
    // Both conversions turn 0 into 0, so a field type without a formula type stays 0 whatever the
    // flags. A boolean field that holds ranges also ends at 0, even when it holds several values.
    if (holdsRange)
        type = ToRangeValueType(type);
    if (holdsSeveral)
        type = ToArrayValueType(type);
    return type;
}

FLValueType GetFieldFormulaValueType(const RDFieldDefinition& field)
{
    return FieldValueTypeToFormulaValueType(field.getValueType(), field.allowsRangeValues(), field.allowsMultipleValues());
}

bool IsListValuedField(const RDFieldDefinition& field)
{
    return field.allowsMultipleValues() || field.allowsRangeValues();
}
