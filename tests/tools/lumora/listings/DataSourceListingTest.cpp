// `lumora info` on a report saved with data: the data sets of the report
// with their data sources, each one's path, parameters and whether it
// holds saved data; a report without saved data lists none.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/saved/DSStoredDataSource.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DWORD listingFileMode = 0x00001012;

std::string runListingInfo(const std::filesystem::path& report, int& status)
{
    const CommandLineRun run = RunCommandLineCaptured({"lumora", "info", report.string()});
    status = run.status;
    return run.output;
}

bool listingHasLine(const std::string& output, const std::string& line)
{
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

class DataSourceListingTest : public ::testing::Test {
protected:
    // The data sources made here keep saved streams: they are stored ones,
    // whatever maker an earlier test installed.
    void SetUp() override
    {
        m_previous = InstallDSEngineDataSourceManager();
        m_previousSource = SetDSDataSourceMaker(nullptr);
    }
    void TearDown() override
    {
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previous);
    }

    // A new report stored with data: a data source holding one saved
    // stream and a drill-down that reads through it.
    void writeReportWithData(const std::filesystem::path& path, bool withData)
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        auto& manager = *static_cast<DSEngineDataSourceManager*>(document.getDataSourceManager());
        if (withData) {
            DSDataSource* report = nullptr;
            ASSERT_EQ(manager.getOrCreateDataSource(DSDataSourceParameters(&document, nullptr), report), Status::Ok);
            static_cast<DSStoredDataSource*>(report)->addSavedStream(u"SavedRecordsStream", {9, 8, 7});
            auto* drillDown = new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, GroupPath(), 0);
            DSDataSourceBase* drilled = nullptr;
            ASSERT_EQ(manager.getOrCreateDataSource(DSDataSourceParameters(&document, drillDown), drilled),
                Status::Ok);
            // A window onto the report's data source: it is not stored.
            ASSERT_NE(drilled, nullptr);
            ASSERT_EQ(drilled->getKind(), DSDataSourceBase::KindDrillDown);
        }
        IStorage* storage = nullptr;
        ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(path.string()), listingFileMode, 0, &storage), S_OK);
        ASSERT_EQ(document.storeToStorage(storage, withData, 0), Status::Ok);
        ASSERT_EQ(storage->Commit(0), S_OK);
        storage->Release();
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    DSDataSourceManager::Maker m_previous = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
};

TEST_F(DataSourceListingTest, InfoListsTheDataSetsAndWhetherEachDataSourceHoldsSavedData)
{
    const std::filesystem::path path = m_folder.path() / "with-data.rpt";
    writeReportWithData(path, true);
    int status = -1;
    const std::string output = runListingInfo(path, status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_TRUE(listingHasLine(output, "  data sources of the report: 1 in 1 data sets")) << output;
    EXPECT_TRUE(listingHasLine(output, "    data set 1: levels 0 to 1")) << output;
    EXPECT_TRUE(listingHasLine(output, "      data source, path: none, parameters: none, saved data: yes (1 streams)"))
        << output;
}

TEST_F(DataSourceListingTest, AReportWithoutSavedDataListsNoDataSource)
{
    const std::filesystem::path path = m_folder.path() / "without-data.rpt";
    writeReportWithData(path, false);
    int status = -1;
    const std::string output = runListingInfo(path, status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_TRUE(listingHasLine(output, "  data sources of the report: 0 in 0 data sets")) << output;
}

} // namespace
