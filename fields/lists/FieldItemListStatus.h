#pragma once
// Status codes of the field lists; each is also the string-table id of its
// message.
#include <cstdint>

namespace FieldItemListStatus {
// The database tree could not be built (the cause says why).
constexpr uint32_t DatabaseTreeFailed = 28968;
// The designer's field list could not be filled (the cause says why).
constexpr uint32_t FieldListFailed = 28970;
// "Error in building SQL Expression list."
constexpr uint32_t SQLExpressionListFailed = 31499;
} // namespace FieldItemListStatus
