/*
 * Saves and loads the link between a report object and a guideline, both as records and from an
 * older archive form. The base class holds the object, the attachments and two values; the derived
 * class adds the guideline and wraps the base's record in its own. An object is stored as identity
 * words and looked up again on reading, so the section or report must be able to resolve it by
 * then. The constructor, readRecord and takeSnapshot enter a guideline connection in the lists of
 * its object and guideline, and the destructor takes it out.
 */
#include "report/sections/RDConnection.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGuideline.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDConnection, CSObject, 0)
IMPLEMENT_SERIAL(RDGuidelineConnection, RDConnection, 0)

RDConnection::RDConnection(RDReportObject* object, int32_t horizontal, int32_t vertical, int32_t first, int32_t second)
    : m_object(object), m_horizontal(horizontal), m_vertical(vertical), m_firstValue(first), m_secondValue(second)
{
}

// The object is located before the record is begun, so one that has no identity fails with nothing
// written. Without an object the identity is written as default-constructed.
uint32_t RDConnection::store(CSRecordArchive& archive)
{
    RDObjectIdentity identity;
    if (m_object && !m_object->locate(identity))
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(identity.words[0])))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(identity.words[1])))
        return status;
    if (uint32_t status = archive.writeLong(m_firstValue))
        return status;
    if (uint32_t status = archive.writeLong(m_secondValue))
        return status;
    if (uint32_t status = archive.writePackedWord(m_horizontal))
        return status;
    if (uint32_t status = archive.writePackedWord(m_vertical))
        return status;
    // Words 2 to 5 go last, after the attachments, because readConnectionRecord treats them as an
    // optional tail.
    for (int i = 2; i <= 5; ++i) {
        if (uint32_t status = archive.writeShort(static_cast<int16_t>(identity.words[i])))
            return status;
    }
    return archive.endRecord();
}

// Fills the members in the order store wrote them and resolves the object last, once the whole
// identity is known. Joining the object's list is left to the caller.
uint32_t RDConnection::readConnectionRecord(CSRecordArchive& archive, RDSection* section)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RDObjectIdentity identity;
    if (uint32_t status = archive.readWord(identity.words[0]))
        return status;
    if (uint32_t status = archive.readWord(identity.words[1]))
        return status;
    if (uint32_t status = archive.readLong(m_firstValue))
        return status;
    if (uint32_t status = archive.readLong(m_secondValue))
        return status;
    uint16_t horizontal = 0;
    uint16_t vertical = 0;
    if (uint32_t status = archive.readPackedWord(horizontal))
        return status;
    if (uint32_t status = archive.readPackedWord(vertical))
        return status;
    m_horizontal = horizontal;
    m_vertical = vertical;
    // A shorter record simply ends the loop and the unread words keep their defaults: with room
    // for two more words, words 2 and 3 are filled and 4 and 5 are not.
    for (int i = 2; i <= 5 && archive.bytesLeftInRecord() > 0; ++i) {
        if (uint32_t status = archive.readWord(identity.words[i]))
            return status;
    }
    m_object = nullptr;
    // An empty identity means no object and is valid. One that is not empty but resolves to
    // nothing fails the read.
    if (!identity.isEmpty()) {
        if (section) {
            m_object = section->resolveObject(identity);
        } else if (RDReportDefinition* definition = RecordFormat::reportDefinition(archive)) {
            m_object = definition->resolveObject(identity);
        }
        if (!m_object)
            return ReportError(Status::NotSupported);
    }
    return archive.endRecordRead();
}

uint32_t RDConnection::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(
            archive, [&] { return CSObject::serialize(archive); }, 0x501, version))
        return status;
    // The object is in the stream for LegacyVersion alone; for another version m_object stays as
    // it was.
    if (version == RecordFormat::LegacyVersion) {
        if (uint32_t status = archive.readObjectOfKindSafe(m_object))
            return status;
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    uint16_t horizontal = 0;
    uint16_t vertical = 0;
    if (uint32_t status = archive.readWordSafe(horizontal))
        return status;
    if (uint32_t status = archive.readWordSafe(vertical))
        return status;
    m_horizontal = horizontal;
    m_vertical = vertical;
    if (uint32_t status = archive.readLongSafe(m_firstValue))
        return status;
    return archive.readLongSafe(m_secondValue);
}

// Either pointer may be null, and that list is then skipped.
RDGuidelineConnection::RDGuidelineConnection(RDReportObject* object, int32_t horizontal, int32_t vertical,
    RDGuideline* guideline, int32_t first, int32_t second)
    : RDConnection(object, horizontal, vertical, first, second), m_guideline(guideline)
{
    if (object)
        object->addConnection(this);
    if (guideline)
        guideline->addConnection(this);
}

// The lists were handed this pointer, so staying in one would leave it dangling there.
RDGuidelineConnection::~RDGuidelineConnection()
{
    if (m_guideline)
        m_guideline->removeConnection(this);
    if (RDReportObject* object = getObject())
        object->removeConnection(this);
}

// Record 274 has no fields of its own here; the base call nests record 273 inside it. The
// guideline is not written, since readRecord gets it from its caller.
uint32_t RDGuidelineConnection::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = RDConnection::store(archive))
        return status;
    return archive.endRecord();
}

uint32_t RDGuidelineConnection::readRecord(CSRecordArchive& archive, RDGuideline* guideline, RDSection* section)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readConnectionRecord(archive, section))
        return status;
    // readConnectionRecord has already closed the inner record; this closes the outer one.
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The lists are joined after both records are closed, so a failed read adds this connection to
    // neither.
    m_guideline = guideline;
    if (RDReportObject* object = getObject())
        object->addConnection(this);
    if (guideline)
        guideline->addConnection(this);
    return 0;
}

uint32_t RDGuidelineConnection::serialize(CSArchive& archive)
{
    if (uint32_t status = RDConnection::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_guideline))
        return status;
    return 0;
}

// Meant for a connection that is in no list yet, as it joins the new lists without leaving former
// ones. The two values are not touched.
void RDGuidelineConnection::takeSnapshot(RDReportObject* object, int32_t horizontal, int32_t vertical,
    RDGuideline* guideline)
{
    setObject(object);
    setAttachments(horizontal, vertical);
    m_guideline = guideline;
    if (object)
        object->addConnection(this);
    if (guideline)
        guideline->addConnection(this);
}

// The unique_ptr owns the connection until the read succeeds, so a failure deletes it and hands
// back null. On success the caller owns it.
uint32_t readGuidelineConnection(CSRecordArchive& archive, RDGuideline* guideline, RDSection* section,
    RDGuidelineConnection*& connection)
{
    connection = nullptr;
    std::unique_ptr<RDGuidelineConnection> made(new (std::nothrow) RDGuidelineConnection);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readRecord(archive, guideline, section))
        return status;
    connection = made.release();
    return 0;
}
