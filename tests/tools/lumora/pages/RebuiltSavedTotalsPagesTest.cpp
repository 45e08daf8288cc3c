// Orders by country saved with its data, then saved again after its totals
// were dropped: `lumora pages --all --saved` makes the totals again by a
// pass over the saved records and lists the pages the database gave, each
// group footer's sum of the formula Amount among them, with the totals kept
// in memory and spilled.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SpilledTotalsSetting.h"
#include "tests/tools/lumora/data/SavedStateOrders.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Opens `report` with its saved data and the reading `pages --saved` gives
// it, drops the data source's totals and saves the report with the rest of
// its data. A failure is fatal, to be caught with ASSERT_NO_FATAL_FAILURE.
void saveWithoutTotals(const fs::path& report)
{
    // The engine as the commands install it, the data engine's manager and
    // the totals layer among it.
    (void)RunCommandLineCaptured({"lumora", "info", report.string()});
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    ASSERT_EQ(document->openDocument(CString::FromUtf8(report.string()), CSDoc::OpenReadWrite, FALSE), 0u);
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    ASSERT_NE(manager, nullptr);
    DSDataSourceParameters mainReport(document.get(), nullptr);
    DSDataSource* dataSource = manager->findReadingDataSource(mainReport);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_TRUE(dataSource->isTotallerValid());
    DSDataSet* set = nullptr;
    ASSERT_EQ(manager->findDataSetForDataSource(*dataSource, set), Status::Ok);
    if (!dataSource->getReportState())
        dataSource->setReportState(set->getReportState());
    if (!dataSource->getDefinition())
        dataSource->setDefinition(set->getDefinitionInterface());
    ASSERT_EQ(manager->checkFormulas(false), Status::Ok);
    ASSERT_EQ(ReportRun::prepareReading(*manager, *dataSource, false), Status::Ok);
    ASSERT_EQ(dataSource->invalidateTotaller(), Status::Ok);
    document->setSaveDataWithReport(true);
    ASSERT_TRUE(document->OnSaveDocument(CString::FromUtf8(report.string())));
}

// The group footer sections of a listing with the fields under them.
std::string rebuiltFooterLines(const std::string& listing)
{
    std::ostringstream footers;
    bool inFooter = false;
    for (const std::string& line : linesOf(listing)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        if (line.compare(indent, 8, "section ") == 0)
            inFooter = line.compare(indent + 8, 2, "GF") == 0;
        if (inFooter)
            footers << line << '\n';
    }
    return footers.str();
}

class RebuiltSavedTotalsPagesTest : public ::testing::TestWithParam<TotalsKept> {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        fs::copy_file(LUMORA_SAMPLE_DATABASE, m_database);
        SetSampleDatabasePath(m_database.string());
        const SampleReport sample{"orders-rebuilt-totals.rpt", "orders by country", &savedstate::buildOrders};
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(m_report.string())), 0u);
    }
    void TearDown() override { SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE); }

    std::string pages(const char* options) const { return "pages " + Quoted(m_report.string()) + " --all" + options; }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_database = m_folder.path() / "sample.sqlite";
    fs::path m_report = m_folder.path() / "orders-rebuilt-totals.rpt";
};

TEST_P(RebuiltSavedTotalsPagesTest, TotalsMadeAgainFromTheSavedRecordsGiveTheDatabasesGroupFooters)
{
    const ScopedTotalsKept setting{GetParam()};
    ASSERT_TRUE(setting.written());
    const ProgramRun live = RunLumoraOutputOnly(pages(""));
    ASSERT_EQ(live.status, 0) << live.output.substr(0, 2000);
    const std::string footers = rebuiltFooterLines(live.output);
    // Both levels' footers, each field with a value: an empty one ends
    // without a quoted text.
    ASSERT_NE(footers.find("section GF1a"), std::string::npos) << live.output.substr(0, 2000);
    ASSERT_NE(footers.find("section GF2a"), std::string::npos) << live.output.substr(0, 2000);
    for (const std::string& line : linesOf(footers))
        ASSERT_TRUE(line.find("field ") == std::string::npos || line.back() == '"') << line;

    const ProgramRun saved = RunLumora("run " + Quoted(m_report.string()) + " --save");
    ASSERT_EQ(saved.status, 0) << saved.output;
    ASSERT_NO_FATAL_FAILURE(saveWithoutTotals(m_report));
    const ProgramRun info = RunLumoraOutputOnly("info " + Quoted(m_report.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    ASSERT_NE(info.output.find("  SavedRecordsStream "), std::string::npos) << info.output;
    ASSERT_EQ(info.output.find("  TotallerStream "), std::string::npos) << "the totals were dropped: " << info.output;

    fs::rename(m_database, m_folder.path() / "moved.sqlite");
    const ProgramRun rebuilt = RunLumoraOutputOnly(pages(" --saved"));
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output.substr(0, 2000);
    EXPECT_EQ(rebuiltFooterLines(rebuilt.output), footers);
    EXPECT_EQ(rebuilt.output, live.output);
}

INSTANTIATE_TEST_SUITE_P(Totals, RebuiltSavedTotalsPagesTest,
    ::testing::Values(TotalsKept::InMemory, TotalsKept::Spilled), TotalsKeptName);

} // namespace
