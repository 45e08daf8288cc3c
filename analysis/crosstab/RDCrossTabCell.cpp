/*
 * Keeps a cell's summaries in its field grid and the cell's own size and position in step with
 * that grid. Adding, removing or resizing a summary goes to the field grid first and then through
 * `recalcSize`, which wraps the grid's extent in the cell's margins. `setX` and `setY` move the
 * grid along with the cell. Loading, drawing and text measuring also need the grid object from
 * `owner()`, and each handles its absence. The stored forms put the grid cell's part before the
 * field grid's.
 */
#include "analysis/crosstab/RDCrossTabCell.h"

#include "analysis/grid/GridKindRecords.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_SERIAL(RDCrossTabCell, RDGridCell, 0)

RDCrossTabCell::RDCrossTabCell(RDGridObjectDefinition* definition, RDGridRow* row, RDGridColumn* column,
    int32_t orientation)
    : RDGridCell(definition, row, column), m_fieldGrid(orientation)
{
}

// ---- records ----

uint32_t RDCrossTabCell::store(CSRecordArchive& archive)
{
    return StoreGridKindRecords(
        archive, RecordTag, 4, EndRecordTag, [&] { return RDGridCell::store(archive); },
        [&] { return m_fieldGrid.store(archive); });
}

uint32_t RDCrossTabCell::loadFromRecords(CSRecordArchive& archive, RDGridObjectDefinition* definition)
{
    // Set before any record is read, because the field grid step below needs the grid object
    // reached through the definition.
    m_definition = definition;
    return LoadGridKindRecords(
        archive, RecordTag, EndRecordTag,
        [&] {
            // The base record reader reports a value through `inner` that this cell has no use
            // for.
            uint32_t inner = 0;
            return RDGridCell::loadRecord(archive, inner);
        },
        [&]() -> uint32_t {
            RDGridOwner* grid = owner();
            if (!grid)
                return ReportError(Status::NotSupported);
            return m_fieldGrid.loadRecord(archive, *grid);
        });
}

uint32_t RDCrossTabCell::serialize(CSArchive& archive)
{
    // The three parts lie one after another in the archive, so each read starts where the previous
    // one stopped, and a failure ends the load at once.
    if (uint32_t status = loadLegacyPlacement(archive))
        return status;
    if (uint32_t status = m_fieldGrid.serialize(archive))
        return status;
    return loadLegacyGridReference(archive);
}

uint32_t RDCrossTabCell::writeLayout(CSArchive& archive)
{
    if (uint32_t status = RDGridCell::writeLayout(archive))
        return status;
    return m_fieldGrid.writeLayout(archive);
}

uint32_t RDCrossTabCell::readLayout(CSArchive& archive)
{
    if (uint32_t status = RDGridCell::readLayout(archive))
        return status;
    RDGridOwner* grid = owner();
    if (!grid)
        return ReportError(Status::NotSupported);
    // The read objects only lend their formats to the cell's own, which
    // stand in the section of the first of them.
    const RDReportObject* first = m_fieldGrid.getObjectAt(0);
    return m_fieldGrid.readLayout(archive, first ? first->getSection() : nullptr, *grid);
}

// ---- summaries ----

RDFieldDefinition* RDCrossTabCell::getSummaryField(int32_t i) const
{
    const RDReportObject* object = m_fieldGrid.getObjectAt(i);
    // Null both when there is no object at `i` and when its field is of a kind other than
    // RDFieldDefinition.
    return object ? dynamic_cast<RDFieldDefinition*>(object->getFieldDefinition()) : nullptr;
}

uint32_t RDCrossTabCell::addSummary(RDFieldDefinition* field, const ObjectInGridFmtOptions* format)
{
    // An index equal to the count takes the append branch of `insertSummaryAt`.
    return insertSummaryAt(m_fieldGrid.getObjectCount(), field, format);
}

uint32_t RDCrossTabCell::insertSummaryAt(int32_t i, RDFieldDefinition* field, const ObjectInGridFmtOptions* format)
{
    RDReportObject* object = nullptr;
    if (uint32_t status = createSummaryObject(field, object, format))
        return status;
    // Any index at or past the end appends: with two summaries, 2 and 5 both add a third, while 1
    // inserts between them.
    const uint32_t status =
        i >= m_fieldGrid.getObjectCount() ? m_fieldGrid.addObject(object) : m_fieldGrid.insertObject(i, object);
    // The field grid did not take the object, so it still belongs to this method and is deleted
    // here.
    if (status) {
        delete object;
        return status;
    }
    recalcSize();
    return 0;
}

uint32_t RDCrossTabCell::removeSummaryObject(RDReportObject* object)
{
    // The field grid gives up the object and hands it back, which makes this method responsible
    // for deleting it. A null answer means nothing was removed and the size stands.
    RDReportObject* removed = m_fieldGrid.removeObjectByPointer(object);
    if (!removed)
        return ReportError(Status::NotSupported);
    recalcSize();
    delete removed;
    return 0;
}

uint32_t RDCrossTabCell::removeSummaryAt(int32_t i)
{
    // As `removeSummaryObject`, but chosen by index.
    RDReportObject* removed = m_fieldGrid.removeObjectAt(i);
    if (!removed)
        return ReportError(Status::NotSupported);
    recalcSize();
    delete removed;
    return 0;
}

void RDCrossTabCell::getLineTextHeight(const RDReportObject* object, int32_t& value, int32_t line) const
{
    // Without a grid object `value` keeps what the caller put in it.
    if (const RDGridOwner* grid = owner())
        m_fieldGrid.getLineTextHeight(*grid, object, value, line);
}

void RDCrossTabCell::setSummaryBandExtent(const RDGridRect& rect, int32_t rowIndex, int32_t columnIndex, bool isRow)
{
    // Only one side of `rect` counts: its height for a row, its width for a column. The index for
    // the other direction is ignored.
    if (isRow)
        m_fieldGrid.setRowHeight(rowIndex, rect.height);
    else
        m_fieldGrid.setColumnWidth(columnIndex, rect.width);
    recalcSize();
}

int32_t RDCrossTabCell::resizeSummaryObject(RDReportObject* object, const RDGridRect& rect, int32_t& rowIndex,
    int32_t& columnIndex)
{
    // A refused resize returns before the cell's size is touched.
    if (!m_fieldGrid.resizeObject(object, rect, rowIndex, columnIndex))
        return 0;
    recalcSize();
    return 1;
}

void RDCrossTabCell::recalcSize()
{
    int32_t width = 0;
    int32_t height = 0;
    m_fieldGrid.computeSize(width, height);
    // Each margin counts on both sides: a grid 900 wide with a horizontal margin of 40 makes a
    // cell 980 wide.
    m_width = width + 2 * m_horizontalMargin;
    m_height = height + 2 * m_verticalMargin;
}

uint32_t RDCrossTabCell::drawSummaries(CSPort& port, int32_t x, int32_t y, int32_t colourOverride)
{
    RDGridOwner* grid = owner();
    return grid ? m_fieldGrid.drawObjects(*grid, port, x, y, colourOverride) : 0;
}

int32_t RDCrossTabCell::refreshSummaryFormats()
{
    RDGridOwner* grid = owner();
    return grid ? m_fieldGrid.refreshFormats(*grid) : 0;
}

int32_t RDCrossTabCell::getSummaryIndexOf(const RDReportObject* object, RDGridObjectRole& role) const
{
    for (int32_t i = 0; i < m_fieldGrid.getObjectCount(); ++i) {
        // Objects are matched by identity, not by field, so two summaries of the same field keep
        // separate indexes.
        if (m_fieldGrid.getObjectAt(i) == object) {
            role.words[RDGridObjectRole::SummaryWord] = static_cast<uint16_t>(i);
            return 1;
        }
    }
    return 0;
}

RDReportObject* RDCrossTabCell::getSummaryObjectFor(const RDGridObjectRole& role) const
{
    // The inverse of `getSummaryIndexOf`. The role holds a position and not a pointer, so
    // inserting, removing or swapping summaries can make an older role name another object.
    return m_fieldGrid.getObjectAt(role.words[RDGridObjectRole::SummaryWord]);
}

// ---- placement ----

void RDCrossTabCell::setX(int32_t x)
{
    m_x = x;
    // The grid starts one margin in: x = 100 with a margin of 40 puts its left edge at 140. A
    // later margin change reaches the grid's position only when this is called again.
    m_fieldGrid.setLeft(x + m_horizontalMargin);
}

void RDCrossTabCell::setY(int32_t y)
{
    m_y = y;
    m_fieldGrid.setTop(y + m_verticalMargin);
}
