#pragma once
// How the saved records are sorted: the report's string comparison routine
// and option word, and one key per sort field (groups first, then record
// sorts), each placed by its offset, width and null index in the record.
//
// Stored by the report state as record 37, a record 38 per key, record 39.
#include "report/definition/RDReportDefinition.h"

#include <cstdint>
#include <vector>

class CSRecordArchive;

struct SRSortFieldInfo {
    // Flags.
    static constexpr uint16_t DateTimeFlag = 8;
    // Field kinds: 0 database, 1 formula (the original-order slots count as
    // such), 2 other.
    uint16_t fieldKind = 0;
    int32_t valueType = 0;
    uint32_t offset = 0;
    uint32_t width = 0;
    uint16_t nullIndex = 0;
    uint16_t ascending = 1;
    uint16_t flags = 0;

    bool operator==(const SRSortFieldInfo&) const = default;
};

class SRRecordSortInfo {
public:
    static constexpr uint16_t RecordTag = 37;
    static constexpr uint16_t KeyTag = 38;
    static constexpr uint16_t EndTag = 39;
    static constexpr uint16_t RecordVersion = 0x0701;
    // More keys than a record can be sorted by mark a damaged record.
    static constexpr uint16_t MaxKeys = 1024;

    RDReportDefinition::StringCompareRoutine compare = nullptr;
    uintptr_t compareContext = 0;
    uint32_t optionWord = 0;
    std::vector<SRSortFieldInfo> keys;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    // The keys (the routine stays the report's); 14563 for a count past
    // MaxKeys.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive, uint16_t stopTag);
};
