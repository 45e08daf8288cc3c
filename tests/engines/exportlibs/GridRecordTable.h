#pragma once
// A grid record in a job's table as the engine hands it out, made from
// rows of cells: an empty slot, a heading text or a value's bytes. The
// tests, the fuzz seeds and the benchmark of the XLSX format read it.
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gridrecordtable {

struct Slot {
    enum class Kind { Empty, Text, Bytes, NoValue } kind = Kind::Empty;
    std::u16string text;
    std::vector<uint8_t> bytes;
};

inline Slot text(std::u16string value)
{
    return {Slot::Kind::Text, std::move(value), {}};
}

inline Slot hundredths(double value)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return {Slot::Kind::Bytes, {}, std::move(bytes)};
}

// The grid record's handle in `table`.
inline uint32_t AddGridRecord(exportlibs::TableBuilder& table, const std::vector<std::vector<Slot>>& rows)
{
    std::vector<uint32_t> rowHandles;
    for (const std::vector<Slot>& row : rows) {
        std::vector<uint32_t> cells;
        for (const Slot& slot : row) {
            if (slot.kind == Slot::Kind::Empty) {
                cells.push_back(0);
                continue;
            }
            const uint32_t cell = table.addRecord(XR_GRID_CELL_SIZE);
            uint32_t value = 0;
            if (slot.kind == Slot::Kind::Text)
                value = table.addWideString(slot.text);
            else if (slot.kind == Slot::Kind::Bytes)
                value = table.addBytes(slot.bytes);
            table.set(cell, XR_ExportGridCellRecord_value, 4, value);
            cells.push_back(cell);
        }
        const uint32_t record = table.addRecord(XR_GRID_ROW_SIZE);
        table.set(record, XR_ExportGridRowRecord_cellCount, 4, static_cast<uint32_t>(row.size()));
        table.set(record, XR_ExportGridRowRecord_cells, 4, cells.empty() ? 0 : table.addHandleArray(cells));
        rowHandles.push_back(record);
    }
    const uint32_t record = table.addRecord(XR_GRID_SIZE);
    table.set(record, XR_ExportGridRecord_rowCount, 2, static_cast<uint32_t>(rows.size()) & 0xFFFF);
    table.set(
        record, XR_ExportGridRecord_columnCount, 2, rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size()) & 0xFFFF);
    table.set(record, XR_ExportGridRecord_rows, 4, rowHandles.empty() ? 0 : table.addHandleArray(rowHandles));
    table.set(record, XR_ExportGridRecord_one, 4, 1);
    return record;
}

} // namespace gridrecordtable
