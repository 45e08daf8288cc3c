// The value labels of the sample's by-customer charts, as the chart engine
// lays out the graph file the bridge saves of the graph it fed for each
// country's page, against sqlite3's sums of the amount by country and
// customer.
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "engines/chartengine/CEGraphFile.h"
#include "engines/chartengine/CELayout.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using CustomerLabels = std::map<std::u16string, std::u16string>;

// Each label's customer and text, of the graph laid out at the chart's
// size on a page at 96 dots an inch.
CustomerLabels labelsOf(const chartengine::CEGraph& graph)
{
    CustomerLabels labels;
    const chartengine::GraphLayout layout = chartengine::LayoutGraph(graph, chartengine::ChartRect{0, 0, 384, 192});
    for (const chartengine::DetailNode& node : layout.nodes) {
        if (node.object != chartengine::objects::DataText)
            continue;
        // One bar a customer: the customers are the series of one group,
        // or the groups of one series.
        const auto& names = graph.groups() == 1 ? graph.seriesLabels() : graph.groupLabels();
        const auto name = names.find(graph.groups() == 1 ? node.series : node.group);
        EXPECT_NE(name, names.end());
        if (name != names.end())
            labels[name->second] = node.text;
    }
    return labels;
}

// The graphs the bridge fed for the sample's "Amount by customer" charts,
// one a country in page order, as the graph files it saves read them back.
void customerCharts(std::vector<chartengine::CEGraph>& graphs)
{
    TestModule module;
    TemporaryFolder folder;
    ScopedEnvironment registry{"LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str()};
    const std::filesystem::path report = folder.path() / "charts.rpt";
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "fields", report.string()}, printed), 0) << printed;
    MeasuringDevice device;
    ReportRun run;
    ASSERT_EQ(run.run(report.string(), ReportRunOptions{}), 0);
    PFReportPages pages(*run.document(), *run.dataSource(), device.port());
    DSChartInterface* bridge = run.document()->getChartInterface();
    ASSERT_NE(bridge, nullptr);

    // The charts in page order: one a country, countries in their order.
    for (uint32_t number = 1; number < 1000; ++number) {
        uint32_t asked = number;
        PFFormattedPage* page = nullptr;
        if (pages.getPage(asked, page) != 0 || !page || asked != number)
            break;
        for (int32_t s = 0; s < page->getSectionCount(); ++s) {
            const PFFormattedReportObjectList& objects = page->getSection(s)->getObjects();
            for (int32_t k = 0; k < objects.getSize(); ++k) {
                auto* chart = dynamic_cast<PFFormattedChartObject*>(objects.object(k));
                if (!chart || !chart->getChartKey())
                    continue;
                ASSERT_EQ(bridge->setChartKey(chart->getChartKey()), S_OK);
                ASSERT_TRUE(bridge->drawChart());
                // The graph file the bridge saves for the graph it fed.
                auto* chartBridge = dynamic_cast<DSChartBridge*>(bridge);
                ASSERT_NE(chartBridge, nullptr);
                chartengine::ChartWord ramFile = 0;
                const uint8_t* saved = nullptr;
                uint32_t length = 0;
                ASSERT_EQ(chartBridge->saveGraphToRamFile(ramFile, saved, length), 0u);
                const std::vector<uint8_t> bytes(saved, saved + length);
                FreeRamFile(ramFile);
                chartengine::GraphFileStatus status;
                const std::unique_ptr<chartengine::CEGraph> graph
                    = chartengine::LoadGraphFile(bytes.data(), bytes.size(), status);
                ASSERT_NE(graph, nullptr) << "status " << static_cast<int>(status);
                if (graph->title(chartengine::TitleKind::Title) == u"Amount by customer")
                    graphs.push_back(*graph);
            }
        }
    }

}

// sqlite3's 2021 sums by customer, one map a country in country order.
std::vector<std::map<std::u16string, double>> countrySums()
{
    const auto rows = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT c.country, c.company, SUM(l.quantity * l.unit_price * (1 - l.discount)) FROM order_lines AS l "
        "JOIN orders AS o ON l.order_id = o.order_id JOIN customers AS c ON o.customer_id = c.customer_id "
        "WHERE strftime('%Y', o.order_date) = '2021' GROUP BY c.country, c.company ORDER BY c.country, c.company");
    std::vector<std::map<std::u16string, double>> countries;
    std::string country;
    for (const auto& row : rows) {
        if (countries.empty() || row[0] != country)
            countries.emplace_back();
        country = row[0];
        countries.back()[CString::FromUtf8(row[1]).GetString()] = std::stod(row[2]);
    }
    return countries;
}

TEST(ChartDataLabels, EachCustomersBarShowsItsSumOfTheYear)
{
    std::vector<chartengine::CEGraph> graphs;
    ASSERT_NO_FATAL_FAILURE(customerCharts(graphs));
    std::vector<CustomerLabels> charts;
    for (const chartengine::CEGraph& graph : graphs)
        charts.push_back(labelsOf(graph));
    const std::vector<std::map<std::u16string, double>> countries = countrySums();
    ASSERT_EQ(charts.size(), countries.size());
    size_t labels = 0;
    for (size_t c = 0; c < charts.size(); ++c) {
        ASSERT_EQ(charts[c].size(), countries[c].size()) << "country " << c;
        for (const auto& [customer, sum] : countries[c]) {
            const auto label = charts[c].find(customer);
            ASSERT_NE(label, charts[c].end()) << CString(customer.c_str()).ToUtf8();
            // Two decimals, as the chart's label format asks.
            const std::string text = CString(label->second.c_str()).ToUtf8();
            const size_t point = text.find('.');
            ASSERT_NE(point, std::string::npos) << text;
            EXPECT_EQ(text.size() - point - 1, 2u) << text;
            EXPECT_LE(std::fabs(std::stod(text) - sum), 0.005 + 1e-9) << CString(customer.c_str()).ToUtf8();
            ++labels;
        }
    }
    EXPECT_GT(labels, 100u);
}

// Each country's value axis is numbered at round steps from 0 to the first
// step at or above its largest customer's sum, the numbers (grouped in
// thousands) standing at their ticks' heights left of the plot.
TEST(ChartAxisNumbers, EachCountrysAxisReachesItsLargestSum)
{
    std::vector<chartengine::CEGraph> graphs;
    ASSERT_NO_FATAL_FAILURE(customerCharts(graphs));
    const std::vector<std::map<std::u16string, double>> countries = countrySums();
    ASSERT_EQ(graphs.size(), countries.size());
    for (size_t c = 0; c < graphs.size(); ++c) {
        double largest = 0;
        for (const auto& [customer, sum] : countries[c])
            largest = std::max(largest, sum);
        const chartengine::GraphLayout layout
            = chartengine::LayoutGraph(graphs[c], chartengine::ChartRect{0, 0, 384, 192});
        std::vector<double> numbers;
        for (const chartengine::DetailNode& node : layout.nodes) {
            if (node.object != chartengine::objects::Y1Label)
                continue;
            std::string text = CString(node.text.c_str()).ToUtf8();
            std::erase(text, ',');
            numbers.push_back(std::stod(text));
            EXPECT_LE(node.right, layout.plotLeft);
            EXPECT_NEAR((node.top + node.bottom) / 2, layout.valueY(numbers.back()), 0.5) << text;
        }
        ASSERT_GE(numbers.size(), 3u) << "country " << c;
        const double step = numbers[1] - numbers[0];
        EXPECT_EQ(numbers.front(), 0.0);
        EXPECT_GE(numbers.back(), largest) << "country " << c;
        EXPECT_LT(numbers.back() - step, largest) << "country " << c;
        // A round step: 1, 2 or 5 times a power of ten.
        const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
        const double leading = step / magnitude;
        EXPECT_TRUE(std::fabs(leading - 1) < 1e-9 || std::fabs(leading - 2) < 1e-9 || std::fabs(leading - 5) < 1e-9)
            << step;
        for (size_t i = 1; i < numbers.size(); ++i)
            EXPECT_NEAR(numbers[i] - numbers[i - 1], step, 1e-9);
    }
}

} // namespace
