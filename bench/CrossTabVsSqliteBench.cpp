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

#include "bench/GroupedTotallerReport.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <sqlite3.h>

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

std::u16string key(const char* prefix, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%03d", prefix, number);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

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

class SqliteTable {
public:
    explicit SqliteTable(const std::vector<Row>& rows)
    {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
            return;
        sqlite3_exec(m_db, "CREATE TABLE sales (country TEXT, year TEXT, amount INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO sales VALUES (?, ?, ?)", -1, &insert, nullptr);
        char country[16];
        char year[16];
        for (const Row& row : rows) {
            std::snprintf(country, sizeof country, "R%03d", row.row);
            std::snprintf(year, sizeof year, "C%03d", row.column);
            sqlite3_bind_text(insert, 1, country, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, year, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 3, row.cents);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        m_ready = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~SqliteTable() { sqlite3_close(m_db); }
    bool ready() const { return m_ready; }

    CellTotals total() const
    {
        CellTotals totals;
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT SUM(amount), COUNT(*) FROM sales GROUP BY country, year", -1, &query,
                nullptr) != SQLITE_OK)
            return {};
        while (sqlite3_step(query) == SQLITE_ROW) {
            ++totals.cells;
            totals.sums += sqlite3_column_int64(query, 0);
            totals.counts += sqlite3_column_int64(query, 1);
        }
        sqlite3_finalize(query);
        return totals;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_ready = false;
};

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
    SqliteTable table(rows);
    if (!table.ready()) {
        std::fprintf(stderr, "crosstab_sqlite_bench: the SQLite table could not be filled\n");
        return 1;
    }
    std::vector<std::u16string> rowKeys;
    std::vector<std::u16string> columnKeys;
    for (int i = 0; i < kRows; ++i)
        rowKeys.push_back(key("R", i));
    for (int i = 0; i < kColumns; ++i)
        columnKeys.push_back(key("C", i));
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
        CellTotals totals = table.total();
        watch.stop();
        return totals;
    };

    sidebyside::Comparison comparison(
        "A cross-tab of " + std::to_string(records) + " records, 50 x 20 cells", "DSCrossTabTotaller",
        "SQLite GROUP BY");
    comparison.run(sidebyside::Case{"sum, count", rounds, 1}, ours, peer);
    comparison.print();
    const CellTotals check = table.total();
    std::printf("cells: %lld, records: %lld\n", static_cast<long long>(check.cells),
        static_cast<long long>(check.counts));
    return 0;
}
