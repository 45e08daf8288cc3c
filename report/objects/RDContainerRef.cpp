/*
 * Resolves, loads and saves the place a report object holds. A record load enters through
 * readContainerRef, which picks the kind from the tag and lets its readRecord take the offset; a
 * legacy load runs serialize, which does the base part first and then the kind's own fields in
 * stream order. Records carry the offset alone, so the section, grid object or anchor is set
 * separately through the setters. A status of 0 means success, and the first other status ends the
 * operation and is passed up.
 */
#include "report/objects/RDContainerRef.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDContainerRef, CSObject, 0)
IMPLEMENT_SERIAL(RDReportContainerRef, RDContainerRef, 0)
IMPLEMENT_SERIAL(RDSectionContainerRef, RDContainerRef, 0)
IMPLEMENT_SERIAL(RDGridObjectContainerRef, RDContainerRef, 0)
IMPLEMENT_SERIAL(RDTextContainerRef, RDContainerRef, 0)
IMPLEMENT_SERIAL(RDGridSectionHeadingContainerRef, RDContainerRef, 0)

namespace {

// No origin counts as (0, 0), so the result is then the bare offset. An origin at (1440, 300) with
// offset (100, -20) gives (1540, 280).
POINT offsetFrom(const RDReportObject* origin, const POINT& offset)
{
    POINT point = origin ? origin->getTopLeft() : POINT{0, 0};
    point.x += offset.x;
    point.y += offset.y;
    return point;
}

} // namespace

// There is no content to take, so the record is closed at once. An override has to end the record
// too, as readOffset does for the stored kinds, or the archive would still stand inside it.
uint32_t RDContainerRef::readRecord(CSRecordArchive& archive, uint32_t)
{
    return archive.endRecordRead();
}

void RDContainerRef::setLeft(int32_t x)
{
    // A plain base reference has no point, and the call then changes nothing. For the kinds placed
    // relative to another object the value goes into the offset, not the resulting position: with
    // a grid object's left at 500, setLeft(200) makes getPosition().x 700.
    if (POINT* point = coordinates())
        point->x = x;
}

void RDContainerRef::setTop(int32_t y)
{
    if (POINT* point = coordinates())
        point->y = y;
}

uint32_t RDContainerRef::serialize(CSArchive& archive)
{
    return serializeBase(archive);
}

uint32_t RDContainerRef::store(CSRecordArchive&)
{
    return 0;
}

uint32_t RDContainerRef::serializeBase(CSArchive& archive)
{
    // Each override of serialize calls this before its own reads, because the base part precedes
    // the kind's fields in the stream.
    return RecordFormat::beginLegacyLoad(archive, [&] { return CSObject::serialize(archive); });
}

uint32_t RDContainerRef::storeOffset(CSRecordArchive& archive, uint16_t tag, const POINT& offset)
{
    if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writePackedPair(offset.x, offset.y))
        return status;
    return archive.endRecord();
}

uint32_t RDContainerRef::readOffset(CSRecordArchive& archive, POINT& offset)
{
    // Read into locals first, so that a failed read leaves the caller's offset as it was.
    int32_t x = 0;
    int32_t y = 0;
    if (uint32_t status = archive.readPackedPair(x, y))
        return status;
    // Each half is raised to 0 on its own: (-30, 40) becomes (0, 40).
    offset.x = x < 0 ? 0 : x;
    offset.y = y < 0 ? 0 : y;
    return archive.endRecordRead();
}

uint32_t RDContainerRef::loadOffset(CSArchive& archive, POINT& offset, bool clampNegative)
{
    // Both longs are read before either is kept; if the second fails, the offset has not changed.
    int32_t x = 0;
    int32_t y = 0;
    if (uint32_t status = archive.readLongSafe(x))
        return status;
    if (uint32_t status = archive.readLongSafe(y))
        return status;
    // The section and grid-object kinds ask for clamping, the report and text kinds do not: (-15,
    // 20) loads as (0, 20) for the former and stays (-15, 20) for the latter.
    offset.x = clampNegative && x < 0 ? 0 : x;
    offset.y = clampNegative && y < 0 ? 0 : y;
    return 0;
}

uint32_t RDReportContainerRef::serialize(CSArchive& archive)
{
    // The reads follow the stream: base, section, its point, second section, its point. Changing
    // the order would hand one field's bytes to another.
    if (uint32_t status = serializeBase(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_section))
        return status;
    if (uint32_t status = loadOffset(archive, m_point, false))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_secondSection))
        return status;
    return loadOffset(archive, m_secondPoint, false);
}

uint32_t RDReportContainerRef::store(CSRecordArchive&)
{
    // An error rather than the base's silent success, so that a caller cannot take the reference
    // for saved.
    return ReportError(Status::NotImplemented);
}

uint32_t RDSectionContainerRef::readRecord(CSRecordArchive& archive, uint32_t)
{
    // m_section is not in the record; it stays null in a reference fresh from readContainerRef
    // until setSection is called.
    return readOffset(archive, m_offset);
}

uint32_t RDSectionContainerRef::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_section))
        return status;
    return loadOffset(archive, m_offset, true);
}

uint32_t RDSectionContainerRef::store(CSRecordArchive& archive)
{
    return storeOffset(archive, RecordTag, m_offset);
}

// The section is taken from the grid object once, here. A later setGridObject leaves m_section
// alone; setSection changes it.
RDGridObjectContainerRef::RDGridObjectContainerRef(RDReportObject* gridObject, const POINT& offset)
    : m_gridObject(gridObject), m_offset(offset), m_section(gridObject ? gridObject->getSection() : nullptr)
{
}

POINT RDGridObjectContainerRef::getPosition() const
{
    return offsetFrom(m_gridObject, m_offset);
}

uint32_t RDGridObjectContainerRef::readRecord(CSRecordArchive& archive, uint32_t)
{
    return readOffset(archive, m_offset);
}

uint32_t RDGridObjectContainerRef::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_gridObject))
        return status;
    return loadOffset(archive, m_offset, true);
}

uint32_t RDGridObjectContainerRef::store(CSRecordArchive& archive)
{
    return storeOffset(archive, RecordTag, m_offset);
}

// Asked of the text object at each call and not kept, so the answer follows that object when it
// changes section.
RDSection* RDTextContainerRef::getSection() const
{
    return m_textObject ? m_textObject->getSection() : nullptr;
}

POINT RDTextContainerRef::getPosition() const
{
    return offsetFrom(m_textObject, m_offset);
}

uint32_t RDTextContainerRef::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_textObject))
        return status;
    return loadOffset(archive, m_offset, false);
}

uint32_t RDTextContainerRef::store(CSRecordArchive&)
{
    return ReportError(Status::NotImplemented);
}

RDGridSectionHeadingContainerRef::RDGridSectionHeadingContainerRef(RDReportObject* anchor, const POINT& offset)
    : m_anchor(anchor), m_offset(offset)
{
    // Either step may find nothing, an absent anchor or an anchor in no grid; the section is then
    // null.
    RDReportObject* grid = anchor ? anchor->getContainingGrid() : nullptr;
    m_section = grid ? grid->getSection() : nullptr;
}

POINT RDGridSectionHeadingContainerRef::getPosition() const
{
    // The grid is looked up again at each call, while the section was fixed by the constructor or
    // setSection. Without a grid the offset alone is the position.
    return offsetFrom(m_anchor ? m_anchor->getContainingGrid() : nullptr, m_offset);
}

uint32_t RDGridSectionHeadingContainerRef::readRecord(CSRecordArchive& archive, uint32_t)
{
    return readOffset(archive, m_offset);
}

uint32_t RDGridSectionHeadingContainerRef::serialize(CSArchive& archive)
{
    return serializeBase(archive);
}

uint32_t RDGridSectionHeadingContainerRef::store(CSRecordArchive& archive)
{
    return storeOffset(archive, RecordTag, m_offset);
}

// On success the caller owns the new reference; on failure `reference` is null.
uint32_t readContainerRef(CSRecordArchive& archive, RDContainerRef*& reference)
{
    reference = nullptr;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    std::unique_ptr<RDContainerRef> made;
    // The allocations do not throw, so a shortage of memory shows as a null `made` and one check
    // after the switch serves all three kinds.
    switch (tag) {
    case RDSectionContainerRef::RecordTag:
        made.reset(new (std::nothrow) RDSectionContainerRef);
        break;
    case RDGridObjectContainerRef::RecordTag:
        made.reset(new (std::nothrow) RDGridObjectContainerRef);
        break;
    case RDGridSectionHeadingContainerRef::RecordTag:
        made.reset(new (std::nothrow) RDGridSectionHeadingContainerRef);
        break;
    default:
        // If skipping the unknown record fails, that status is returned instead of NotSupported.
        if (uint32_t status = archive.endRecordRead())
            return status;
        return ReportError(Status::NotSupported);
    }
    if (!made)
        return ReportError(Status::MemoryFull);
    // The virtual call reaches the kind just made. When it fails, `made` deletes the object on
    // return.
    if (uint32_t status = made->readRecord(archive, length))
        return status;
    reference = made.release();
    return 0;
}
