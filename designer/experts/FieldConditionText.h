#pragma once
// A field's condition (FieldRange) written as selection-formula text:
// "{orders.freight} in 10 to 20", "not ({orders.country} in ["A", "B"])",
// "{orders.order_date} in LastFullMonth". Codes 11, 12, 19, 20, 23, 24, 26
// and 27 have no text; code 25 is written as the raw text given.
#include "data/ranges/FieldRange.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Appends the condition's text to `output`: " and\r\n" (`andJoin`) or
// " or\r\n" first when `output` is not empty. Code 0 writes "F = F" when
// `anyValue` is set, else nothing.
void WriteFieldCondition(CString& output, const FieldRange& condition, const CString& rawText, bool andJoin,
    bool anyValue);
// The same with the field's text `fieldText` given.
void WriteConditionText(const FieldRange& condition, const CString& fieldText, const CString& rawText, bool andJoin,
    CString& output);
// Appends value `index` as a literal for a field of `fieldValueType`: a
// string field's text quoted with the formula language's escapes (the
// quote doubled, line breaks as chr calls), a raw text unchanged; with no
// such value the empty literal of the type ("0", "False", "Date (0, 0, 0)",
// two double quotes ...).
void WriteConditionValue(CString& output, const FieldValueList& values, size_t index, int32_t fieldValueType);
