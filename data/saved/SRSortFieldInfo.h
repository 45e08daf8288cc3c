#pragma once
// The sort the saved records were read under: one SRSortFieldInfo per sort
// field (stored as record 38) and the two values of the sort criteria.
#include "foundation/object/CSObject.h"
#include "report/definition/RDReportDefinition.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSRecordArchive;

class SRSortFieldInfo : public CSObject {
    DECLARE_DYNAMIC(SRSortFieldInfo)
public:
    static constexpr uint16_t RecordTag = 38;
    static constexpr uint16_t RecordVersion = 0x701;
    // The version written when the offset needs 32 bits.
    static constexpr uint16_t WideVersion = 0x702;
    // The kind of a field whose place its field item gives.
    static constexpr uint32_t PlacedByItem = 1;
    static constexpr uint32_t StringType = 11;
    // The field item's reference when there is none.
    static constexpr uint16_t NoFieldItem = 0xFFFF;

    SRSortFieldInfo() = default;
    SRSortFieldInfo(const SRSortFieldInfo& other);
    SRSortFieldInfo& operator=(const SRSortFieldInfo& other);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the next record, which must be record 38 (14563) of a version up
    // to 0x702 (14598); the direction only while bytes remain. A string
    // field whose length is half its field item's byte length (`itemBytes`,
    // 0: unknown) counted characters and has it doubled. Unchanged on
    // failure.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive, uint32_t itemBytes = 0);

    // Equal value type, kind, length, the two values, field item and
    // direction; offsets count unless the kind is PlacedByItem, where two
    // infos without field item must agree in their 16-bit value instead.
    bool operator==(const SRSortFieldInfo& other) const;

    // The first of the two values carries the key's flags.
    static constexpr uint32_t DateTimeFlag = 8;
    static constexpr int16_t Ascending = 0;
    static constexpr int16_t Descending = 1;

    uint32_t valueType = 0;
    uint32_t kind = 0;
    uint16_t length = 0;
    uint32_t offset = 0;
    // The index of the field's value among the record's null flags.
    uint16_t value = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    // The field item, by its place in the data source's field list; the
    // data source resolves it.
    uint16_t fieldItem = NoFieldItem;
    int16_t direction = 0;
};

class SRRecordSortInfo : public CSObject {
    DECLARE_DYNAMIC(SRRecordSortInfo)
public:
    SRRecordSortInfo() = default;

    // Adds `info` unless an equal one is there; false when it was not
    // added (equal, or no memory).
    bool addUnlessPresent(const SRSortFieldInfo& info);
    // Equal counts and first values, and each pair of infos equal.
    bool operator==(const SRRecordSortInfo& other) const;
    // Each pair of field infos equal, whatever the two values.
    bool hasSameFields(const SRRecordSortInfo& other) const;
    void clear() { fields.clear(); }

    uint32_t first = 0;
    // The report's option word of string comparison.
    uint32_t second = 0;
    // The running report's string comparison: never stored or compared.
    RDReportDefinition::StringCompareRoutine compare = nullptr;
    uintptr_t compareContext = 0;
    std::vector<std::unique_ptr<SRSortFieldInfo>> fields;
};
