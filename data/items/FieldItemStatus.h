#pragma once
// The codes under which a field item's load reports a failure of its own
// level, with the archive's code as the cause. They carry no text.
#include <cstdint>

namespace FieldItemStatus {
constexpr uint32_t FieldItemFailed = 31618;
constexpr uint32_t FieldOffsetItemFailed = 31619;
constexpr uint32_t DataItemFailed = 31620;
constexpr uint32_t SpecialVarItemFailed = 31621;
constexpr uint32_t FormulaItemFailed = 31622;
constexpr uint32_t SummaryItemFailed = 31623;
} // namespace FieldItemStatus
