// Totalling a million records over three group levels (region, city,
// product) with a sum, a count and an average at every level, two ways, the
// sides in turn (SideBySide.h):
//
//   DSTotaller: the records, in no particular order, accumulated one by one
//   into a new totaller over a report with the three groups, the pass
//   finished, and every group of every level read back;
//   SQLite GROUP BY: the same rows in an in-memory table without an index,
//   one query per level (GROUP BY region; region, city; region, city,
//   product) stepped through the C API.
//
// Neither side's loading is timed: the records stand ready in memory and
// the table is filled once before the rounds. Each side folds every group's
// sum, count and average into the same per-level totals, so a round whose
// sides total anything different ends the run.
//
// totaller_sqlite_bench [ROUNDS [RECORDS]]: 5 rounds over 1,000,000 records
// by default.
#include "SideBySide.h"
#include "SqliteSalesTable.h"

#include "bench/GroupedTotallerReport.h"
#include "data/records/DSRecord.h"
#include "data/values/DSDataValue.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "totals/summaries/DSSummary.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using totallerbench::kLevels;
constexpr int kRegions = 8;
constexpr int kCitiesPerRegion = 25;
constexpr int kProducts = 50;

// What one level's groups add up to: their number, and the sums of their
// sums and counts (exact: whole cents and whole records) and of their
// averages in thousandths of a cent.
struct LevelTotals {
    int64_t groups = 0;
    int64_t sums = 0;
    int64_t counts = 0;
    int64_t averages = 0;
    bool operator==(const LevelTotals&) const = default;
};
using Totals = std::array<LevelTotals, kLevels>;

void addGroup(LevelTotals& totals, double sumCents, double count, double averageCents)
{
    ++totals.groups;
    totals.sums += std::llround(sumCents);
    totals.counts += std::llround(count);
    totals.averages += std::llround(averageCents * 1000.0);
}

struct Row {
    int region;
    int city;
    int product;
    int64_t cents;
};

// The rows, shuffled so that neither side sees them in group order.
std::vector<Row> makeRows(size_t count)
{
    std::mt19937_64 random(65);
    std::vector<Row> rows(count);
    for (Row& row : rows) {
        row.region = static_cast<int>(random() % kRegions);
        row.city = row.region * kCitiesPerRegion + static_cast<int>(random() % kCitiesPerRegion);
        row.product = static_cast<int>(random() % kProducts);
        row.cents = static_cast<int64_t>(random() % 100000) + 1;
    }
    return rows;
}

using totallerbench::GroupedReport;
using totallerbench::RowRecord;

double resultOf(const DSSubtotaller& group, const RDSummaryFieldDefinition* summary)
{
    double number = 0.0;
    bool isNull = true;
    if (group.getSummaries().getResultAsDouble(summary, number, isNull) != 0 || isNull)
        return std::nan("");
    return number;
}

void totalTree(const DSSubtotaller& group, const GroupedReport& report, Totals& totals)
{
    const DSSubgroupNode* node = group.getSubgroupNode();
    for (uint32_t i = 0; node && i < node->getChildCount(); ++i) {
        const DSSubtotaller& child = *node->getChild(i);
        const auto& summaries = report.summaries[child.getLevel() - 1];
        // A sum and an average read in hundredths of the amount, which
        // holds cents; a count reads in hundredths too.
        addGroup(totals[child.getLevel() - 1], resultOf(child, summaries[0]), resultOf(child, summaries[1]) / 100.0,
            resultOf(child, summaries[2]));
        totalTree(child, report, totals);
    }
}

// The rows in the SQLite table: regions "R000", cities "C000" and
// products "P000" on.
void fillTable(sqlitebench::SalesTable& table, const std::vector<Row>& rows)
{
    for (const Row& row : rows)
        table.add({sqlitebench::groupText("R", row.region), sqlitebench::groupText("C", row.city),
                      sqlitebench::groupText("P", row.product)},
            row.cents);
    table.commit();
}

Totals totalTable(const sqlitebench::SalesTable& table)
{
    static const char* const queries[kLevels] = {
        "SELECT SUM(amount), COUNT(*), AVG(amount) FROM sales GROUP BY region",
        "SELECT SUM(amount), COUNT(*), AVG(amount) FROM sales GROUP BY region, city",
        "SELECT SUM(amount), COUNT(*), AVG(amount) FROM sales GROUP BY region, city, product",
    };
    Totals totals{};
    for (int level = 0; level < kLevels; ++level) {
        if (!table.forEachRow(queries[level], [&](sqlite3_stmt* row) {
                addGroup(totals[level], static_cast<double>(sqlite3_column_int64(row, 0)),
                    static_cast<double>(sqlite3_column_int64(row, 1)), sqlite3_column_double(row, 2));
            }))
            return {};
    }
    return totals;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const size_t records = argc > 2 ? static_cast<size_t>(std::atoll(argv[2])) : 1000000;
    TestModule module(u"Lumora Bench");
    GroupedReport report;
    if (!report.ready()) {
        std::fprintf(stderr, "totaller_sqlite_bench: the report could not be made\n");
        return 1;
    }
    const std::vector<Row> rows = makeRows(records);
    sqlitebench::SalesTable table({"region", "city", "product"});
    fillTable(table, rows);
    if (!table.ready()) {
        std::fprintf(stderr, "totaller_sqlite_bench: the SQLite table could not be filled\n");
        return 1;
    }
    // The group values as the records hold them, and each amount in
    // hundredths, the number form of the engine.
    std::vector<std::u16string> regions;
    std::vector<std::u16string> cities;
    std::vector<std::u16string> products;
    for (int i = 0; i < kRegions; ++i)
        regions.push_back(sqlitebench::groupKey("R", i));
    for (int i = 0; i < kRegions * kCitiesPerRegion; ++i)
        cities.push_back(sqlitebench::groupKey("C", i));
    for (int i = 0; i < kProducts; ++i)
        products.push_back(sqlitebench::groupKey("P", i));
    std::vector<double> amounts(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        amounts[i] = static_cast<double>(rows[i].cents);

    const auto ours = [&](sidebyside::Stopwatch& watch) {
        std::unique_ptr<DSTotaller> totaller;
        if (DSTotaller::create(report.info, false, totaller) != 0)
            return Totals{};
        RowRecord record(report.fields);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            record.point(regions[row.region].c_str(), cities[row.city].c_str(), products[row.product].c_str(),
                &amounts[i]);
            if (totaller->accumulateRecord(record) != 0)
                return Totals{};
        }
        if (totaller->finishPass() != 0)
            return Totals{};
        Totals totals{};
        totalTree(*totaller->getRoot(), report, totals);
        // The other side frees its statements inside its time.
        totaller.reset();
        watch.stop();
        return totals;
    };
    const auto peer = [&](sidebyside::Stopwatch& watch) {
        Totals totals = totalTable(table);
        watch.stop();
        return totals;
    };

    sidebyside::Comparison comparison("Totalling " + std::to_string(records) + " records over 3 group levels",
        "DSTotaller", "SQLite GROUP BY");
    comparison.run(sidebyside::Case{"sum, count, average", rounds, 1}, ours, peer);
    comparison.print();
    const Totals check = totalTable(table);
    std::printf("groups per level: %lld, %lld, %lld\n", static_cast<long long>(check[0].groups),
        static_cast<long long>(check[1].groups), static_cast<long long>(check[2].groups));
    return 0;
}
