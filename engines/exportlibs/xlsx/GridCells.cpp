/*
 * Turns a grid record of the job's object table into rows of typed cells, which the workbook
 * writer copies to a sheet by row and slot index. The walk goes from the grid to its row handles,
 * then to each row's cell handles and each cell's value, with block sizes checked before fields
 * are read. Heading values become texts, and the others become numbers through GridValueNumber.
 * The public reader wraps the walk so that a failure leaves a reason and no rows.
 */
#include "engines/exportlibs/xlsx/GridCells.h"

#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace exportlibs;

namespace lmxfxlsx {

namespace {

// Export value types.
enum : uint16_t {
    // These values index the width table in GridValueNumber, whose range check takes Boolean as
    // the last, so a further type needs its width there too.
    Int8 = 0,
    UInt8 = 1,
    Int16 = 2,
    UInt16 = 3,
    Int32 = 4,
    UInt32 = 5,
    Number = 6,
    Currency = 7,
    Boolean = 8,
};

template <typename T> T little(const uint8_t* bytes)
{
    // Copying avoids a misaligned read; the caller must have checked that enough bytes are there.
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool readCells(const XRObjectTable* table, uint32_t record, const lmxfrecords::ReportGrid& grid, GridCellRows& rows,
    std::string& why, const GridCellLimits& limits)
{
    const RecordView view(ResolveBlock(table, record));
    if (!view.valid() || view.size() < XR_GRID_SIZE) {
        why = "the grid record is missing or short";
        return false;
    }
    const uint32_t rowCount = view.u(XR_ExportGridRecord_rowCount, 2);
    if (rowCount > limits.maxRows) {
        why = "the grid has more rows than a sheet";
        return false;
    }
    std::vector<uint32_t> rowHandles;
    if (!ResolveHandleArray(table, view.u(XR_ExportGridRecord_rows, 4), rowCount, rowHandles)) {
        why = "the grid's row list is missing or short";
        return false;
    }
    // At least one, since it is the divisor that picks a summary type below.
    const uint32_t summaries = std::max<uint32_t>(1, static_cast<uint32_t>(grid.summaryTypes.size()));
    const uint32_t headingRows = std::max<uint32_t>(1, grid.columnGroupings);
    // With 2 row groupings and 3 summaries, slots 0 to 5 are headings and data starts at slot 6.
    const uint32_t headingSlots = std::max<uint32_t>(1, grid.rowGroupings) * summaries;
    uint64_t cells = 0;
    for (uint32_t r = 0; r < rowCount; ++r) {
        const RecordView row(ResolveBlock(table, rowHandles[r]));
        if (!row.valid() || row.size() < XR_GRID_ROW_SIZE) {
            why = "a grid row record is missing or short";
            return false;
        }
        const uint32_t slots = row.u(XR_ExportGridRowRecord_cellCount, 4);
        // The running total is 64 bits wide, so adding 32-bit counts cannot wrap before the limit
        // check, which comes before the row's storage is allocated.
        cells += slots;
        if (slots > limits.maxSlots || cells > limits.maxCells) {
            why = "a grid row has more cells than the library takes";
            return false;
        }
        std::vector<uint32_t> cellHandles;
        if (!ResolveHandleArray(table, row.u(XR_ExportGridRowRecord_cells, 4), slots, cellHandles)) {
            why = "a grid row's cell list is missing or short";
            return false;
        }
        // All slots start Blank and skipped ones stay so, which keeps each later cell in its own
        // column.
        std::vector<GridCellValue>& out = rows.emplace_back(slots);
        for (uint32_t k = 0; k < slots; ++k) {
            if (cellHandles[k] == 0)
                continue;
            const RecordView cell(ResolveBlock(table, cellHandles[k]));
            if (!cell.valid() || cell.size() < XR_GRID_CELL_SIZE) {
                why = "a grid cell record is missing or short";
                return false;
            }
            const uint32_t value = cell.u(XR_ExportGridCellRecord_value, 4);
            if (value == 0)
                continue;
            if (r < headingRows || k < headingSlots) {
                if (!ResolveWideString(table, value, out[k].text)) {
                    why = "a grid heading's text is missing or damaged";
                    return false;
                }
                out[k].kind = out[k].text.empty() ? GridCellValue::Kind::Blank : GridCellValue::Kind::Text;
                continue;
            }
            const XRBlock* bytes = ResolveBlock(table, value);
            if (!bytes || !bytes->bytes) {
                why = "a grid cell's value is missing";
                return false;
            }
            // Data slots cycle through the summaries: with 6 heading slots and 3 summaries, slot 7
            // gives (7 - 6) % 3 = 1, the second type.
            const uint16_t type
                = grid.summaryTypes.empty() ? uint16_t{Number} : grid.summaryTypes[(k - headingSlots) % summaries];
            // A value that cannot be read as a number leaves its cell Blank and does not fail the
            // grid.
            if (GridValueNumber(type, bytes->bytes, bytes->size, out[k].number))
                out[k].kind = GridCellValue::Kind::Number;
        }
    }
    return true;
}

} // namespace

bool GridValueNumber(uint16_t type, const uint8_t* bytes, uint32_t size, double& number)
{
    const uint32_t widths[] = {1, 1, 2, 2, 4, 4, 8, 8, 2};
    // The type is tested first, which keeps the index inside the table.
    if (type > Boolean || !bytes || size < widths[type])
        return false;
    switch (type) {
    case Int8: number = little<int8_t>(bytes); break;
    case UInt8: number = little<uint8_t>(bytes); break;
    case Int16: number = little<int16_t>(bytes); break;
    case UInt16: number = little<uint16_t>(bytes); break;
    case Int32: number = little<int32_t>(bytes); break;
    case UInt32: number = little<uint32_t>(bytes); break;
    case Number:
    // A stored 1250.0 gives 12.5.
    case Currency: number = little<double>(bytes) / 100; break;
    default: number = little<uint16_t>(bytes) != 0 ? 1 : 0; break;
    }
    return true;
}

bool ReadGridCells(const XRObjectTable* table, uint32_t record, const lmxfrecords::ReportGrid& grid,
    GridCellRows& rows, std::string& why, const GridCellLimits& limits)
{
    rows.clear();
    why.clear();
    try {
        if (readCells(table, record, grid, rows, why, limits))
            return true;
    } catch (const std::bad_alloc&) {
        why = "Memory full.";
    }
    // Rows read before the failure are dropped.
    rows.clear();
    return false;
}

} // namespace lmxfxlsx
