#pragma once
// A value typed into a condition panel's value box, as the condition's
// value for the field: a parameter reference ("{?" name "}") of a
// parameter the report has, or a text that parses as the field's type.
// Anything else is refused, never passed on as formula text.
#include "data/ranges/FieldRange.h"
#include "platform/mfc/core/CString.h"

class RDFieldDefinition;

enum class ConditionValueTextResult {
    Value,
    // "{?" not followed by the name of one of the report's parameters and
    // "}", or a reference holding further braces.
    BadParameter,
    // A text that is no value of the field's type.
    NotParsed,
};

ConditionValueTextResult ValueFromControlText(const CString& text, RDFieldDefinition& field, FieldRangeValue& value);
