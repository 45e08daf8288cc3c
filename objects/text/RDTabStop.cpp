/*
 * Reads and writes a tab stop in three forms: a tagged record, an older archive form that can be
 * loaded here, and a bare copy form. They share the order position, then alignment, but differ in
 * what surrounds the two values and in how the alignment is encoded. A non-zero status ends the
 * operation at once and is handed to the caller.
 */
#include "objects/text/RDTabStop.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_SERIAL(RDTabStop, CSObject, 0)
IMPLEMENT_SERIAL(RDTabStopList, CSObjectArray, 0)

uint32_t RDTabStop::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeLong(m_position))
        return status;
    if (uint32_t status = archive.writePackedWord(m_alignment))
        return status;
    return archive.endRecord();
}

uint32_t RDTabStop::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.readLong(m_position))
        return status;
    // The packed value is 16 bits wide and the member 32, so it goes through a local; the member
    // changes only after a successful read.
    uint16_t alignment = 0;
    if (uint32_t status = archive.readPackedWord(alignment))
        return status;
    m_alignment = alignment;
    return archive.endRecordRead();
}

uint32_t RDTabStop::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return CSObject::serialize(archive); }))
        return status;
    // The reference has no use here, but it must be read to bring the archive to the position that
    // follows it.
    CObject* dropped = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, dropped))
        return status;
    // Deleted only when this read made it: a reference back belongs to its owner.
    archive.discardWrongObject(dropped);
    if (uint32_t status = archive.readLongSafe(m_position))
        return status;
    return archive.readShortAsLongSafe(m_alignment);
}

// No tag, version or length is written, so loadCopy must read the same widths in the same order;
// change the two together.
uint32_t RDTabStop::storeCopy(CSArchive& archive) const
{
    if (uint32_t status = archive.writeLongSafe(m_position))
        return status;
    return archive.writeWordSafe(m_alignment);
}

uint32_t RDTabStop::loadCopy(CSArchive& archive)
{
    if (uint32_t status = archive.readLongSafe(m_position))
        return status;
    return archive.readShortAsLongSafe(m_alignment);
}
