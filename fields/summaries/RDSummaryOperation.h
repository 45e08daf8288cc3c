#pragma once
// The table of summary operations (codes 0 to 18): the keyword that opens
// the operation in a formula, the percentage keyword of the six operations
// that have one, the string-table entry of the display name, and what the
// operation needs and prints.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct RDSummaryOperation {
    // "Sum (": the text that opens the operation in a formula.
    const char16_t* keyword;
    // "PercentOfSum ("; null for operations without a percentage form.
    const char16_t* percentageKeyword;
    // The English text of the display name, used when the string table
    // lacks it.
    const char16_t* displayName;
    // The summarized field must be numeric.
    bool numericOnly;
    // The operation parameter (N or P) is printed before the field.
    bool hasParameter;
    // The operation takes a second field.
    bool hasSecondField;
};

// Display names of operation `code` are string 22155 + code.
constexpr UINT SummaryOperationNameBaseId = 22155;
// "Percentage of %1s", which wraps the name of a percentage summary.
constexpr UINT SummaryPercentageNameId = 22174;

// The entry of `operation`; null outside 0 to 18.
const RDSummaryOperation* FindSummaryOperation(int32_t operation);

// The name of a summary as the designer shows it: the operation's display
// name formatted with `name` (and `secondName` for the two-field
// operations, `parameter` as %1d for those with a parameter), wrapped in
// "Percentage of %1s" when `percentage` is set. Empty for an unknown
// operation or an empty `name`.
CString FormatSummaryName(int32_t operation, const CString& name, const CString& secondName, int32_t parameter,
    bool percentage);
