#pragma once
// A writer of data sources as older versions stored them in the object
// archive, written from the layout the engine reads: the fields of the data
// source in their stored order with the report state's older parts (here
// with empty lists), the saved records of the format before batches, the
// totaller stream's place. Tests and the fuzz corpus use it.
#include "data/parameters/DSDataSourceParameters.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace olddatasource {

struct OldDataSource {
    uint16_t kind = 1;
    uint16_t version = 0x0502;
    uint16_t recurringDatabaseFields = 2;
    uint16_t memoFields = 0;
    uint16_t recurringFormulaFields = 1;
    uint16_t specialFields = 3;
    uint16_t specialFieldLength = 24;
    uint16_t databaseRecordLength = 40;
    uint16_t recurringFormulaLength = 12;
    uint32_t recordsSaved = 250;
    int32_t dataDate = 730000;
    int32_t dataTime = 45296;
    int16_t savedRecordsValid = 1;
    int16_t formulasValid = 0;
    // With formulas valid: whether a formula state follows, and its number
    // slots (the variable's index among the shared and global ones, the
    // value) and library states (name, bytes) in the older form 0x501.
    bool storedFormulaState = false;
    uint16_t formulaStateKind = 0;
    std::vector<std::pair<int16_t, double>> formulaNumbers;
    std::vector<std::pair<std::u16string, std::vector<uint8_t>>> formulaLibraries;
    int16_t totallerValid = 1;
    int16_t sortValid = 1;
    uint16_t constantFormulaFields = 1;
    uint16_t constantFormulaLength = 8;
    uint32_t constantStreamNumber = 40;
    // With version 0x0502 only.
    uint16_t totallerStreamVersion = 0x0501;
    uint32_t totallerStreamNumber = 41;
    // The saved records' own numbers: record, memo, formula, unused, index.
    uint32_t savedRecordStreams[5] = {42, 0, 43, 0, 44};
};

// Writes `source` as one entry of an older data-source stream.
inline uint32_t writeOldDataSource(CSArchive& a, const OldDataSource& s)
{
    const auto words = [&a](std::initializer_list<uint16_t> values) -> uint32_t {
        for (uint16_t value : values) {
            if (const uint32_t status = a.writeWordSafe(value))
                return status;
        }
        return Status::Ok;
    };
    // A selection item of the older form without a field: the field item's
    // version, no field, the offset item's version, offset and number, the
    // formula item's version.
    const auto emptyItem = [&]() { return words({0x0500, 1, 0x0500, 0, 0, 0x0500}); };
    uint32_t status = a.writeShortSafe(0);
    status = status ? status : words({s.kind});
    // The base: no parameters, no children.
    status = status ? status : a.writeShortSafe(1);
    status = status ? status : words({0, s.version});
    // Part 1, the platform.
    status = status ? status : words({0x0500});
    status = status ? status : a.writeShortSafe(1);
    status = status ? status : words({s.recurringDatabaseFields, s.memoFields, s.recurringFormulaFields, 0});
    // Part 2, the print-time formula count.
    status = status ? status : words({0});
    status = status ? status : words({0, 0, s.specialFields, s.specialFieldLength, s.databaseRecordLength,
                                         s.recurringFormulaLength, 0});
    status = status ? status : a.writeDwordSafe(s.recordsSaved);
    status = status ? status : words({0});
    status = status ? status : a.writeLongSafe(s.dataDate);
    status = status ? status : a.writeLongSafe(s.dataTime);
    // Part 3, four empty item lists; part 4, the two selection items; part
    // 5, no special variables or summaries; part 6, no group infos.
    status = status ? status : words({0, 0, 0, 0});
    status = status ? status : emptyItem();
    status = status ? status : emptyItem();
    status = status ? status : words({0, 0, 0, 0});
    for (int16_t flag : {s.savedRecordsValid, s.formulasValid, s.totallerValid, s.sortValid})
        status = status ? status : a.writeShortSafe(flag);
    status = status ? status : words({s.constantFormulaFields, 0, s.constantFormulaLength});
    status = status ? status : a.writeDwordSafe(s.constantStreamNumber);
    status = status ? status : words({0});
    if (s.savedRecordsValid) {
        status = status ? status : words({0x0500, s.databaseRecordLength, s.recurringFormulaLength, 0, 0});
        status = status ? status : a.writeDwordSafe(s.recordsSaved);
        for (int i = 0; i < 6; ++i)
            status = status ? status : a.writeShortSafe(0);
        status = status ? status : words({0});
        for (uint32_t number : s.savedRecordStreams)
            status = status ? status : a.writeDwordSafe(number);
        status = status ? status : a.writeShortSafe(0);
    }
    if (s.formulasValid)
        status = status ? status : a.writeShortSafe(s.storedFormulaState ? 0 : 1);
    if (s.formulasValid && s.storedFormulaState) {
        status = status ? status : words({0x0501, s.formulaStateKind, static_cast<uint16_t>(s.formulaNumbers.size())});
        for (const auto& [variable, amount] : s.formulaNumbers) {
            status = status ? status : a.writeShortSafe(variable);
            status = status ? status : words({0});
            status = status ? status : a.writeDoubleSafe(amount);
        }
        status = status ? status : words({static_cast<uint16_t>(s.formulaLibraries.size())});
        for (const auto& [name, bytes] : s.formulaLibraries) {
            status = status ? status : a.writeStringSafe(CString(std::u16string_view(name)));
            status = status ? status : a.writeDwordSafe(static_cast<uint32_t>(bytes.size()));
            for (uint8_t byte : bytes)
                status = status ? status : a.writeByteSafe(byte);
        }
    }
    if (s.totallerValid) {
        if (s.version == 0x0502)
            status = status ? status : words({s.totallerStreamVersion});
        status = status ? status : a.writeDwordSafe(s.totallerStreamNumber);
    }
    return status;
}

// A drill-down as older versions stored it: its parameters in the base's
// part, no children, the version word and, when given, the master's
// parameters (a present flag, their kind and their own older form).
inline uint32_t writeOldDrillDown(CSArchive& a, const DSDataSourceParameters& own,
    const DSDataSourceParameters* masters, uint16_t version = 0x0500, uint16_t mastersKind = 1)
{
    uint32_t status = a.writeShortSafe(0);
    status = status ? status : a.writeWordSafe(static_cast<uint16_t>(2));
    status = status ? status : a.writeShortSafe(0);
    status = status ? status : a.writeWordSafe(static_cast<uint16_t>(1));
    status = status ? status : own.storeLegacy(a);
    status = status ? status : a.writeWordSafe(static_cast<uint16_t>(0));
    status = status ? status : a.writeWordSafe(version);
    status = status ? status : a.writeShortSafe(masters ? 1 : 0);
    if (masters) {
        status = status ? status : a.writeWordSafe(mastersKind);
        status = status ? status : masters->storeLegacy(a);
    }
    return status;
}

} // namespace olddatasource
