#pragma once
// What every record of the report structure shares: the version word its
// records are written with, the stop tag of every search (the report file's
// end-of-document record), the legacy version word, and the way from an
// archive to the report it reads or writes.
#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDReportDefinition;
class RDReportDocument;

namespace RecordFormat {
constexpr uint16_t Version = 0x700;
constexpr uint16_t StopTag = 101;
constexpr uint16_t LegacyVersion = 0x500;

// Reads a version word that must be 0x500; 14598 otherwise.
[[nodiscard]] uint32_t readLegacyVersion(CSArchive& archive);
// Reads a version word that must be 0x500 or `alternative`; its value in
// `version`, 14598 for anything else.
[[nodiscard]] uint32_t readLegacyVersion(CSArchive& archive, uint16_t alternative, uint16_t& version);
// Reads a version word that must lie from 0x500 to `newest`; its value in
// `version`, 14598 for anything else.
[[nodiscard]] uint32_t readLegacyVersionUpTo(CSArchive& archive, uint16_t newest, uint16_t& version);
// 14596 unless the archive is loading.
[[nodiscard]] uint32_t requireLoading(CSArchive& archive);

// The opening every legacy reader shares: 14596 unless the archive is
// loading; then the base class's legacy fields through `loadBase` (never
// called while storing, where a base would write); then the version word,
// which must lie from 0x500 to `newest` (14598 otherwise), its value in
// `version`.
template <typename LoadBase>
[[nodiscard]] uint32_t beginLegacyLoad(CSArchive& archive, LoadBase&& loadBase, uint16_t newest, uint16_t& version)
{
    if (uint32_t status = requireLoading(archive))
        return status;
    if (uint32_t status = loadBase())
        return status;
    return readLegacyVersionUpTo(archive, newest, version);
}
// The same with version 0x500 only.
template <typename LoadBase> [[nodiscard]] uint32_t beginLegacyLoad(CSArchive& archive, LoadBase&& loadBase)
{
    uint16_t version = 0;
    return beginLegacyLoad(archive, loadBase, LegacyVersion, version);
}
// The same for a class whose base keeps no legacy fields.
[[nodiscard]] uint32_t beginLegacyLoad(CSArchive& archive, uint16_t newest, uint16_t& version);
[[nodiscard]] uint32_t beginLegacyLoad(CSArchive& archive);

// Reads the header of the next record, whose tag tells which kind of item
// follows; 14598 when the record is newer than Version.
[[nodiscard]] uint32_t readKindHeader(CSRecordArchive& archive, uint16_t& tag, uint32_t& length);

// Closes a legacy archive, turning a failure into its status.
[[nodiscard]] uint32_t closeArchive(CSArchive& archive);

// The report document the archive belongs to, and its definition (the one
// being read while there is one); none for an archive without one.
RDReportDocument* reportDocument(CSRecordArchive& archive);
RDReportDefinition* reportDefinition(CSRecordArchive& archive);
RDReportDocument* reportDocument(CSArchive& archive);
RDReportDefinition* reportDefinition(CSArchive& archive);
} // namespace RecordFormat
