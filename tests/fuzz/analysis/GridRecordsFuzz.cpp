// Reads arbitrary bytes as the records of a grid: the grid lines (323, 325,
// 324), a row (205 around 203), a column (204), a cell (214) of a grid of
// three counted rows and columns, and a field grid (219, its objects, 220),
// in that order until one fails. Every input must end with a status, never
// a crash or a leak; a cell that reads stands in exactly its row's and its
// column's lists, and a field grid holds as many objects as it counts.
#include "analysis/grid/RDFieldGrid.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "analysis/grid/RDGridStyle.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObject.h"
#include "tests/fuzz/analysis/FuzzGridOwner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzCell : public RDGridCell {
public:
    RDReportObject* getSummaryObject(int32_t) const override { return nullptr; }
    int16_t getSummaryCount() const override { return 0; }
    RDFieldDefinition* getSummaryField(int32_t) const override { return nullptr; }
    uint32_t addSummary(RDFieldDefinition*, const ObjectInGridFmtOptions*) override { return 0; }
    uint32_t removeSummaryAt(int32_t) override { return 0; }
    bool containsSummaryObject(const RDReportObject*) const override { return false; }
    bool findSummaryPosition(const RDReportObject*, int32_t&, int32_t&) const override { return false; }
    void getLineTextHeight(const RDReportObject*, int32_t&, int32_t) const override {}
    void setSummaryBandExtent(const RDGridRect&, int32_t, int32_t, bool) override {}
    int32_t resizeSummaryObject(RDReportObject*, const RDGridRect&, int32_t&, int32_t&) override { return 0; }
    void recalcSize() override {}
    int32_t getVerticalExtra() const override { return 0; }
    int32_t getHorizontalExtra() const override { return 0; }
    void setVerticalExtra(int32_t) override {}
    void setHorizontalExtra(int32_t) override {}
};

class FuzzDefinition : public RDGridObjectDefinition {
public:
    RDGridStyle* getStyle() const override { return nullptr; }
};

int32_t listsHolding(const FuzzDefinition& grid, const RDGridCell* cell, bool rows)
{
    int32_t count = 0;
    const int32_t groups = rows ? grid.getRowGroupingCount() : grid.getColumnGroupingCount();
    for (int32_t i = 0; i < groups; ++i) {
        const RDGridGroup* group =
            rows ? static_cast<const RDGridGroup*>(grid.getRowGrouping(i)) : grid.getColumnGrouping(i);
        count += group->getCells().find(cell) >= 0 ? 1 : 0;
    }
    return count;
}

void readGrid(CSRecordArchive& archive)
{
    RDGridObjectFormattingOptions options;
    if (options.loadRecord(archive))
        return;
    fuzzgrid::FuzzOwner owner;
    FuzzDefinition grid;
    grid.setOwner(&owner);
    for (int32_t i = 0; i < 3; ++i) {
        if (grid.appendLoadedRow(new RDGridRow) || grid.appendLoadedColumn(new RDGridColumn))
            return;
    }
    uint32_t count = 0;
    RDGridRow row;
    if (row.loadRecord(archive, count))
        return;
    RDGridColumn column;
    if (column.loadRecord(archive, count))
        return;
    auto* cell = new FuzzCell;
    if (grid.appendLoadedCell(cell))
        return;
    const uint32_t cellStatus = cell->loadRecord(archive, count);
    // A cell is attached to both groups or to none.
    const int32_t expected = cell->getRow() ? 1 : 0;
    if ((cell->getRow() == nullptr) != (cell->getColumn() == nullptr))
        std::abort();
    if (listsHolding(grid, cell, true) != expected || listsHolding(grid, cell, false) != expected)
        std::abort();
    if (cellStatus)
        return;
    RDFieldGrid fieldGrid;
    (void)fieldGrid.loadRecord(archive, owner);
    int32_t objects = 0;
    for (int32_t r = 0; r < fieldGrid.getRowCount(); ++r)
        for (int32_t c = 0; fieldGrid.getObject(r, c); ++c)
            ++objects;
    if (objects != fieldGrid.getObjectCount())
        std::abort();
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
    readGrid(archive);
    return 0;
}
