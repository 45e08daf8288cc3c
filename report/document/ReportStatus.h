#pragma once
// Status codes of the report structure and its field references; each is
// also the string-table id of its message.
#include <cstdint>

namespace ReportStatus {
// A field error without message text (links that cannot be stored).
constexpr uint32_t FieldError = 28935;
// "The field %1s does not exist in the database of this report."
constexpr uint32_t DatabaseFieldMissing = 28961;
// A database field definition could not be made.
constexpr uint32_t DatabaseFieldFailed = 28962;
// A formula or custom function field could not be made.
constexpr uint32_t FormulaFieldFailed = 28963;
// A special-variable field could not be made.
constexpr uint32_t SpecialVarFieldFailed = 28965;
// A summary field could not be made.
constexpr uint32_t SummaryFieldFailed = 28966;
// "The summary %1s cannot be computed: it summarizes a value known only
// while pages are printed." (a running total or a print-time formula).
constexpr uint32_t SummaryOfPrintTimeValue = 30337;
// The group name field of a group could not be made.
constexpr uint32_t GroupNameFieldFailed = 28967;
// A field reference of the legacy form could not be written or resolved.
constexpr uint32_t FieldReferenceFailed = 28971;
// An OLAP dimension, generation or grid summary field could not be made.
constexpr uint32_t OlapFieldFailed = 28972;
// A running total field could not be made.
constexpr uint32_t RunningTotalFieldFailed = 28973;
// A specified-order group without named groups (no text).
constexpr uint32_t NoSpecifiedGroups = 29849;
constexpr uint32_t NotGroupArea = 31411;
constexpr uint32_t NotDetailArea = 31412;
// "Error in creating SQL Expression."
constexpr uint32_t SQLExpressionFieldFailed = 31489;
// "Error in compiling SQL Expression :\n%1s."
constexpr uint32_t SQLExpressionError = 31492;
// "Logon failed.": the database cannot be reached.
constexpr uint32_t LogonFailed = 31816;
} // namespace ReportStatus
