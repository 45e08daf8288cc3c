#pragma once
// The report state keeps the sort of its saved records as record 37 (the
// key count and the option word of string comparison), one record 38 per
// key (groups first, then record sorts) and record 39.
#include "data/saved/SRSortFieldInfo.h"

#include <cstdint>

class CSRecordArchive;

namespace RecordSortInfoRecords {

inline constexpr uint16_t RecordTag = 37;
inline constexpr uint16_t EndTag = 39;
inline constexpr uint16_t RecordVersion = 0x0701;
// More keys than a record can be sorted by mark a damaged record.
inline constexpr uint16_t MaxKeys = 1024;

[[nodiscard]] uint32_t Store(CSRecordArchive& archive, const SRRecordSortInfo& info);
// The keys and the option word (the routine stays the report's); 14563 for
// a count past MaxKeys. `info` is unchanged on failure.
[[nodiscard]] uint32_t Load(CSRecordArchive& archive, uint16_t stopTag, SRRecordSortInfo& info);

} // namespace RecordSortInfoRecords
