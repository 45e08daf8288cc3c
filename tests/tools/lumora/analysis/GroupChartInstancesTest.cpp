// The two charts in each country's group header of the sample report
// orders-country-charts.rpt, as printing finds them while it walks the
// records: at the first record of each country the chart of the group's
// totals and the chart on the country's cross-tab both hold one row per
// customer of that country with the sum sqlite3 gives for it (and no other
// customer's), and each printing's key carries the country's name, which
// its title appends. `lumora chart-data --group` prints the same grid.
#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/instances/DSChartInstance.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Sums = std::map<std::string, double>;

// sqlite3's sum of the order lines' amounts of 2021 by customer, for each
// country.
std::map<std::string, Sums> sumsByCountry()
{
    // If the database cannot be opened or the query fails, the map stays empty, and the check in
    // SetUp for at least two countries reports it.
    std::map<std::string, Sums> sums;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The year has to match the records the report selects. The products table adds no column,
        // but joining it leaves out order lines whose product is unknown.
        const char* sql = "SELECT c.country, c.company, SUM(l.quantity * l.unit_price * (1 - l.discount)) "
                          "FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
                          "JOIN customers AS c ON o.customer_id = c.customer_id "
                          "JOIN products AS p ON l.product_id = p.product_id "
                          "WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = 2021 "
                          "GROUP BY c.country, c.company";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* country = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                const auto* company = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                // SQLite gives a null pointer for a NULL column, from which no std::string may be
                // built, so it becomes an empty name. The text pointers last only until the next
                // step, and the map keys copy them in time.
                sums[country ? country : ""][company ? company : ""] = sqlite3_column_double(statement, 2);
            }
        }
        // Comes before the close, since a connection with an unfinished statement refuses to
        // close. After a failed prepare the statement is null, which finalize accepts.
        sqlite3_finalize(statement);
    }
    // Also needed after a failed open, because SQLite usually hands out a connection even then.
    sqlite3_close(database);
    return sums;
}

// Rows with the same label are added together: 10 and 5 under one company give 15. Only the first
// column is read.
Sums gridSums(const DSGridValueBase& grid)
{
    Sums rows;
    for (int32_t r = 0; r < grid.getNumberOfRows(); ++r)
        rows[grid.getRowLabel(r).ToUtf8()] += grid.getNumber(r, 0, 0);
    return rows;
}

// Equal sizes plus finding each expected company mean that both maps have the same companies, so a
// customer of another country cannot slip in. An assertion that fails here leaves this function
// alone; the calling test carries on.
void expectSums(const Sums& got, const Sums& expected, const std::string& what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (const auto& [company, sum] : expected) {
        const auto found = got.find(company);
        ASSERT_NE(found, got.end()) << what << ": " << company;
        // A sum rounded to two decimals is off by up to 0.005, and the small extra covers
        // floating-point error: 12.344 may arrive as 12.34.
        EXPECT_NEAR(found->second, sum, 0.0051) << what << ": " << company;
    }
}

class GroupChartInstancesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        ASSERT_EQ(RunCommandLineInProcess({ "lumora", "run", m_report.string(), "--dummy" }, m_output), 0) << m_output;
        ASSERT_EQ(m_run.run(m_report.string(), ReportRunOptions {}), 0);
        ASSERT_NE(m_run.dataSource(), nullptr);
        RDReportDefinition* definition = m_run.document()->getReportDefinition();
        // Of the charts at area pair level 1, the one whose grid definition is on a cross-tab and
        // the other one are told apart by type, not by name or position. Should several match, the
        // last is kept; if either is missing, the assertions after the loop stop the test.
        for (int32_t i = 0; i < definition->getChartObjectCount(); ++i) {
            auto* chart = dynamic_cast<RDChartObject*>(definition->getChartObjectAt(i));
            if (!chart || chart->getAreaPairLevel() != 1)
                continue;
            if (dynamic_cast<RDCrossTabValueGridDefinition*>(chart->getValueGridDefinition()))
                m_crossTabChart = chart;
            else
                m_groupChart = chart;
        }
        ASSERT_NE(m_groupChart, nullptr);
        ASSERT_NE(m_crossTabChart, nullptr);
        m_expected = sumsByCountry();
        ASSERT_GE(m_expected.size(), 2u);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry { "LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str() };
    std::filesystem::path m_report = m_folder.path() / "charts.rpt";
    ReportRun m_run;
    // Both chart pointers are borrowed from the report definition of m_run and stay null until
    // SetUp has found them.
    RDChartObject* m_groupChart = nullptr;
    RDChartObject* m_crossTabChart = nullptr;
    std::map<std::string, Sums> m_expected;
    std::string m_output;
};

TEST_F(GroupChartInstancesTest, EachCountrysChartsHoldItsCustomersSumsAndNameIt)
{
    DSDataContext context(m_run.dataSource());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    // The context has to be placed on a record before the loop reads its group marks.
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), 0u);
    std::set<std::string> seen;
    while (!context.isAtEnd()) {
        const DSRecordGroupMarks groups = context.getGroupMarks();
        // Picks the record that opens a country. Other records, including those that start a group
        // at another level, are read and passed over.
        if (groups.groupStart && groups.groupStartLevel == 1) {
            std::string country;
            // The group chart comes first and supplies the country's name, which the cross-tab
            // chart then has to repeat.
            for (RDChartObject* chart : { m_groupChart, m_crossTabChart }) {
                const bool onCrossTab = chart == m_crossTabChart;
                // The instance is found from the record the context stands on at this moment, so
                // both charts must be asked before the next record is read.
                auto* instance = dynamic_cast<DSChartInstance*>(FindChartInstanceKey(*chart, &context));
                ASSERT_NE(instance, nullptr) << onCrossTab;
                const std::vector<CString>& names = instance->getKey().getGroupDisplayNames();
                ASSERT_EQ(names.size(), 1u) << onCrossTab;
                if (country.empty())
                    country = names[0].ToUtf8();
                EXPECT_EQ(names[0].ToUtf8(), country) << "both charts name the same group";
                EXPECT_EQ(instance->getTitle().ToUtf8(), "For " + country) << onCrossTab;
                // Guards the lookup by brackets below, which would add an empty entry for an
                // unknown country and so upset the count at the end of the test.
                ASSERT_TRUE(m_expected.count(country)) << "no such country: " << country;
                ASSERT_NE(instance->getAttachedGrid(), nullptr);
                expectSums(gridSums(*instance->getAttachedGrid()), m_expected[country],
                    country + (onCrossTab ? " (cross-tab chart)" : " (group chart)"));
            }
            // insert reports false for a name already in the set, which would mean that a
            // country's group began a second time.
            EXPECT_TRUE(seen.insert(country).second) << country << " printed twice";
        }
        // Stopping on a failed read keeps the loop from going round for ever on the same record.
        // The read that steps past the last record must succeed as well, since that is how the end
        // is reached.
        ASSERT_EQ(context.readNextRecord(), 0u);
    }
    // The countries seen were all found among the expected ones, so equal counts mean that none
    // was left out.
    EXPECT_EQ(seen.size(), m_expected.size());
}

TEST_F(GroupChartInstancesTest, ChartDataPrintsEachGroupsCrossTabChart)
{
    // Groups are numbered in print order, as countries sort: the first two
    // and the last (each command runs the whole report).
    int32_t index = -1;
    // The map is sorted by name, so the running index serves as the group number passed to the
    // command. With 12 countries, groups 0, 1 and 11 are run and 2 to 10 are skipped.
    for (const auto& [country, sums] : m_expected) {
        ++index;
        if (index > 1 && index + 1 < static_cast<int32_t>(m_expected.size()))
            continue;
        const CommandLineRun run = RunCommandLineCaptured({ "lumora", "chart-data", m_report.string(),
            CString(m_crossTabChart->getName()).ToUtf8(), "--group", std::to_string(index) });
        ASSERT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        std::string line;
        // Takes the heading line out of the way; the lines after it are one company each.
        ASSERT_TRUE(std::getline(lines, line));
        Sums printed;
        while (std::getline(lines, line)) {
            const size_t tab = line.find('\t');
            ASSERT_NE(tab, std::string::npos) << line;
            // Reading starts just behind the first tab and stops at the next character that is not
            // part of a number, so further columns would be ignored.
            printed[line.substr(0, tab)] = std::strtod(line.c_str() + tab + 1, nullptr);
        }
        expectSums(printed, sums, country + " (chart-data)");
    }
}

} // namespace
