#pragma once
// The codes under which the info items and the report state's rebuilds of
// them report a failure, with the failing code as the cause. They carry no
// text.
#include <cstdint>

namespace InfoItemStatus {
// The grouping infos could not be rebuilt.
constexpr uint32_t GroupingInfoFailed = 29714;
// A group info item of the older form could not be read.
constexpr uint32_t GroupInfoLegacyFailed = 31625;
// A cross-tab info item of the older form could not be read.
constexpr uint32_t CrossTabInfoLegacyFailed = 31630;
} // namespace InfoItemStatus
