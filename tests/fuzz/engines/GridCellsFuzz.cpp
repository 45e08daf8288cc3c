// Reads arbitrary bytes as the job's table that holds a grid record the
// XLSX format library reads into sheet cells: the first byte gives the
// summaries' export value types (low nibble the first, high the second,
// 15 for none), then a run of blocks, each a little-endian u16 length and
// its bytes (block 1 is the grid record). Every count and handle comes
// from the input; the reader must refuse what does not fit, never read
// past a block, and keep within its limits.
#include "engines/exportlibs/xlsx/GridCells.h"
#include "tests/fuzz/engines/BlockTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    lmxfrecords::ReportGrid grid;
    grid.rowGroupings = 1;
    grid.columnGroupings = 1;
    for (const uint8_t type : {static_cast<uint8_t>(data[0] & 0x0F), static_cast<uint8_t>(data[0] >> 4)}) {
        if (type != 15)
            grid.summaryTypes.push_back(type);
    }
    exportlibs::TableBuilder table;
    AddBlocksOf(table, data + 1, size - 1);
    lmxfxlsx::GridCellLimits limits;
    limits.maxRows = 256;
    limits.maxSlots = 256;
    limits.maxCells = 4096;
    lmxfxlsx::GridCellRows rows;
    std::string why;
    const bool read = lmxfxlsx::ReadGridCells(table.table(), 1, grid, rows, why, limits);
    if (read != why.empty() || (!read && !rows.empty()) || rows.size() > limits.maxRows)
        std::abort();
    size_t cells = 0;
    for (const auto& row : rows) {
        cells += row.size();
        if (row.size() > limits.maxSlots)
            std::abort();
    }
    if (cells > limits.maxCells)
        std::abort();
    return 0;
}
