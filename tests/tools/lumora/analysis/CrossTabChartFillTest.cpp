// A chart of the sample report's cross-tab takes its series, groups and
// values from the grid `lumora crosstab` prints for that cross-tab: by
// rows the countries with their row totals, by columns the years with
// their column totals, and by rows subdivided each country's cell of each
// year.
#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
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
#include "totals/valuegrids/DSGridValueBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits a line at its tabs and keeps empty fields, so a field's index is the printed column. An
// empty line gives no fields.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        fields.push_back(field);
    // getline yields nothing after a closing tab, so the empty last field is added by hand: a tab,
    // 5 and a tab are read as two fields and become three. Without it a row whose last cell is
    // empty would be one field short and the total column would be read past its end.
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// The printed grid: the heading line, then each row's heading and cells.
std::vector<std::vector<std::string>> printedGrid(const std::string& report, std::string& out)
{
    // A failing command gives an empty grid, while its output still reaches the caller through
    // out, so that the size check in SetUp can show it.
    const CommandLineRun run = RunCommandLineCaptured({ "lumora", "crosstab", report });
    out = run.output;
    std::vector<std::vector<std::string>> lines;
    if (run.status != 0)
        return lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(fieldsOf(line));
    return lines;
}

// An empty printed cell counts as 0, so a cell with no records can be compared with the number the
// chart holds there. strtod stops at the first character it cannot read.
double numberOf(const std::string& text)
{
    return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
}

class CrossTabChartFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // The command runs inside this process, so the connection registry and the engine
        // component are emptied both before it and after it; the report run below then starts
        // without what the command left there.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        m_printed = printedGrid(m_report.string(), m_output);
        // The heading line, one row and the total line are the least a usable grid has. The test
        // subtracts 2 from this size, and as the type is unsigned a smaller grid would wrap round
        // to a huge count.
        ASSERT_GE(m_printed.size(), 3u) << m_output;
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(m_run.run(m_report.string(), ReportRunOptions {}), 0);
        ASSERT_NE(m_run.dataSource(), nullptr);
        m_definition = m_run.document()->getReportDefinition();
        ASSERT_GT(m_definition->getCrossTabObjectCount(), 0);
        m_crossTab = dynamic_cast<RDCrossTabObject*>(m_definition->getCrossTabObjectAt(0));
        ASSERT_NE(m_crossTab, nullptr);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // The folder has to be declared before this member and the report path, since members are
    // initialised in order of declaration and both take their paths from it.
    ScopedEnvironment m_registry { "LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str() };
    std::filesystem::path m_report = m_folder.path() / "crosstab.rpt";
    ReportRun m_run;
    std::string m_output;
    std::vector<std::vector<std::string>> m_printed;
    // This pointer and the next are borrowed from the document that m_run holds; SetUp fills them
    // and nothing here releases them.
    RDReportDefinition* m_definition = nullptr;
    RDCrossTabObject* m_crossTab = nullptr;
};

TEST_F(CrossTabChartFillTest, TheChartHoldsTheCellsTheCrossTabPrints)
{
    // The printed rows without the heading line and the "Total" line; the
    // printed columns without the row heading and the total column.
    const size_t rows = m_printed.size() - 2;
    // A heading line of four fields leaves two year columns, and 14 printed lines leave 12 country
    // rows.
    const size_t columns = m_printed.front().size() - 2;
    ASSERT_GT(rows, 1u) << m_output;
    ASSERT_GE(columns, 1u) << m_output;
    // Counts from the first real cell, past the headings: cell(0, 0) is m_printed[1][1]. One step
    // beyond the last index reaches the totals, so cell(r, columns) is a row's total and
    // cell(rows, c) is a column's.
    auto cell = [this](size_t row, size_t column) { return numberOf(m_printed[row + 1][column + 1]); };
    struct Case {
        uint32_t layout;
        uint16_t subdivide;
        size_t chartRows;
        size_t chartColumns;
    };
    // With 12 countries and 2 years the chart must be 12 by 1, then 2 by 1, then 12 by 2. In the
    // second case the years become the chart's rows.
    const Case cases[] = { { 0, 0, rows, 1 }, { 1, 0, columns, 1 }, { 2, 1, rows, columns } };
    for (const Case& c : cases) {
        RDCrossTabValueGridDefinition valueGrid(m_definition, m_crossTab, 0, c.layout, c.subdivide);
        // The expected shape holds for the layout that was asked for, so a definition that settled
        // on another one must stop the test here.
        ASSERT_EQ(valueGrid.getLayout(), c.layout);
        DSChartValueGrid chart(nullptr);
        ASSERT_EQ(FillChartFromCrossTabGrid(valueGrid, *m_run.dataSource(), nullptr, chart), Status::Ok);
        ASSERT_EQ(static_cast<size_t>(chart.getNumberOfRows()), c.chartRows) << c.layout;
        ASSERT_EQ(static_cast<size_t>(chart.getNumberOfColumns()), c.chartColumns) << c.layout;
        for (size_t r = 0; r < c.chartRows; ++r) {
            // In layout 1 the chart's rows are years, while the first field of a printed row is a
            // country, so the labels are not compared there.
            if (c.layout != 1) {
                EXPECT_EQ(chart.getRowLabel(static_cast<int32_t>(r)).ToUtf8(), m_printed[r + 1][0]) << c.layout;
            }
            for (size_t col = 0; col < c.chartColumns; ++col) {
                const double expected = c.layout == 0 ? cell(r, columns)
                    : c.layout == 1                   ? cell(rows, r)
                                                      : cell(r, col);
                const double got = chart.getNumber(static_cast<int32_t>(r), static_cast<int32_t>(col), 0);
                // Rounding to two decimals moves a value by at most 0.005. The relative part
                // allows for floating-point error in large sums; at 1000000 it adds 0.001.
                EXPECT_NEAR(got, expected, 0.005 + std::fabs(expected) * 1e-9) << c.layout << " " << r << " " << col;
            }
        }
    }
}

} // namespace
