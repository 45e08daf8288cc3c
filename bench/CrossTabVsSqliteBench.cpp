// A cross-tab of a million records, 50 row groups by 20 column groups with
// a sum and a count of the amount in every cell, two ways, the sides in
// turn (SideBySide.h):
//
//   DSCrossTabTotaller: the records, in no particular order, accumulated
//   one by one into a new cross-tab totaller, the grid built (with its row,
//   column and grand totals), and every crossing's cell read back;
//   SQLite GROUP BY: the same rows in an in-memory table without an index,
//   SELECT ... GROUP BY row, column stepped through the C API.
//
// Neither side's loading is timed: the records stand ready in memory and
// the table is filled once before the rounds. Each side folds every
// crossing's sum and count into the same totals, so a round whose sides
// total anything different ends the run.
//
// crosstab_sqlite_bench [ROUNDS [RECORDS]]: 5 rounds over 1,000,000 records
// by default.
#include "SideBySide.h"
#include "SqliteSalesTable.h"

#include "bench/GroupedTotallerReport.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 20;

// What the crossings add up to: their number and the sums of their sums
// (whole cents) and counts.
struct CellTotals {
    int64_t cells = 0;
    int64_t sums = 0;
    int64_t counts = 0;
    bool operator==(const CellTotals&) const = default;
};

struct Row {
    int row;
    int column;
    int64_t cents;
};

std::vector<Row> makeRows(size_t count)
{
    std::mt19937_64 random(112);
    std::vector<Row> rows(count);
    for (Row& row : rows) {
        row.row = static_cast<int>(random() % kRows);
        row.column = static_cast<int>(random() % kColumns);
        row.cents = static_cast<int64_t>(random() % 100000) + 1;
    }
    return rows;
}

// The rows in the SQLite table: row "R000" to "R049", column "C000" to
// "C019".
void fillTable(sqlitebench::SalesTable& table, const std::vector<Row>& rows)
{
    for (const Row& row : rows)
        table.add({sqlitebench::groupText("R", row.row), sqlitebench::groupText("C", row.column)}, row.cents);
    table.commit();
}

CellTotals totalTable(const sqlitebench::SalesTable& table)
{
    CellTotals totals;
    if (!table.forEachRow("SELECT SUM(amount), COUNT(*) FROM sales GROUP BY country, year", [&](sqlite3_stmt* row) {
            ++totals.cells;
            totals.sums += sqlite3_column_int64(row, 0);
            totals.counts += sqlite3_column_int64(row, 1);
        }))
        return {};
    return totals;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const size_t records = argc > 2 ? static_cast<size_t>(std::atoll(argv[2])) : 1000000;
    TestModule module(u"Lumora Bench");
    totallerbench::GroupedReport report;
    if (!report.ready()) {
        std::fprintf(stderr, "crosstab_sqlite_bench: the report could not be made\n");
        return 1;
    }
    // Rows by the first field, columns by the second, the sum and the count
    // of the amount.
    RDGroupOptions byRow(report.fields[0], 0, 0);
    RDGroupOptions byColumn(report.fields[1], 0, 0);
    RDSummaryFieldDefinition* sum = report.summaries[0][0];
    RDSummaryFieldDefinition* count = report.summaries[0][1];
    DSCrossTabTotallerInfo::Description description;
    description.summaries = {sum, count};
    description.rows = {&byRow};
    description.columns = {&byColumn};
    std::unique_ptr<DSCrossTabTotallerInfo> info;
    if (DSCrossTabTotallerInfo::create(report.info, description, info) != 0) {
        std::fprintf(stderr, "crosstab_sqlite_bench: the cross-tab could not be made\n");
        return 1;
    }
    const std::vector<Row> rows = makeRows(records);
    sqlitebench::SalesTable table({"country", "year"});
    fillTable(table, rows);
    if (!table.ready()) {
        std::fprintf(stderr, "crosstab_sqlite_bench: the SQLite table could not be filled\n");
        return 1;
    }
    std::vector<std::u16string> rowKeys;
    std::vector<std::u16string> columnKeys;
    for (int i = 0; i < kRows; ++i)
        rowKeys.push_back(sqlitebench::groupKey("R", i));
    for (int i = 0; i < kColumns; ++i)
        columnKeys.push_back(sqlitebench::groupKey("C", i));
    const std::u16string none = u"";
    std::vector<double> amounts(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        amounts[i] = static_cast<double>(rows[i].cents);

    const auto ours = [&](sidebyside::Stopwatch& watch) {
        DSCrossTabTotaller totaller(*info);
        if (totaller.initialize(nullptr) != 0)
            return CellTotals{};
        totallerbench::RowRecord record(report.fields);
        for (size_t i = 0; i < rows.size(); ++i) {
            record.point(rowKeys[rows[i].row].c_str(), columnKeys[rows[i].column].c_str(), none.c_str(), &amounts[i]);
            if (totaller.accumulateRecord(record) != 0)
                return CellTotals{};
        }
        if (totaller.buildGrid(nullptr) != 0)
            return CellTotals{};
        DSCrossTabGrid* grid = totaller.takeGrid(true);
        if (!grid)
            return CellTotals{};
        CellTotals totals;
        // The crossings: every row but the grand total's, every column but
        // the total.
        for (int32_t r = 0; r + 1 < grid->getRowCount(); ++r) {
            const DSGridRow* row = grid->getRows().rowAt(r);
            for (int32_t c = 0; c + 1 < grid->getColumnCount(); ++c) {
                DSGridCell* cell = row->findCell(c);
                if (!cell || cell->getColumnIndex() != c)
                    continue;
                double value = 0.0;
                double counted = 0.0;
                bool isNull = true;
                if (cell->getValueAsDouble(sum, value, isNull) != 0 ||
                    cell->getValueAsDouble(count, counted, isNull) != 0)
                    return CellTotals{};
                ++totals.cells;
                totals.sums += std::llround(value);
                totals.counts += std::llround(counted / 100.0);
            }
        }
        grid->release();
        watch.stop();
        return totals;
    };
    const auto peer = [&](sidebyside::Stopwatch& watch) {
        CellTotals totals = totalTable(table);
        watch.stop();
        return totals;
    };

    sidebyside::Comparison comparison(
        "A cross-tab of " + std::to_string(records) + " records, 50 x 20 cells", "DSCrossTabTotaller",
        "SQLite GROUP BY");
    comparison.run(sidebyside::Case{"sum, count", rounds, 1}, ours, peer);
    comparison.print();
    const CellTotals check = totalTable(table);
    std::printf("cells: %lld, records: %lld\n", static_cast<long long>(check.cells),
        static_cast<long long>(check.counts));
    return 0;
}
