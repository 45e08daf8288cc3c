#pragma once
// The orders-by-country sample as the tests of served pages start from it:
// written to a report file and run once through the command line with dummy
// values, then run for the year 2021 in this process and served through its
// document's printing supervisor. Call each under ASSERT_NO_FATAL_FAILURE:
// a step that fails stops the test's setup.
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/mfc/core/CString.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>

// The sample written to `report` and run once by `lumora run --dummy`.
inline void WriteOrdersYearReport(const std::filesystem::path& report)
{
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    ReleaseHostEngine();
    const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", report.string(), "--dummy"});
    ASSERT_EQ(command.status, 0) << command.output;
}

// The 2021 run of `report` on the sample database, served through the
// document's supervisor in `served`.
inline void ServeOrdersYearReport(SupervisedReport& served, const std::filesystem::path& report)
{
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
    ReportRunOptions options;
    options.parameters.push_back("Year=2021");
    ASSERT_EQ(served.run.run(report.string(), options), 0);
    ASSERT_EQ(served.serve(report.string()), 0);
    ASSERT_NE(served.supervisor, nullptr);
}
