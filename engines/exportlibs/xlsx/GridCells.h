#pragma once
// A grid record as cells of a sheet: each row record a row, each cell slot
// a column (heading columns first, then one column per summary of every
// visible column). Heading cells give their texts; data cells their
// summary's value as a number, read by the summary's export value type
// (numbers and currencies are hundredths). Every count and handle the
// record holds is checked against the table and the limits.
#include "engines/exportlibs/ExportLibraryApi.h"
#include "engines/exportlibs/records/RecordExportLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lmxfxlsx {

struct GridCellLimits {
    uint32_t maxRows = 1048576;
    uint32_t maxSlots = 16384;
    // Cells of all rows together.
    uint64_t maxCells = 1 << 24;
};

struct GridCellValue {
    enum class Kind : uint8_t { Blank, Text, Number };
    Kind kind = Kind::Blank;
    std::u16string text;
    double number = 0;
};

using GridCellRows = std::vector<std::vector<GridCellValue>>;

// The number an export value of `type` holds in `bytes`; false for a type
// that is not a number or bytes too short for it.
bool GridValueNumber(uint16_t type, const uint8_t* bytes, uint32_t size, double& number);

// The cells of the grid record `record` in `table` for `grid`; false with
// the reason for a record that is missing, damaged or past the limits.
bool ReadGridCells(const XRObjectTable* table, uint32_t record, const lmxfrecords::ReportGrid& grid,
    GridCellRows& rows, std::string& why, const GridCellLimits& limits = GridCellLimits());

} // namespace lmxfxlsx
