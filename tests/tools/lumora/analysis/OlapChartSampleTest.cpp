// The bar chart of the OLAP chart sample: printing finds its value grid
// filled from the OLAP grid's cube, a row a year holding sqlite3's net
// sales of the year over the cube's fact table, and `lumora chart-data`
// prints the same; the page that holds it is drawn.
#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/OlapSampleFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "totals/instances/DSChartInstance.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using storagetest::Quoted;

namespace {

using YearSums = std::map<std::string, double>;

// sqlite3's net sales by year of the order lines, as the cube joins them.
YearSums salesByYear()
{
    YearSums sums;
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // GROUP BY 1 groups on the first selected column, the year text, so each year gives one row.
    // Customers and products add no column, but as inner joins they drop an order line that has no
    // match in either.
    const char* sql = "SELECT strftime('%Y', o.order_date), SUM(l.quantity * l.unit_price * (1 - l.discount)) "
                      "FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
                      "JOIN customers AS c ON o.customer_id = c.customer_id "
                      "JOIN products AS p ON l.product_id = p.product_id GROUP BY 1";
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database, sql, -1, &statement, nullptr), SQLITE_OK);
    // After a failed prepare the statement is null, the loop is skipped and the map stays empty,
    // which SetUp's check on the number of years then reports.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        sums[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_double(statement, 1);
    // The statement goes before the connection: sqlite3_close refuses with SQLITE_BUSY while a
    // prepared statement is still open on it.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return sums;
}

// Equal sizes, plus every expected year being found, rule out extra years in `got` without a
// second loop. The ASSERTs leave only this helper, not the test that calls it.
void expectYearSums(const YearSums& got, const YearSums& expected, const std::string& what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (const auto& [year, sum] : expected) {
        const auto found = got.find(year);
        ASSERT_NE(found, got.end()) << what << ": " << year;
        // A sum rounded to two decimals is off by at most 0.005 and passes; one that is a whole
        // 0.01 off does not.
        EXPECT_NEAR(found->second, sum, 0.006) << what << ": " << year;
    }
}

class OlapChartSampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper would only return from the helper, so the macro is
        // what stops SetUp from going on without a report.
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap-chart.rpt", m_folder.path(), m_report));
        m_expected = salesByYear();
        // With two years or more, a grid holding just one overall total cannot match.
        ASSERT_GE(m_expected.size(), 2u);
    }

    TestModule m_module;
    // Declared ahead of the registry variable and the report path, whose initializers call
    // m_folder.path(); members are initialized in declaration order.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "sales-olap-chart.rpt";
    YearSums m_expected;
};

TEST_F(OlapChartSampleTest, PrintingFillsTheChartWithEachYearsSales)
{
    // The document, the definition and the data source used below are all reached through this
    // object, so it has to outlive them.
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    RDReportDefinition* definition = run.document()->getReportDefinition();
    ASSERT_EQ(definition->getChartObjectCount(), 1);
    auto* chart = dynamic_cast<RDChartObject*>(definition->getChartObjectAt(0));
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(dynamic_cast<RDOlapValueGridDefinition*>(chart->getValueGridDefinition()), nullptr);
    // The chart instance is looked up through this context, so it is first moved to a record, from
    // cleared marks, and the move has to return 0.
    DSDataContext context(run.dataSource());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), 0u);
    auto* instance = dynamic_cast<DSChartInstance*>(FindChartInstanceKey(*chart, &context));
    ASSERT_NE(instance, nullptr);
    const DSGridValueBase* grid = instance->getAttachedGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getNumberOfColumns(), 1) << "one series";
    YearSums got;
    // Rows with the same label are added together: two rows "1997" of 10 and 5 become one entry of
    // 15. The later size check therefore counts distinct years, not grid rows.
    for (int32_t r = 0; r < grid->getNumberOfRows(); ++r)
        got[grid->getRowLabel(r).ToUtf8()] += grid->getNumber(r, 0, 0);
    expectYearSums(got, m_expected, "the printing's grid");
}

TEST_F(OlapChartSampleTest, ChartDataPrintsTheYearsAndThePageIsDrawn)
{
    std::string out;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "chart-data", m_report.string(), "Graph1"}, out), 0) << out;
    std::istringstream lines(out);
    std::string line;
    // The heading line is taken off first, so that the loop below meets only year lines. An empty
    // corner, a tab and an empty series label make it a lone tab.
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "\t") << "one series, unlabelled";
    YearSums printed;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        // For "1997\t12.5" the tab is at 4, the key is the four characters before it and the
        // number is parsed from index 5.
        printed[line.substr(0, tab)] = std::strtod(line.c_str() + tab + 1, nullptr);
    }
    expectYearSums(printed, m_expected, "chart-data");

    // The chart is on the last page, in the report footer, and is drawn.
    const std::string report = Quoted(m_report.string());
    const ProgramRun counted = RunLumoraSendingErrors("pages " + report, "2>&1");
    ASSERT_EQ(counted.status, 0) << counted.output;
    const size_t at = counted.output.find("pages: ");
    ASSERT_NE(at, std::string::npos) << counted.output;
    // The 7 is the length of "pages: ", and atoi stops at the first character that is no digit, so
    // "pages: 12" gives "12", which is passed on as the page to list and to draw.
    const std::string last = std::to_string(std::atoi(counted.output.c_str() + at + 7));
    const ProgramRun listed = RunLumoraSendingErrors("pages " + report + " --page " + last, "2>&1");
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find(" chart"), std::string::npos) << listed.output;
    const fs::path picture = m_folder.path() / "chart.png";
    const ProgramRun drawn = RunLumoraSendingErrors(
        "render " + report + " --page " + last + " --dpi 48 " + Quoted(picture.string()), "2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    // This overload of file_size throws when the file does not exist, so a missing picture fails
    // the test as well as a tiny one.
    EXPECT_GT(fs::file_size(picture), 1000u);
}

} // namespace
