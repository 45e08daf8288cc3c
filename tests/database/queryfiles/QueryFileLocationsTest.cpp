// Where the files a report names may lie: inside the report's folder, the
// user's data folder and the configured folders, symbolic links followed,
// unless the host allows any path.
#include "database/queryfiles/QueryFileLocations.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/RegistryValues.h"
#include "platform/base/Utf.h"
#include "platform/registry/Registry.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The path's own bytes are taken as UTF-8 and become a CString, the text type that the calls under
// test take and give back.
CString pathText(const std::filesystem::path& path)
{
    return CString(FromUtf8(path.string()));
}

class QueryFileLocationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_report.path() / "queries");
        // This folder stands beside the report folder and shares the start of its name, as /tmp/x
        // and /tmp/x-neighbour do. It is not inside m_report, so TearDown removes it by itself,
        // with an error code so that a failed removal does not throw.
        std::filesystem::create_directories(m_report.path().string() + "-neighbour");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_report.path().string() + "-neighbour", ignored);
        // Both settings are made through static calls and do not belong to the fixture, so they
        // are put back here; otherwise a folder or permission given in one test would still hold
        // in the next.
        QueryFileLocations::setExtraDataFolders({});
        QueryFileLocations::setAllowOutsidePaths(false);
        ClearCurrentError();
    }
    // Hands over the report folder with a slash at its end and the name as the report would give
    // it.
    uint32_t resolve(const CString& named, CString& resolved)
    {
        return QueryFileLocations::resolveReportFilePath(pathText(m_report.path()) + u"/", named, resolved);
    }

    TestModule m_module;
    TemporaryFolder m_report;
    TemporaryFolder m_elsewhere;
};

TEST_F(QueryFileLocationsTest, ARelativePathIsTakenFromTheReportFolder)
{
    CString resolved;
    // No test creates orders.qry: a path resolves by where it lies, not by whether the file
    // exists. The "." step is gone from the result.
    ASSERT_EQ(resolve(u"queries/./orders.qry", resolved), Status::Ok);
    EXPECT_EQ(resolved, pathText(m_report.path() / "queries" / "orders.qry"));
    // Stepping up from queries ends in the report folder itself, which is still inside.
    ASSERT_EQ(resolve(u"queries/../top.qry", resolved), Status::Ok);
    EXPECT_EQ(resolved, pathText(m_report.path() / "top.qry"));
}

TEST_F(QueryFileLocationsTest, PathsOutsideEveryDataFolderAreRefusedWithThePath)
{
    const CString outside[] = {u"../escape.qry", pathText(m_elsewhere.path() / "a.qry"),
        // A folder whose name only begins like the report's is not inside it.
        pathText(m_report.path().string() + "-neighbour/a.qry"), u"/etc/passwd"};
    for (const CString& named : outside) {
        CString resolved;
        EXPECT_EQ(resolve(named, resolved), Status::FileOutsideDataFolders) << ToUtf8(named.view());
        EXPECT_EQ(GetCurrentError().getCode(), Status::FileOutsideDataFolders);
    }
    CString resolved;
    // An empty name is a different refusal from a path that lies outside.
    EXPECT_EQ(resolve(u"", resolved), Status::NotSupported);
}

TEST_F(QueryFileLocationsTest, ALinkInsideTheReportFolderThatLeadsOutsideIsRefused)
{
    // As text, link/a.qry lies inside the report folder; only following the link shows that it
    // leads to m_elsewhere. A comparison of path text alone would accept it.
    std::filesystem::create_directory_symlink(m_elsewhere.path(), m_report.path() / "link");
    CString resolved;
    EXPECT_EQ(resolve(u"link/a.qry", resolved), Status::FileOutsideDataFolders);
}

TEST_F(QueryFileLocationsTest, TheUserDataFolderAndTheHostsFoldersAreDataFoldersToo)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // The test reads the variable and does not set it; stopping here keeps a null pointer from
    // being made into a path below.
    ASSERT_NE(data, nullptr);
    CString resolved;
    EXPECT_EQ(resolve(pathText(std::filesystem::path(data) / "lumora" / "shared.qry"), resolved), Status::Ok);

    const CString elsewhere = pathText(m_elsewhere.path() / "a.qry");
    // The same path is refused first and accepted after the call, so the added folder alone makes
    // the difference.
    EXPECT_EQ(resolve(elsewhere, resolved), Status::FileOutsideDataFolders);
    QueryFileLocations::setExtraDataFolders({pathText(m_elsewhere.path())});
    EXPECT_EQ(resolve(elsewhere, resolved), Status::Ok);
}

TEST_F(QueryFileLocationsTest, TheRegistryNamesFurtherDataFolders)
{
    ScratchRegistry registry;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orvanta\\10.5\\Lumora Reports\\Database", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The list has a blank entry and spaces round the others, yet the two folders are expected
    // back trimmed.
    const std::u16string folders = u" ; /nowhere ;" + pathText(m_elsewhere.path()).str() + u" ";
    const std::vector<BYTE> data = TextToRegistryData(folders.c_str());
    ASSERT_EQ(RegSetValueExW(key, u"Data Folders", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);

    const std::vector<CString> dataFolders = QueryFileLocations::getDataFolders(u"/reports/");
    // The positions checked below need this size: the report folder comes first, the registry's
    // two folders come last in the order of the value, and at least one more stands between them.
    ASSERT_GE(dataFolders.size(), 4u);
    EXPECT_EQ(dataFolders.front(), CString(u"/reports/"));
    EXPECT_EQ(dataFolders[dataFolders.size() - 2], CString(u"/nowhere"));
    EXPECT_EQ(dataFolders.back(), pathText(m_elsewhere.path()));
    CString resolved;
    EXPECT_EQ(resolve(pathText(m_elsewhere.path() / "a.qry"), resolved), Status::Ok);
}

TEST_F(QueryFileLocationsTest, TheHostMayAllowPathsOutside)
{
    QueryFileLocations::setAllowOutsidePaths(true);
    CString resolved;
    EXPECT_EQ(resolve(u"../escape.qry", resolved), Status::Ok);
    // Allowed paths are still tidied: the ".." is resolved against the report folder and gives a
    // file beside it.
    EXPECT_EQ(resolved, pathText(m_report.path().parent_path() / "escape.qry"));
}

} // namespace
