// Orders by country saved with its data and a running amount summed while
// printing, as the built program saves it (`lumora run --save`): with the
// database gone, `lumora pages --all --saved` lists the pages the database
// gave, their group paths, group footers and running amounts among them,
// while the pages read afresh cannot be had without the database.
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/data/SavedStateOrders.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

class SavedDataPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        fs::copy_file(LUMORA_SAMPLE_DATABASE, m_database);
        SetSampleDatabasePath(m_database.string());
        const SampleReport sample{"orders-saved-pages.rpt", "orders with a running amount", &savedstate::buildOrders};
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(m_report.string())), 0u);
    }
    void TearDown() override { SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE); }

    std::string pages(const char* options) const
    {
        return "pages " + Quoted(m_report.string()) + " --all" + options;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_database = m_folder.path() / "sample.sqlite";
    fs::path m_report = m_folder.path() / "orders-saved-pages.rpt";
};

TEST_F(SavedDataPagesTest, AReportSavedWithItsDataListsThePagesOfItsDatabaseWithoutIt)
{
    const ProgramRun unsaved = RunLumora(pages(" --saved"));
    EXPECT_EQ(unsaved.status, 1) << unsaved.output;
    EXPECT_NE(unsaved.output.find("was not saved with its data"), std::string::npos) << unsaved.output;

    const ProgramRun live = RunLumoraOutputOnly(pages(""));
    ASSERT_EQ(live.status, 0) << live.output;
    // What the saved data must bring back: group paths and group footers.
    EXPECT_NE(live.output.find("pages: "), std::string::npos) << live.output;
    EXPECT_NE(live.output.find(" group \"/customers.country["), std::string::npos) << live.output;
    EXPECT_NE(live.output.find("section GF2a"), std::string::npos) << live.output;
    const ProgramRun saved = RunLumora("run " + Quoted(m_report.string()) + " --save");
    ASSERT_EQ(saved.status, 0) << saved.output;

    fs::rename(m_database, m_folder.path() / "moved.sqlite");
    const ProgramRun fromFile = RunLumoraOutputOnly(pages(" --saved"));
    ASSERT_EQ(fromFile.status, 0) << fromFile.output;
    EXPECT_EQ(fromFile.output, live.output);
    const ProgramRun reading = RunLumora(pages(""));
    EXPECT_NE(reading.status, 0) << reading.output;
    EXPECT_NE(reading.output.find("unable to open database file"), std::string::npos) << reading.output;
    const ProgramRun withValues = RunLumora(pages(" --saved --param Year=2021"));
    EXPECT_EQ(withValues.status, 2) << withValues.output;
}

} // namespace
