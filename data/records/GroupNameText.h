#pragma once
// The display texts of group values: the name of the current group of a
// recurring record (its group-name field's value) and the texts of group
// values that value grids and detail grids show. Values are formatted
// through the value-text services that page formatting installs
// (DSValueTextServices.h); while none are installed, a value that needs
// formatting fails with 3 and the cause 14593.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DSCachedDataValue;
class DSDataValue;
class DSRecord;
class RDFieldDefinition;
class RDFieldFormat;
class RDGroupOptions;

// The text of a group value of `group`. The kind is `kindNumber` (a value
// in the number form, as the group's order formula gives it) divided by
// 100, 2 when none is given:
// - -1 the top-N others name, 0 the others name of a specified order, 1 no
//   text;
// - 2: for groups whose grouping kind takes the caller's text (1 and 5)
//   `altText` (none: no text); otherwise the text of `value` (none: no
//   text): a string as it is, any other value formatted by `format` (none:
//   the default format of its type) after a date, time or date-time is
//   turned into its group's period;
// - any other kind the name of a named group of a specified order: the
//   order formula numbers the n named groups -n - 1 to -2.
// A formatting failure is 3 with the formatter's code as the cause.
[[nodiscard]] uint32_t FormatGroupValueText(CString& text, const double* kindNumber, DSDataValue* value,
    const CString* altText, const RDGroupOptions& group, const RDFieldFormat* format);

// The name of `record`'s group under `group`: by the grouping kind, the
// value of the field grouped on (a string taken as it is for kind 0), the
// number value of the order formula of a specified order or top N (kinds 3
// to 5) and the text of the custom name formula (kinds 1 and 5), then
// FormatGroupValueText. A failure to read a value is 3 with its code as
// the cause.
[[nodiscard]] uint32_t GroupNameText(DSRecord& record, const RDGroupOptions& group, const RDFieldFormat* format,
    CString& text);
// The same text as a new cached value of `groupNameField` that the caller
// owns (none for an empty text); 14594 when it cannot be made.
[[nodiscard]] uint32_t GroupNameText(DSRecord& record, const RDGroupOptions& group, const RDFieldFormat* format,
    RDFieldDefinition* groupNameField, DSCachedDataValue*& value);
