/*
 * Moves a grid cell's margins, position and size to and from three stored forms: tagged records,
 * the legacy archive and a plain layout of six longs. The tagged record also carries the counted
 * numbers of the cell's row and column, which loading turns back into pointers and list entries,
 * so the definition has to be set beforehand. The legacy form works the other way round and gives
 * the cell its definition at the end. Every reading path passes its margins through one shared
 * range check. Summary objects are made through the owner reached by way of the definition.
 */
#include "analysis/grid/RDGridCell.h"

#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDGridCell, CSObject)

RDGridOwner* RDGridCell::owner() const
{
    return m_definition ? m_definition->getOwner() : nullptr;
}

// Row and column go out as counted numbers, since pointers mean nothing in a file; without a
// definition both are written as 0. The fields must keep the order in which loadRecord reads them.
uint32_t RDGridCell::store(CSRecordArchive& archive)
{
    uint16_t rowNumber = 0;
    uint16_t columnNumber = 0;
    if (m_definition) {
        rowNumber = static_cast<uint16_t>(m_definition->getCountedRowNumber(m_row));
        columnNumber = static_cast<uint16_t>(m_definition->getCountedColumnNumber(m_column));
    }
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeLong(m_horizontalMargin))
        return status;
    if (uint32_t status = archive.writeLong(m_verticalMargin))
        return status;
    if (uint32_t status = archive.writePackedPair(m_x, m_y))
        return status;
    if (uint32_t status = archive.writePackedPair(m_width, m_height))
        return status;
    if (uint32_t status = archive.writeWord(rowNumber))
        return status;
    if (uint32_t status = archive.writeWord(columnNumber))
        return status;
    return archive.endRecord();
}

// Values are read straight into the members, so a failure part way leaves those already read in
// place.
uint32_t RDGridCell::loadRecord(CSRecordArchive& archive, uint32_t& byteCount)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.readLong(m_horizontalMargin))
        return status;
    if (uint32_t status = archive.readLong(m_verticalMargin))
        return status;
    if (uint32_t status = checkReadMargins())
        return status;
    if (uint32_t status = archive.readPackedPair(m_x, m_y))
        return status;
    if (uint32_t status = archive.readPackedPair(m_width, m_height))
        return status;
    uint16_t rowNumber = 0;
    uint16_t columnNumber = 0;
    if (uint32_t status = archive.readWord(rowNumber))
        return status;
    if (uint32_t status = archive.readWord(columnNumber))
        return status;
    // The numbers mean something only within the definition; a missing definition or an unknown
    // number ends the load before the cell's row and column pointers change.
    RDGridRow* row = m_definition ? m_definition->getCountedRow(rowNumber) : nullptr;
    RDGridColumn* column = m_definition ? m_definition->getCountedColumn(columnNumber) : nullptr;
    if (!row || !column)
        return ReportError(Status::NotSupported);
    m_row = row;
    m_column = column;
    RDGridCellList& rowCells = row->getCells();
    RDGridCellList& columnCells = column->getCells();
    // The indices cross over: a row's list is placed by column number and a column's list by row
    // number. A number at or past the end appends instead: with two cells in the row, column
    // number 1 inserts at index 1, while 5 appends at index 2.
    const bool added = (columnNumber >= rowCells.getSize() ? rowCells.add(this) : rowCells.insertAt(this, columnNumber))
        && (rowNumber >= columnCells.getSize() ? columnCells.add(this) : columnCells.insertAt(this, rowNumber));
    if (!added)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The caller's running total grows by this record's length only once the record has been
    // closed successfully.
    byteCount += length;
    return 0;
}

// The two halves are read back to back because nothing of this class lies between them in the
// stream.
uint32_t RDGridCell::serialize(CSArchive& archive)
{
    if (uint32_t status = loadLegacyPlacement(archive))
        return status;
    return loadLegacyGridReference(archive);
}

uint32_t RDGridCell::loadLegacyPlacement(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive))
        return status;
    if (uint32_t status = archive.readLongSafe(m_horizontalMargin))
        return status;
    if (uint32_t status = archive.readLongSafe(m_verticalMargin))
        return status;
    if (uint32_t status = checkReadMargins())
        return status;
    // A word older writers kept and nothing reads.
    uint16_t ignored = 0;
    // The value is dropped but must still be consumed, or the corner point after it would be read
    // from the wrong place.
    if (uint32_t status = archive.readWordSafe(ignored))
        return status;
    POINT corner{};
    if (uint32_t status = archive.readPointSafe(corner))
        return status;
    m_x = corner.x;
    m_y = corner.y;
    SIZE size{};
    if (uint32_t status = archive.readSizeSafe(size))
        return status;
    m_width = size.cx;
    m_height = size.cy;
    return 0;
}

// A null reference is accepted and keeps the current definition, as does a grid without one. An
// object of another type is refused with BadVersion.
uint32_t RDGridCell::loadLegacyGridReference(CSArchive& archive)
{
    CObject* read = nullptr;
    if (uint32_t status = archive.readObjectReferenceSafe(nullptr, read))
        return status;
    const RDGridOwner* grid = dynamic_cast<const RDGridOwner*>(read);
    if (read && !grid)
        return ReportError(Status::BadVersion);
    if (RDGridObjectDefinition* definition = grid ? grid->getGridDefinition() : nullptr)
        m_definition = definition;
    return 0;
}

uint32_t RDGridCell::setSummariesSection(RDSection* section)
{
    for (int32_t i = 0; i < getSummaryCount(); ++i)
        if (RDReportObject* object = getSummaryObject(i))
            object->setSection(section);
    return 0;
}

// The order of the list is the format: readLayout has to name the same six members in the same
// sequence.
uint32_t RDGridCell::writeLayout(CSArchive& archive)
{
    for (int32_t value : {m_horizontalMargin, m_verticalMargin, m_x, m_y, m_width, m_height})
        if (uint32_t status = archive.writeLongSafe(value))
            return status;
    return 0;
}

uint32_t RDGridCell::readLayout(CSArchive& archive)
{
    // Pointers are listed so that each read lands in its member. The margins are checked after all
    // six reads, so refused values are already in the members.
    for (int32_t* value : {&m_horizontalMargin, &m_verticalMargin, &m_x, &m_y, &m_width, &m_height})
        if (uint32_t status = archive.readLongSafe(*value))
            return status;
    return checkReadMargins();
}

// Both limits are inclusive: 31680 and -31680 pass, 31681 is refused.
uint32_t RDGridCell::checkReadMargins() const
{
    for (int32_t margin : {m_horizontalMargin, m_verticalMargin})
        if (margin < -MaximumMargin || margin > MaximumMargin)
            return ReportError(Status::InvalidTlvRecord);
    return 0;
}

uint32_t RDGridCell::createSummaryObject(RDFieldDefinition* field, RDReportObject*& object,
    const ObjectInGridFmtOptions* format) const
{
    // Cleared first, so the caller sees null after any failure; the new object is handed over only
    // on success.
    object = nullptr;
    RDGridOwner* owner = this->owner();
    if (!owner || !owner->hasReportDefinition())
        return ReportError(Status::NotSupported);
    RDReportObject* made = nullptr;
    if (uint32_t status = owner->makeFieldObject(field, format, made))
        return status;
    if (!made)
        return ReportError(Status::MemoryFull);
    object = made;
    return 0;
}
