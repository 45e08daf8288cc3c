#pragma once
// The totaller's own status codes. They have no message texts of their
// own; string 30336 heads them.
#include "report/document/ReportStatus.h"

#include <cstdint>

namespace DSTotallerStatus {
constexpr uint32_t Group = 30336;
// A group's summaries, child node or totallers could not be made ready.
constexpr uint32_t InitializeFailed = 30338;
// A group summary over a field whose value is known only while pages are
// printed (a running total, or a formula evaluated while printing): such a
// summary would see one record's value, not the group's.
constexpr uint32_t SummaryOfPrintTimeField = ReportStatus::SummaryOfPrintTimeValue;
} // namespace DSTotallerStatus
