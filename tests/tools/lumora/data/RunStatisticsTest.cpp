// The performance statistics of a report after its first pass, run in this
// process as `lumora run` runs it: "Saved Data" holds the saved records,
// "Processing" the records read and selected, "Latest Report Changes" the
// aspects the last check of the report found changed, and "Performance
// Timing" one run of the query and one read of the records.
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSDataSourceStatistics.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "report/document/RDReportDocument.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "report/statistics/RDPerformanceStatsCategory.h"
#include "report/statistics/RDReportDefPerformanceStats.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The categories of a document, by name, each its rows as "item: value".
std::map<std::string, std::map<std::string, std::string>> statisticsOf(RDReportDocument& document)
{
    struct Owning : RDPerformanceStatsCategoryList {
        ~Owning() override { deleteAll(); }
    } list;
    document.collectPerformanceStats(list);
    std::map<std::string, std::map<std::string, std::string>> categories;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const RDPerformanceStatsCategory* category = list.category(i);
        auto& rows = categories[category->getName().ToUtf8()];
        for (int32_t row = 0; row < category->getItems().getSize(); ++row) {
            const RDPerformanceStatsItem& item = *category->getItems().item(row);
            rows[item.getName().ToUtf8()] = item.getValue().ToUtf8();
        }
    }
    return categories;
}

std::string textOf(uint32_t id)
{
    return RDPerformanceStatsCategory::resourceText(id).ToUtf8();
}

class RunStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // The command installs the engine of the host in this process, as
        // the program does before it runs one; on dummy values, it leaves
        // the database to the test's own run.
        const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
        ASSERT_EQ(command.status, 0) << command.output;
        ASSERT_NE(command.output.find("    Processing\n"), std::string::npos) << command.output;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
};

// Runs one after another in this process, each on a document of its own:
// each logs on to the database anew after the documents before and their
// connections went, and reads what the first read.
TEST_F(RunStatisticsTest, RunsOneAfterAnotherEachReadTheDatabase)
{
    ReportRunCounts first;
    {
        ReportRun run;
        ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
        first = run.counts();
    }
    ASSERT_GT(first.read, 0u);
    for (int again = 0; again < 2; ++again) {
        ReportRun run;
        ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0) << "run " << again + 2;
        EXPECT_EQ(run.counts().read, first.read);
        EXPECT_EQ(run.counts().selected, first.selected);
        EXPECT_EQ(run.counts().saved, first.saved);
    }
}

// One run in this process, compared with what the run's own objects hold.
TEST_F(RunStatisticsTest, TheCategoriesDescribeTheRunJustMade)
{
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    const ReportRunCounts& counts = run.counts();
    ASSERT_GT(counts.selected, 0u);
    // The server reads the year's order lines; the engine's selection keeps
    // each of them.
    ASSERT_EQ(counts.selected, counts.read);
    const auto categories = statisticsOf(*run.document());

    const auto& saved = categories.at(textOf(RDSavedDataPerformanceStats::NameId));
    EXPECT_EQ(saved.at(textOf(25932)), "1");
    EXPECT_EQ(saved.at(textOf(25935)), std::to_string(counts.saved));
    EXPECT_EQ(saved.at(textOf(25936)), std::to_string(counts.selected));

    const auto& processing = categories.at(textOf(RDProcessingPerformanceStats::NameId));
    EXPECT_EQ(processing.at(textOf(RDProcessingPerformanceStats::RecordsReadId)), std::to_string(counts.read));
    EXPECT_EQ(processing.at(textOf(RDProcessingPerformanceStats::RecordsSelectedId)), std::to_string(counts.selected));
    EXPECT_EQ(processing.at(textOf(25950)), textOf(25972)) << "the server sorts by the groups";
    EXPECT_EQ(processing.at(textOf(25951)), textOf(25974)) << "the selection is the engine's";
    EXPECT_EQ(processing.at(textOf(25952)), textOf(25974)) << "one pass: the records come sorted from the server";

    // Exactly the aspects the last check of the data source's set found.
    DSDataSet* set = nullptr;
    ASSERT_EQ(run.manager()->findDataSetForDataSource(*run.dataSource(), set), 0u);
    std::set<std::string> expected;
    for (const RDChangeInfoStats::Aspect& aspect : RDChangeInfoStats::Aspects) {
        if (set->getLastChange().get(aspect.word))
            expected.insert(textOf(aspect.nameId));
    }
    EXPECT_FALSE(expected.empty()) << "a first check finds the report new";
    std::set<std::string> shown;
    for (const auto& [name, value] : categories.at(textOf(RDChangeInfoStats::NameId))) {
        EXPECT_EQ(value, textOf(RDChangeInfoStats::ChangedId)) << name;
        shown.insert(name);
    }
    EXPECT_EQ(shown, expected);

    // One run of the query within one read of the records.
    RDPerformanceCollector* collector = run.document()->getPerformanceCollector();
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->getCount(RDPerformanceCollector::ReadRecords), 1u);
    EXPECT_EQ(collector->getCount(RDPerformanceCollector::RunQuery), 1u);
    EXPECT_LE(collector->getTotal(RDPerformanceCollector::RunQuery),
        collector->getTotal(RDPerformanceCollector::ReadRecords));
    const auto& timing = categories.at(textOf(RDTimingPerformanceStats::NameId));
    EXPECT_EQ(timing.at(textOf(31766)), std::to_string(collector->getTotal(RDPerformanceCollector::ReadRecords)));
    EXPECT_EQ(timing.at(textOf(31765)), std::to_string(collector->getTotal(RDPerformanceCollector::RunQuery)));
}

// The program's own runs, one a process, as it prints them.
TEST_F(RunStatisticsTest, TheProgramPrintsTheStatisticsOfItsRun)
{
    struct Case {
        const char* arguments;
        bool queried;
    };
    for (const Case& test : {Case{" --param Year=2022", true}, Case{" --param Year=1990", true},
             Case{" --dummy", false}}) {
        SCOPED_TRACE(test.arguments);
        const ProgramRun done = RunLumoraSendingErrors(
            "run " + storagetest::Quoted(m_report.string()) + test.arguments, "2>/dev/null");
        ASSERT_EQ(done.status, 0) << done.output;
        std::map<std::string, std::string> counts;
        std::map<std::string, std::map<std::string, std::string>> categories;
        std::string category;
        std::istringstream lines(done.output);
        for (std::string line; std::getline(lines, line);) {
            const size_t colon = line.find(": ");
            if (line.rfind("      ", 0) == 0 && colon != std::string::npos)
                categories[category][line.substr(6, colon - 6)] = line.substr(colon + 2);
            else if (line.rfind("    ", 0) == 0)
                category = line.substr(4);
            else if (line.rfind(" ", 0) != 0 && colon != std::string::npos)
                counts[line.substr(0, colon)] = line.substr(colon + 2);
        }
        auto& processing = categories["Processing"];
        EXPECT_EQ(processing["Number of Records Read"], counts["records read"]);
        EXPECT_EQ(processing["Number of Records Selected"], counts["records selected"]);
        EXPECT_EQ(categories["Saved Data"]["Total Number of Records"], counts["records saved"]);
        EXPECT_FALSE(categories["Latest Report Changes"].empty());
        auto& timing = categories["Performance Timing"];
        EXPECT_EQ(timing.count("Read Database Records"), 1u);
        EXPECT_EQ(timing.count("Run the Database Query"), test.queried ? 1u : 0u);
    }
}

} // namespace
