#pragma once
// The kind of field format a value type is shown with: which of the
// field format's sub-formats (and so which formatting formulas) apply.
#include <cstdint>

enum FieldFormatKind : int32_t {
    CommonOnlyFormatKind = 825,
    NumberFormatKind = 826,
    CurrencyFormatKind = 827,
    BooleanFormatKind = 828,
    DateFormatKind = 829,
    TimeFormatKind = 830,
    DateTimeFormatKind = 831,
    StringFormatKind = 832,
    AllSubFormatsKind = 833,
    NoFieldFormatKind = 834,
};

// By the field's internal value type; never AllSubFormatsKind.
int32_t GetFormatKindOfValueType(int32_t valueType);
