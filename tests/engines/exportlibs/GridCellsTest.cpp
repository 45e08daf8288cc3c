/*
 * Grid records are built in memory by AddGridRecord and read back through ReadGridCells, so the
 * reader is checked without a real export job. One test compares the cells of a sound grid, one
 * converts raw value bytes through GridValueNumber alone, and one spoils a small grid in one way
 * at a time. ReadGridCells takes the table with the record's handle, and beside them a ReportGrid
 * that gives the groupings and summary types. A refusal must return false, name its reason and
 * leave the rows empty.
 */
#include "engines/exportlibs/xlsx/GridCells.h"
#include "tests/engines/exportlibs/GridRecordTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using gridrecordtable::AddGridRecord;
using gridrecordtable::hundredths;
using gridrecordtable::Slot;
using gridrecordtable::text;
using lmxfxlsx::GridCellValue;

// The summary types repeat across the value columns: with {6, 4} in a six-slot row, slots 2 and 4
// hold hundredths and slots 3 and 5 a count.
lmxfrecords::ReportGrid oneByOne(std::vector<uint16_t> summaryTypes)
{
    lmxfrecords::ReportGrid grid;
    grid.rowGroupings = 1;
    grid.columnGroupings = 1;
    grid.summaryTypes = std::move(summaryTypes);
    return grid;
}

// Copies the value in the machine's own byte order; `size` must not pass the object's size.
std::vector<uint8_t> bytesOf(const void* value, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(value);
    return {bytes, bytes + size};
}

TEST(GridCellsTest, HeadingsAreTextsAndSummariesNumbersInTheirSlots)
{
    // Two summaries: a number in hundredths and a 32-bit count.
    exportlibs::TableBuilder table;
    const int32_t count = 17;
    const Slot countSlot{Slot::Kind::Bytes, {}, bytesOf(&count, 4)};
    const uint32_t record = AddGridRecord(table,
        {
            {{}, {}, text(u"21-01-01"), {}, text(u"Total"), {}},
            {{}, {}, hundredths(123456), countSlot, {Slot::Kind::NoValue, {}, {}}, countSlot},
            {text(u"Total"), {}, hundredths(-5), countSlot, hundredths(0), countSlot},
        });
    // The second row's heading slot is empty: a row without a heading.
    lmxfxlsx::GridCellRows rows;
    std::string why;
    ASSERT_TRUE(lmxfxlsx::ReadGridCells(table.table(), record, oneByOne({6, 4}), rows, why)) << why;
    ASSERT_EQ(rows.size(), 3u);
    // Empty slots still take a place in the row, which is why the values below can be looked up by
    // fixed index.
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 6u);
    EXPECT_EQ(rows[0][0].kind, GridCellValue::Kind::Blank);
    EXPECT_EQ(rows[0][2].kind, GridCellValue::Kind::Text);
    EXPECT_EQ(rows[0][2].text, u"21-01-01");
    EXPECT_EQ(rows[0][4].text, u"Total");
    EXPECT_EQ(rows[1][2].kind, GridCellValue::Kind::Number);
    // The stored double counts hundredths, so 123456 reads as 1234.56.
    EXPECT_DOUBLE_EQ(rows[1][2].number, 1234.56);
    EXPECT_EQ(rows[1][3].kind, GridCellValue::Kind::Number);
    EXPECT_DOUBLE_EQ(rows[1][3].number, 17);
    // This slot has a cell record whose value handle is 0, while rows[0][0] has no cell record at
    // all; both must read as Blank.
    EXPECT_EQ(rows[1][4].kind, GridCellValue::Kind::Blank) << "a cell without a value";
    EXPECT_EQ(rows[2][0].text, u"Total");
    EXPECT_DOUBLE_EQ(rows[2][2].number, -0.05);
    EXPECT_DOUBLE_EQ(rows[2][4].number, 0);
}

TEST(GridCellsTest, AValueReadsByItsExportValueType)
{
    struct Case {
        uint16_t type;
        std::vector<uint8_t> bytes;
        bool number;
        double expected;
    };
    const double amount = 250075;
    // Multi-byte values are little-endian: {0x00, 0x80} is 0x8000, which is -32768 as type 2 but
    // 32768 as type 3.
    const Case cases[] = {
        {0, {0xFF}, true, -1},
        {1, {0xFF}, true, 255},
        {2, {0x00, 0x80}, true, -32768},
        {3, {0x00, 0x80}, true, 32768},
        {4, {0xFE, 0xFF, 0xFF, 0xFF}, true, -2},
        {5, {0xFE, 0xFF, 0xFF, 0xFF}, true, 4294967294.0},
        {6, bytesOf(&amount, 8), true, 2500.75},
        {7, bytesOf(&amount, 8), true, 2500.75},
        {8, {0x01, 0x00}, true, 1},
        {8, {0x00, 0x00}, true, 0},
        // Dates, strings and the rest are no numbers; short bytes are none.
        {9, {0, 0, 0, 0}, false, 0},
        {10, {0, 0}, false, 0},
        {6, {0, 0, 0, 0}, false, 0},
        {4, {0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // NAN equals nothing, so a conversion that returns true without writing its result fails
        // the comparison below.
        double number = NAN;
        EXPECT_EQ(lmxfxlsx::GridValueNumber(c.type, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), number),
            c.number)
            << "type " << c.type << ", " << c.bytes.size() << " bytes";
        if (c.number) {
            EXPECT_DOUBLE_EQ(number, c.expected) << "type " << c.type;
        }
    }
}

TEST(GridCellsTest, DamagedGridRecordsAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and reach the table, the
        // handle and the limits only through these references.
        void (*damage)(exportlibs::TableBuilder& table, uint32_t& record, lmxfxlsx::GridCellLimits& limits);
        const char* reason;
    };
    const Case cases[] = {
        {"no record", [](exportlibs::TableBuilder&, uint32_t& record, lmxfxlsx::GridCellLimits&) { record = 999; },
            "the grid record is missing"},
        {"a short record",
            [](exportlibs::TableBuilder& table, uint32_t& record, lmxfxlsx::GridCellLimits&) {
                record = table.addRecord(XR_GRID_SIZE - 2);
            },
            "the grid record is missing or short"},
        {"more rows than its list",
            [](exportlibs::TableBuilder& table, uint32_t& record, lmxfxlsx::GridCellLimits&) {
                // The handle list still holds two rows, so a count of 40 runs past its end.
                table.set(record, XR_ExportGridRecord_rowCount, 2, 40);
            },
            "row list"},
        {"more rows than a sheet takes",
            [](exportlibs::TableBuilder&, uint32_t&, lmxfxlsx::GridCellLimits& limits) { limits.maxRows = 1; },
            "more rows"},
        {"more cells than the library takes",
            [](exportlibs::TableBuilder&, uint32_t&, lmxfxlsx::GridCellLimits& limits) { limits.maxCells = 3; },
            "more cells"},
        {"a row whose count passes its cells",
            [](exportlibs::TableBuilder& table, uint32_t& record, lmxfxlsx::GridCellLimits&) {
                const XRBlock* grid = exportlibs::ResolveBlock(table.table(), record);
                std::vector<uint32_t> rows;
                // ASSERT_TRUE returns from the lambda only; the loop below would still go on to
                // read the grid.
                ASSERT_TRUE(exportlibs::ResolveHandleArray(table.table(),
                    exportlibs::ReadField(grid->bytes, grid->size, XR_ExportGridRecord_rows, 4), 2, rows));
                // rows[1] is the France row, which has two cells; a count of 9 passes them.
                table.set(rows[1], XR_ExportGridRowRecord_cellCount, 4, 9);
            },
            "cell list"},
        {"a heading text that is no text",
            [](exportlibs::TableBuilder& table, uint32_t& record, lmxfxlsx::GridCellLimits&) {
                const XRBlock* grid = exportlibs::ResolveBlock(table.table(), record);
                std::vector<uint32_t> rows, cells;
                ASSERT_TRUE(exportlibs::ResolveHandleArray(table.table(),
                    exportlibs::ReadField(grid->bytes, grid->size, XR_ExportGridRecord_rows, 4), 2, rows));
                const XRBlock* row = exportlibs::ResolveBlock(table.table(), rows[0]);
                ASSERT_TRUE(exportlibs::ResolveHandleArray(table.table(),
                    exportlibs::ReadField(row->bytes, row->size, XR_ExportGridRowRecord_cells, 4), 2, cells));
                // cells[0] of the heading row is an empty slot with handle 0, so the heading
                // "2021" in cells[1] is the one to spoil.
                table.set(cells[1], XR_ExportGridCellRecord_value, 4, 999);
            },
            "heading's text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exportlibs::TableBuilder table;
        // Undamaged, this is two rows of two cells, so maxRows 1 and maxCells 3 are each one too
        // few. It is built anew for each case, so damages never add up.
        uint32_t record = AddGridRecord(table, {{{}, text(u"2021")}, {text(u"France"), hundredths(100)}});
        lmxfxlsx::GridCellLimits limits;
        c.damage(table, record, limits);
        lmxfxlsx::GridCellRows rows;
        std::string why;
        EXPECT_FALSE(lmxfxlsx::ReadGridCells(table.table(), record, oneByOne({6}), rows, why, limits));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // This holds even where the first row is intact and only the second is damaged.
        EXPECT_TRUE(rows.empty()) << "nothing half read";
    }
}

} // namespace
