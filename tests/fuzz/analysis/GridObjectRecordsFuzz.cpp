// Reads arbitrary bytes as the records of a cross-tab kind of grid object:
// record 184, then a cross-tab column (206 around 204, its condition
// 223/224, its objects, 207), a row (210 around 205, 211) and a cell (215
// around 214 and its field grid, 216), in that order until one fails. The
// field objects of the cell are read as the grid object reads them (161,
// 159, placement, 162). Every input must end with a status, never a crash
// or a leak; a cell that reads stands in exactly its row's and its
// column's lists.
#include "analysis/crosstab/RDCrossTabCell.h"
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/gridobject/RDGridObject.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzGridDefinition : public RDGridObjectDefinition {
public:
    FuzzGridDefinition() { m_style.addUse(); }
    RDGridStyle* getStyle() const override { return const_cast<RDGridStyle*>(&m_style); }

private:
    RDGridStyle m_style;
};

class FuzzCrossTab : public RDGridObject {
public:
    FuzzCrossTab() : RDGridObject(static_cast<RDSection*>(nullptr)) {}
    bool isCrossTabObject() const override { return true; }
};

void readGridObject(CSRecordArchive& archive)
{
    FuzzCrossTab grid;
    auto* definition = new FuzzGridDefinition;
    grid.setDefinition(definition);
    uint32_t count = 0;
    if (grid.loadRecord(archive, count))
        return;
    auto* column = new RDCrossTabColumn;
    if (column->loadFromRecords(archive, definition)) {
        delete column;
        return;
    }
    if (definition->appendLoadedColumn(column))
        return;
    auto* row = new RDCrossTabRow;
    if (row->loadFromRecords(archive, definition)) {
        delete row;
        return;
    }
    if (definition->appendLoadedRow(row))
        return;
    auto* cell = new RDCrossTabCell;
    if (definition->appendLoadedCell(cell))
        return;
    const uint32_t status = cell->loadFromRecords(archive, definition);
    if ((cell->getRow() == nullptr) != (cell->getColumn() == nullptr))
        std::abort();
    if (cell->getRow() && (row->getCells().find(cell) < 0 || column->getCells().find(cell) < 0))
        std::abort();
    (void)status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto* file = new CSMemFile(4096);
    if (size != 0 && file->write(data, static_cast<uint32_t>(size)) != 0) {
        delete file;
        return 0;
    }
    if (file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    CSRecordArchive archive(file, 0x700, 0);
    archive.setShortLengthsAllowed(true);
    readGridObject(archive);
    return 0;
}
