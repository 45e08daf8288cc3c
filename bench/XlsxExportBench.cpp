// The cells of a computed cross-tab written into a workbook twice: by the
// XLSX format library's own path (the grid record read from the job's
// table into cells, then written through its workbook writer) and by
// libxlsxwriter directly from the same values, as a program that called it
// alone would. Both write with the same options into a private folder and
// read the file back; each side returns the size of its workbook. The
// sizes may differ by a few bytes, as the creation time each workbook
// records compresses to a size of its own; more than that, and one side
// wrote other cells.
//
//     xlsx_export_bench [FILTER [ROUNDS]]
#include "bench/SideBySide.h"
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/xlsx/GridCells.h"
#include "engines/exportlibs/xlsx/XlsxWorkbook.h"
#include "tests/engines/exportlibs/GridRecordTable.h"

#include <xlsxwriter.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sidebyside::Stopwatch;

// A workbook's size; equal within the creation time's few bytes.
struct BookSize {
    size_t bytes;
    bool operator==(const BookSize& other) const
    {
        return (bytes > other.bytes ? bytes - other.bytes : other.bytes - bytes) <= 16;
    }
};

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "xlsx_export_bench: %s\n", why.c_str());
    std::exit(1);
}

// One heading row of years, then per country its name and the sums of
// the years in hundredths.
struct CrossTab {
    uint32_t rows;
    uint32_t columns;
    std::vector<std::u16string> headings;
    std::vector<double> hundredths;
};

CrossTab makeCrossTab(uint32_t rows, uint32_t columns)
{
    CrossTab grid{rows, columns, {}, {}};
    for (uint32_t r = 0; r < rows; ++r) {
        const std::string name = "Country " + std::to_string(r);
        grid.headings.emplace_back(name.begin(), name.end());
        for (uint32_t c = 0; c < columns; ++c)
            grid.hundredths.push_back(static_cast<double>((r * 7919 + c * 104729) % 10000000));
    }
    return grid;
}

// The grid record of the cross-tab in a table, as the engine hands it out.
uint32_t gridRecord(exportlibs::TableBuilder& table, const CrossTab& grid)
{
    std::vector<std::vector<gridrecordtable::Slot>> rows(1);
    rows[0].emplace_back();
    for (uint32_t c = 0; c < grid.columns; ++c)
        rows[0].push_back(gridrecordtable::text(u"Year " + std::u16string(1, static_cast<char16_t>(u'A' + c % 26))));
    for (uint32_t r = 0; r < grid.rows; ++r) {
        std::vector<gridrecordtable::Slot>& row = rows.emplace_back();
        row.push_back(gridrecordtable::text(grid.headings[r]));
        for (uint32_t c = 0; c < grid.columns; ++c)
            row.push_back(gridrecordtable::hundredths(grid.hundredths[r * grid.columns + c]));
    }
    return gridrecordtable::AddGridRecord(table, rows);
}

BookSize ours(const XRObjectTable* table, uint32_t record)
{
    lmxfrecords::ReportGrid grid;
    grid.rowGroupings = 1;
    grid.columnGroupings = 1;
    grid.summaryTypes = {6};
    std::string why;
    lmxfxlsx::GridCellRows rows;
    if (!lmxfxlsx::ReadGridCells(table, record, grid, rows, why))
        fail(why);
    lmxfxlsx::XlsxWorkbook book;
    if (!book.open(why))
        fail(why);
    const int32_t sheet = book.addSheet("Cross-tab 1", why);
    if (sheet < 0)
        fail(why);
    for (uint32_t r = 0; r < rows.size(); ++r) {
        for (uint32_t c = 0; c < rows[r].size(); ++c) {
            const lmxfxlsx::GridCellValue& cell = rows[r][c];
            const bool written = cell.kind == lmxfxlsx::GridCellValue::Kind::Number
                ? book.writeNumber(sheet, r, c, cell.number, why)
                : cell.kind != lmxfxlsx::GridCellValue::Kind::Text
                || book.writeText(sheet, r, c, exportlibs::Utf16ToUtf8(cell.text), why);
            if (!written)
                fail(why);
        }
    }
    std::string bytes;
    if (!book.finish(bytes, why))
        fail(why);
    return {bytes.size()};
}

BookSize peer(const CrossTab& grid)
{
    std::string folder = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") + "/xlsx-bench-XXXXXX";
    if (!mkdtemp(folder.data()))
        fail("no folder");
    const std::string path = folder + "/book.xlsx";
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Cross-tab 1");
    for (uint32_t c = 0; c < grid.columns; ++c) {
        const std::string year = std::string("Year ") + static_cast<char>('A' + c % 26);
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c + 1), year.c_str(), nullptr);
    }
    for (uint32_t r = 0; r < grid.rows; ++r) {
        const std::string name = exportlibs::Utf16ToUtf8(grid.headings[r]);
        worksheet_write_string(sheet, r + 1, 0, name.c_str(), nullptr);
        for (uint32_t c = 0; c < grid.columns; ++c)
            worksheet_write_number(
                sheet, r + 1, static_cast<lxw_col_t>(c + 1), grid.hundredths[r * grid.columns + c] / 100, nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        fail("libxlsxwriter could not write the workbook");
    struct stat status {};
    const size_t size = stat(path.c_str(), &status) == 0 ? static_cast<size_t>(status.st_size) : 0;
    // Read back as our side does.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes(size, '\0');
    if (!file || std::fread(bytes.data(), 1, size, file) != size)
        fail("the workbook cannot be read back");
    std::fclose(file);
    unlink(path.c_str());
    rmdir(folder.c_str());
    return {bytes.size()};
}

} // namespace

int main(int argc, char** argv)
{
    const std::string filter = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 0;
    sidebyside::Comparison comparison("Cross-tab cells into a workbook", "lmxf_xlsx", "libxlsxwriter");
    struct Size {
        uint32_t rows;
        uint32_t columns;
        int rounds;
    };
    for (const Size size : {Size{200, 10, 20}, Size{20000, 10, 10}, Size{60000, 12, 5}}) {
        const std::string name = std::to_string(size.rows) + " rows x " + std::to_string(size.columns) + " years";
        if (name.find(filter) == std::string::npos)
            continue;
        const CrossTab grid = makeCrossTab(size.rows, size.columns);
        exportlibs::TableBuilder table;
        const uint32_t record = gridRecord(table, grid);
        const XRObjectTable* view = table.table();
        const double cells = static_cast<double>(size.rows + 1) * (size.columns + 1);
        comparison.run({name, rounds > 0 ? rounds : size.rounds, cells},
            [&](Stopwatch&) { return ours(view, record); }, [&](Stopwatch&) { return peer(grid); });
    }
    comparison.print();
    return 0;
}
