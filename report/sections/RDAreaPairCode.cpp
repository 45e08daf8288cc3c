/*
 * Moves the nested location codes to and from two forms, tagged records and the legacy archive.
 * The pair and area levels keep their work in non-virtual helpers, which the next level calls
 * before it handles its own value, so the values run from the outermost location inwards. The
 * first non-zero status ends a call and goes straight up to the caller, leaving the record or
 * archive where it stopped. No value carries a name, so writer and reader must keep the same
 * order.
 */
#include "report/sections/RDAreaPairCode.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/records/RecordFormat.h"

uint32_t RDAreaPairCode::store(CSRecordArchive& archive) const
{
    return storePairRecord(archive);
}

uint32_t RDAreaPairCode::read(CSRecordArchive& archive)
{
    return readPairRecord(archive);
}

uint32_t RDAreaPairCode::serialize(CSArchive& archive)
{
    return serializePair(archive);
}

uint32_t RDAreaPairCode::storePairRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writePackedWord(m_kind))
        return status;
    if (uint32_t status = archive.writeWord(m_groupIndex))
        return status;
    return archive.endRecord();
}

uint32_t RDAreaPairCode::readPairRecord(CSRecordArchive& archive)
{
    // The version and length found are not looked at afterwards: the same two values are read
    // whatever the record's version.
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // Read into a local, so m_kind changes only once the group index has been read as well;
    // m_groupIndex itself is filled directly.
    uint32_t kind = 0;
    if (uint32_t status = archive.readPackedWord(kind))
        return status;
    if (uint32_t status = archive.readWord(m_groupIndex))
        return status;
    m_kind = kind;
    return archive.endRecordRead();
}

uint32_t RDAreaPairCode::serializePair(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        // Only the low 16 bits of the kind go into this form.
        if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(m_kind)))
            return status;
        return archive.writeWordSafe(m_groupIndex);
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    int16_t kind = 0;
    if (uint32_t status = archive.readShortSafe(kind))
        return status;
    // Widens with the sign: 1 to 4 come back unchanged, while a stored -1 becomes 0xFFFFFFFF.
    m_kind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    return archive.readWordSafe(m_groupIndex);
}

uint32_t RDAreaCode::store(CSRecordArchive& archive) const
{
    return storeAreaRecord(archive);
}

uint32_t RDAreaCode::read(CSRecordArchive& archive)
{
    return readAreaRecord(archive);
}

uint32_t RDAreaCode::serialize(CSArchive& archive)
{
    return serializeArea(archive);
}

uint32_t RDAreaCode::storeAreaRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    // The helper, not the virtual store(): on an area code that call would dispatch back to
    // RDAreaCode::store and recurse without end.
    if (uint32_t status = storePairRecord(archive))
        return status;
    if (uint32_t status = archive.writeShort(m_header))
        return status;
    return archive.endRecord();
}

uint32_t RDAreaCode::readAreaRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readPairRecord(archive))
        return status;
    if (uint32_t status = archive.readShort(m_header))
        return status;
    return archive.endRecordRead();
}

uint32_t RDAreaCode::serializeArea(CSArchive& archive)
{
    // The pair's part handles both directions itself, so it runs before the direction is tested
    // here.
    if (uint32_t status = serializePair(archive))
        return status;
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        return archive.writeWordSafe(static_cast<uint16_t>(m_header));
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    uint16_t header = 0;
    if (uint32_t status = archive.readWordSafe(header))
        return status;
    // The flag travels as an unsigned word and is cast back, which keeps its bits: -1 is written
    // as 0xFFFF and read as -1 again.
    m_header = static_cast<int16_t>(header);
    return 0;
}

uint32_t RDSectionCode::store(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    // Opened outside and closed last, this record encloses the area's. Section 4 of the header
    // area of the group at index 2 gives 157 { 156 { 155 { 3, 2 }, 1 }, 4 }.
    if (uint32_t status = storeAreaRecord(archive))
        return status;
    if (uint32_t status = archive.writeWord(m_number))
        return status;
    return archive.endRecord();
}

uint32_t RDSectionCode::read(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readAreaRecord(archive))
        return status;
    if (uint32_t status = archive.readWord(m_number))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSectionCode::serialize(CSArchive& archive)
{
    // Unlike the records, the legacy levels follow one another without nesting. Section 4 of the
    // header area of the group at index 2 is the run 0x500, 3, 2, 0x500, 1, 0x500, 4.
    if (uint32_t status = serializeArea(archive))
        return status;
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        return archive.writeWordSafe(m_number);
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    return archive.readWordSafe(m_number);
}
