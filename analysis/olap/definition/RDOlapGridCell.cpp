/*
 * Keeps at most one owned report object for a grid cell and answers the grid's summary calls with
 * it, whatever index they pass. Each stored form writes a presence flag ahead of the object, and
 * the readers depend on that order. The cell's size follows from the object's size, so the
 * resizing calls end in recalcSize, while setX and setY keep the object at its offset inside the
 * cell. Reading, formatting and drawing the object go through the grid's owner.
 */
#include "analysis/olap/definition/RDOlapGridCell.h"

#include "analysis/grid/GridKindRecords.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_SERIAL(RDOlapGridCell, RDGridCell, 1)

RDOlapGridCell::~RDOlapGridCell()
{
    delete m_object;
}

void RDOlapGridCell::setObject(RDReportObject* object)
{
    // Setting the same object again must do nothing, or the cell would delete it and keep a
    // dangling pointer.
    if (object == m_object)
        return;
    delete m_object;
    m_object = object;
}

uint32_t RDOlapGridCell::store(CSRecordArchive& archive)
{
    // The first callback fills the opening record, the second writes what stands between it and
    // the end record. Both test the same pointer, so the flag and the object's records agree.
    return StoreGridKindRecords(
        archive, RecordTag, 1, EndRecordTag,
        [&]() -> uint32_t {
            if (uint32_t status = RDGridCell::store(archive))
                return status;
            return archive.writeShort(m_object ? 1 : 0);
        },
        [&]() -> uint32_t { return m_object ? m_object->store(archive) : 0; });
}

uint32_t RDOlapGridCell::loadFromRecords(CSRecordArchive& archive, RDGridObjectDefinition* definition)
{
    // Set before anything is read, because the object is loaded through the definition's owner.
    m_definition = definition;
    // Shared by the two callbacks: the first reads the flag, the second decides by it whether an
    // object follows.
    int16_t hasObject = 0;
    return LoadGridKindRecords(
        archive, RecordTag, EndRecordTag,
        [&]() -> uint32_t {
            uint32_t inner = 0;
            if (uint32_t status = RDGridCell::loadRecord(archive, inner))
                return status;
            return archive.readShort(hasObject);
        },
        [&]() -> uint32_t {
            if (hasObject == 0)
                return 0;
            RDGridOwner* grid = owner();
            // An owner is required only when an object follows; a cell without one loads without
            // it.
            if (!grid)
                return ReportError(Status::NotSupported);
            RDReportObject* object = nullptr;
            if (uint32_t status = grid->loadFieldObject(archive, object))
                return status;
            setObject(object);
            return 0;
        });
}

uint32_t RDOlapGridCell::serialize(CSArchive& archive)
{
    // The stream holds placement, grid reference and version in this order, so both older parts
    // are read before the version word is tried.
    if (uint32_t status = loadLegacyPlacement(archive))
        return status;
    if (uint32_t status = loadLegacyGridReference(archive))
        return status;
    uint16_t version = 0;
    // An older cell ends with its grid reference.
    if (archive.readWordSafe(version))
        return 0;
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    if (count == 0)
        return 0;
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(RUNTIME_CLASS(RDReportObject), object))
        return status;
    setObject(static_cast<RDReportObject*>(object));
    return 0;
}

uint32_t RDOlapGridCell::writeLayout(CSArchive& archive)
{
    if (uint32_t status = RDGridCell::writeLayout(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_object ? 1 : 0)))
        return status;
    return m_object ? RDGridGroup::writePlacedObject(archive, *m_object) : 0;
}

uint32_t RDOlapGridCell::readLayout(CSArchive& archive)
{
    if (uint32_t status = RDGridCell::readLayout(archive))
        return status;
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    // A cell copied without its object stays without one.
    if (!present) {
        setObject(nullptr);
        return 0;
    }
    // The read object is given the section of the cell's present object, or null when the cell has
    // none.
    RDSection* section = m_object ? m_object->getSection() : nullptr;
    RDReportObject* read = nullptr;
    if (uint32_t status = RDGridGroup::readPlacedObject(archive, section, read))
        return status;
    if (!m_object) {
        // There is no old object to delete here, so the read one is taken over directly.
        m_object = read;
        return 0;
    }
    // The cell keeps its own object and takes the read one's formats.
    RDGridOwner* grid = owner();
    // Place and size are copied only when the formats were adopted, or when there is no owner to
    // adopt them. The read object is a temporary here and is deleted on success and failure alike.
    uint32_t status = grid ? grid->adoptFormats(m_object, read) : 0;
    if (!status) {
        m_object->setTopLeft(read->getTopLeft());
        m_object->setHeight(read->getHeight());
        m_object->setWidth(read->getWidth());
    }
    delete read;
    return status;
}

RDFieldDefinition* RDOlapGridCell::getSummaryField(int32_t) const
{
    RDFieldDefinitionInterface* field = m_object ? m_object->getFieldDefinition() : nullptr;
    return field ? field->asFieldDefinition() : nullptr;
}

uint32_t RDOlapGridCell::addSummary(RDFieldDefinition* field, const ObjectInGridFmtOptions* format)
{
    RDReportObject* object = nullptr;
    // The new object is made before the old one goes, so a failure leaves the cell as it was.
    if (uint32_t status = createSummaryObject(field, object, format))
        return status;
    setObject(object);
    return 0;
}

uint32_t RDOlapGridCell::removeSummaryAt(int32_t)
{
    setObject(nullptr);
    return 0;
}

bool RDOlapGridCell::findSummaryPosition(const RDReportObject* object, int32_t& row, int32_t& column) const
{
    if (!containsSummaryObject(object))
        return false;
    row = 1;
    column = 1;
    return true;
}

// `value` works as a running maximum: 200 with a line height of 240 becomes 240, with a height of
// 180 it stays 200.
void RDOlapGridCell::getLineTextHeight(const RDReportObject* object, int32_t& value, int32_t) const
{
    const RDGridOwner* grid = owner();
    int32_t height = 0;
    if (m_object && m_object != object && grid && grid->getFontLineHeight(m_object, height) && height > value)
        value = height;
}

void RDOlapGridCell::setSummaryBandExtent(const RDGridRect& rect, int32_t, int32_t, bool isRow)
{
    if (!m_object)
        return;
    if (isRow)
        m_object->setHeight(rect.height);
    else
        m_object->setWidth(rect.width);
    recalcSize();
}

// Returns 1 when the object was resized; for an object that is not this cell's it returns 0 and
// leaves both indexes alone.
int32_t RDOlapGridCell::resizeSummaryObject(RDReportObject* object, const RDGridRect& rect, int32_t& rowIndex,
    int32_t& columnIndex)
{
    if (!containsSummaryObject(object))
        return 0;
    rowIndex = 0;
    columnIndex = 0;
    m_object->setWidth(rect.width);
    m_object->setHeight(rect.height);
    recalcSize();
    return 1;
}

// With an object width of 1000, an inset of 20 and a margin of 30 the cell is 1000 + 2 * 50 = 1100
// wide. Without an object the 100 of insets and margins remains.
void RDOlapGridCell::recalcSize()
{
    const int32_t width = m_object ? m_object->getWidth() : 0;
    const int32_t height = m_object ? m_object->getHeight() : 0;
    m_width = width + 2 * (m_insetX + m_horizontalMargin);
    m_height = height + 2 * (m_insetY + m_verticalMargin);
}

uint32_t RDOlapGridCell::drawSummaries(CSPort& port, int32_t x, int32_t y, int32_t colourOverride)
{
    RDGridOwner* grid = owner();
    // The owner is told only whether `colourOverride` differs from -1, not its value.
    return m_object && grid ? grid->drawDesignObject(m_object, port, x, y, colourOverride != -1) : 0;
}

int32_t RDOlapGridCell::refreshSummaryFormats()
{
    RDGridOwner* grid = owner();
    return m_object && grid ? grid->refreshFieldFormat(m_object) : 0;
}

// Uses the same offset as recalcSize: a cell at 500 with inset 20 and margin 30 puts its object at
// 550, which leaves 50 free on the far side too.
void RDOlapGridCell::setX(int32_t x)
{
    m_x = x;
    if (m_object)
        m_object->setLeft(x + m_insetX + m_horizontalMargin);
}

void RDOlapGridCell::setY(int32_t y)
{
    m_y = y;
    if (m_object)
        m_object->setTop(y + m_insetY + m_verticalMargin);
}
