/*
 * Writes and reads a grid's placed objects in one fixed walk: the two counts, the heading and
 * total label of each group, columns before rows, then the cell layouts. No positions are stored,
 * so the walks of write and read must stay in step. Before each heading or label a word tells
 * whether an object follows. read compares the counts before it touches the grid.
 */
#include "commands/analysis/CrossTabAppearance.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"

namespace {

RDGridGroup* groupOf(const RDCrossTabObject& crossTab, bool rows, int32_t i)
{
    // The casts give both branches the common base type, which the conditional operator needs.
    return rows ? static_cast<RDGridGroup*>(crossTab.getRow(i)) : static_cast<RDGridGroup*>(crossTab.getColumn(i));
}

uint32_t writeObject(CSArchive& archive, RDReportObject* object)
{
    // An absent object takes one word, 0, with nothing after it; readObject returns on that word
    // and the next read starts at the right place.
    if (uint32_t status = archive.writeWordSafe(object ? 1 : 0))
        return status;
    return object ? RDGridGroup::writePlacedObject(archive, *object) : 0;
}

// A heading stays the object the change records named: it takes the read
// one's formats, place and size. A total label is the read one, bound to
// the grid. A group that had no object when the image was written keeps
// its own.
uint32_t readObject(CSArchive& archive, RDCrossTabObject& crossTab, RDGridGroup& group, bool heading)
{
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    if (!present)
        return 0;
    RDReportObject* read = nullptr;
    if (uint32_t status = RDGridGroup::readPlacedObject(archive, crossTab.getSection(), read))
        return status;
    RDReportObject* own = group.getHeading();
    // A total label, or a heading for a group that has none, goes into the group itself, so this
    // branch must not delete it.
    if (!heading || !own) {
        crossTab.bindToGrid(read);
        if (heading)
            group.setHeading(read);
        else
            group.setTotalLabel(read);
        return 0;
    }
    // Place and size follow only when the formats were taken.
    uint32_t status = crossTab.adoptFormats(own, read);
    if (status == 0) {
        own->setTopLeft(read->getTopLeft());
        own->setHeight(read->getHeight());
        own->setWidth(read->getWidth());
    }
    // The group's own heading has only copied from the read object, which is therefore deleted on
    // success and failure alike.
    delete read;
    return status;
}

} // namespace

namespace CrossTabAppearance {

uint32_t write(RDCrossTabObject& crossTab, CSArchive& archive)
{
    const int32_t columns = crossTab.getColumnCount();
    const int32_t rows = crossTab.getRowCount();
    uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(columns));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(rows));
    // False comes first, so columns precede rows. With 2 columns and 3 rows, 5 groups give 10
    // presence words, and 6 cell layouts follow.
    for (bool axisRows : {false, true}) {
        for (int32_t i = 0; !status && i < (axisRows ? rows : columns); ++i) {
            RDGridGroup* group = groupOf(crossTab, axisRows, i);
            status = writeObject(archive, group->getHeading());
            status = status ? status : writeObject(archive, group->getTotalLabel());
        }
    }
    for (int32_t r = 0; !status && r < rows; ++r) {
        for (int32_t c = 0; !status && c < columns; ++c) {
            RDGridCell* cell = crossTab.getCell(r, c);
            // A missing cell has no mark in the stream, so it ends the walk with an error.
            status = cell ? cell->writeLayout(archive) : ReportError(Status::NotSupported);
        }
    }
    return status;
}

uint32_t read(RDCrossTabObject& crossTab, CSArchive& archive)
{
    uint16_t columns = 0;
    uint16_t rows = 0;
    uint32_t status = archive.readWordSafe(columns);
    status = status ? status : archive.readWordSafe(rows);
    if (status)
        return status;
    if (columns != crossTab.getColumnCount() || rows != crossTab.getRowCount())
        return ReportError(Status::NotSupported);
    for (bool axisRows : {false, true}) {
        for (int32_t i = 0; !status && i < (axisRows ? rows : columns); ++i) {
            RDGridGroup* group = groupOf(crossTab, axisRows, i);
            status = readObject(archive, crossTab, *group, true);
            status = status ? status : readObject(archive, crossTab, *group, false);
        }
    }
    for (int32_t r = 0; !status && r < rows; ++r) {
        for (int32_t c = 0; !status && c < columns; ++c) {
            RDGridCell* cell = crossTab.getCell(r, c);
            status = cell ? cell->readLayout(archive) : ReportError(Status::NotSupported);
        }
    }
    // Runs even when the walk failed, since groups before the failure may already hold read
    // objects; the returns above come before any change and need no layout.
    crossTab.layout();
    return status;
}

} // namespace CrossTabAppearance
