#pragma once
// The classes of a selection of report objects, by the kinds of the
// objects it holds, which decide the editor a designer opens for it; and
// the value type that stands for a field's internal value type when
// selections of field objects are compared.
#include <cstdint>

enum RDSelectionClass : int16_t {
    // Field objects only, all of one representative value type.
    SelectionFieldsOfOneType = 0,
    // Field objects only, of more than one representative value type.
    SelectionFieldsOfMixedTypes = 1,
    SelectionFieldsAndText = 2,
    SelectionText = 3,
    SelectionBoxes = 4,
    SelectionLines = 5,
    SelectionLinesAndBoxes = 6,
    SelectionSubreports = 7,
    SelectionSubreportsAndFields = 8,
    // Subreports and text objects, with or without field objects.
    SelectionSubreportsAndText = 9,
    // Anything else; there is no class 10.
    SelectionOther = 11,
};

// The representative of an internal field value type: 4 for the integer
// types 0 to 5; 6 to 10 (number, currency, boolean, date, time) and 15
// (date-time) as they are; 11 for the string and memo types 11 to 13; 255
// (none) for every other value.
int32_t RepresentativeValueType(int32_t valueType);
