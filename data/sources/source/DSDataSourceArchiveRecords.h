#pragma once
// The records a reading data source keeps in the data-source archive when
// the report is saved with its data: after the kind (record 54,
// DSDataSourceBase::writeKindRecord), the body (43) with the base record
// (66) nested in it, and the end record (47). The body holds
// the layout summary, the validity flags, the data date and time, and where
// the constant records and the totaller lie in their numbered streams; the
// bulk data itself lives in those streams (DSDataSourceSavedStreams.h).
//
// Readers trust nothing: every count is checked against the bytes left in
// its record before anything is allocated, and a record newer than this
// engine writes is refused with the archive's status.
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <vector>

class CSRecordArchive;

namespace DSDataSourceRecords {
constexpr uint16_t BodyTag = 43;
constexpr uint16_t BodyVersion = 0x0900;
// Body records below this version carry the five lengths as 16-bit words.
constexpr uint16_t WideLengthsVersion = 0x0702;
constexpr uint16_t BaseTag = 66;
constexpr uint16_t BaseVersion = 0x0701;
constexpr uint16_t EndTag = 47;
constexpr uint16_t EndVersion = 0x0701;
// The totaller stream's form written now, and the older one still read.
constexpr uint16_t TotallerStreamVersion = 0x0900;
constexpr uint16_t OlderTotallerStreamVersion = 0x0501;
// The kinds record 54 names.
constexpr uint16_t KindDataSource = 1;
constexpr uint16_t KindDrillDown = 2;
// Bounds of what a reader takes in (beyond: 14563).
constexpr uint32_t MostOffsets = 0x10000;
} // namespace DSDataSourceRecords

// Record 66: the child data sources, the conversion flags and the
// triggered alerts with their counts.
struct DSDataSourceBaseRecord {
    struct Child {
        uint32_t documentNumber = 0;
        int16_t index = -1;
        bool operator==(const Child&) const = default;
    };
    std::vector<Child> children;
    int16_t recordsConverted = 0;
    std::vector<CString> alertNames;
    int16_t totallerConverted = 0;
    // In the order of alertNames; a reader that finds no counts leaves
    // each at 1.
    std::vector<uint32_t> alertCounts;

    bool operator==(const DSDataSourceBaseRecord&) const = default;
};

// Record 43 as it is written and read; fields numbered as they follow one
// another in the record.
struct DSDataSourceBodyRecord {
    enum Count : size_t {
        ConstantDatabaseFields = 0,
        RecurringDatabaseFields,
        MemoFields,
        ConstantFormulaFields,
        RecurringFormulaFields,
        SpecialFields,
        CountKinds
    };
    enum Length : size_t {
        ConstantDatabaseLength = 0,
        DatabaseLength,
        ConstantFormulaLength,
        RecurringFormulaLength,
        SpecialFieldLength,
        LengthKinds
    };

    // The version the record was read with (written: BodyVersion).
    uint16_t version = DSDataSourceRecords::BodyVersion;
    std::array<uint16_t, CountKinds> counts{};
    std::array<uint32_t, LengthKinds> lengths{};
    uint32_t recordsSaved = 0;
    int32_t dataDate = -1;
    int32_t dataTime = -1;
    int16_t savedRecordsValid = 0;
    int16_t formulasValid = 0;
    int16_t totallerValid = 0;
    uint32_t constantStreamNumber = 0;
    // Written and read only while totallerValid is not 0.
    uint32_t totallerStreamNumber = 0;
    uint16_t totallerStreamVersion = DSDataSourceRecords::TotallerStreamVersion;
    int16_t sortValid = 0;
    int16_t savedFormulaStateFollows = 0;
    uint32_t totallerStart = 0;
    uint32_t totallerLength = 0;
    uint32_t constantStart = 0;
    uint32_t constantLength = 0;
    // Set by a reader when the record ends before the stream's place.
    bool totallerOldForm = false;
    bool constantOldForm = false;
    bool hasDatabaseOffsets = false;
    std::vector<uint32_t> databaseOffsets;
    // The formula offsets are written as a list of none; a reader takes
    // whatever list it finds.
    bool hasFormulaOffsets = false;
    std::vector<uint32_t> formulaOffsets;
    // Field 33: read back, or the constant formula length when absent.
    uint32_t constantFormulaImageLength = 0;

    bool operator==(const DSDataSourceBodyRecord&) const = default;
};

namespace DSDataSourceRecords {
[[nodiscard]] uint32_t storeBase(CSRecordArchive& archive, const DSDataSourceBaseRecord& base);
// Finds record 66 (up to BaseVersion) and reads it; absent fields take the
// values the format gives them (totaller converted = records converted,
// counts 1).
[[nodiscard]] uint32_t loadBase(CSRecordArchive& archive, DSDataSourceBaseRecord& base);

// Record 43 with `base` nested first. The constant formula length is
// written again as field 33.
[[nodiscard]] uint32_t storeBody(CSRecordArchive& archive, const DSDataSourceBodyRecord& body,
    const DSDataSourceBaseRecord& base);
// Finds record 43 (up to BodyVersion), reads `base` and the fields, skips
// what else the record holds. The totaller stream version other than the
// current one clears totallerValid, except the older one, which sets it.
[[nodiscard]] uint32_t loadBody(CSRecordArchive& archive, DSDataSourceBodyRecord& body,
    DSDataSourceBaseRecord& base);

[[nodiscard]] uint32_t storeEnd(CSRecordArchive& archive);
[[nodiscard]] uint32_t loadEnd(CSRecordArchive& archive);
} // namespace DSDataSourceRecords
