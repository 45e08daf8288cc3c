#pragma once
// The codes under which the records report a failure of their own, with
// the failing code as the cause. They carry no text.
#include <cstdint>

namespace DSRecordStatus {
// A field value could not be made (the cause: 14594 "Memory full.").
constexpr uint32_t FieldValueFailed = 1;
// A group-name text could not be made: a value of the group could not be
// read, or the value could not be formatted.
constexpr uint32_t GroupNameTextFailed = 3;
// The data source could not fill the print-time values of a summary's
// group level.
constexpr uint32_t PrintTimeValuesFailed = 6;
} // namespace DSRecordStatus
