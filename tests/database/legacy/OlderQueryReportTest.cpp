// Older reports based on a query file, on the SQLite engine: the file next
// to the report becomes a query-file connection with its table; a file that
// has gone is replaced by the copy saved in the report, kept as the saved
// query; a missing dictionary fails the load, naming it.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/legacy/LegacyDatabaseReader.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "database/queryfiles/QueryFilePropertyNames.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/kernel/TempFolders.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/codecs/DeflateTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using LegacyTestStreams::ItemWriter;

// The tests expect the alias "Orders", spelled as in the `Name:` line and not as in the file name
// or the SQL. The filter `customer_id = 1` is the mark by which the saved-copy test recognises
// this text in the procedure definition.
std::string ordersQuery()
{
    std::ostringstream text;
    text << "#lumora-query 1\nName: Orders\nProperty: Database=" << LUMORA_SAMPLE_DATABASE
         << "\nSQL:\nSELECT order_id FROM orders WHERE customer_id = 1\n";
    return text.str();
}

// The data folders and the implode search folders are set through calls that belong to no report
// object, so they outlast a single test. A setting added to SetUp needs its reset in TearDown.
class OlderQueryReport : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        SqliteReportFixture::SetUp();
        // The query names the sample database where the build keeps it.
        QueryFileLocations::setExtraDataFolders(
            {CString::FromUtf8(std::filesystem::path(LUMORA_SAMPLE_DATABASE).parent_path().string())});
        // Unloading comes before the new search folders, so that a library loaded under earlier
        // folders does not stay in use.
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    }
    // Takes back the settings in SetUp before the base class ends its own part; otherwise the next
    // test in the process would start with these folders.
    void TearDown() override
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        QueryFileLocations::setExtraDataFolders({});
        SqliteReportFixture::TearDown();
    }
    // Hides the base class's create() to give the report a place on disk. The path names a file,
    // report.lum, that no test here writes; a bare name such as "orders.qry" is then found in the
    // folder around it.
    std::unique_ptr<DBDataInterface> create()
    {
        std::unique_ptr<DBDataInterface> made = SqliteReportFixture::create();
        made->setReportFolder(CString::FromUtf8((m_folder.path() / "report.lum").string()));
        return made;
    }
    // A query-based definition naming `path`, with the imploded `copy` of
    // its file when that is not empty.
    void putDefinition(const std::string& path, const std::string& copy)
    {
        ItemWriter out;
        out.item(LegacyTags::Header, {1, 0, 1, 0, 0, 0, 'T'});
        // The record starts as zeros, and at most 259 bytes of the path go in from offset 164. The
        // last of them lands at 422, so byte 423 stays zero and ends even a path that was cut.
        Bytes reference(684, 0);
        std::memcpy(reference.data() + 164, path.data(), std::min<size_t>(path.size(), 259));
        out.item(0x3001, reference);
        // With an empty `copy` the item is left out altogether, so the load has nothing to fall
        // back on when the file is missing.
        if (!copy.empty()) {
            auto source = deflatetest::memoryFile(Bytes(copy.begin(), copy.end()));
            auto destination = deflatetest::memoryFile();
            CSCompressor compressor(source.get(), destination.get(), nullptr, 0);
            // ASSERT in a helper returns from the helper alone; the calling test carries on.
            ASSERT_TRUE(compressor.compress(nullptr, nullptr));
            out.item(LegacyTags::EmbeddedQueryFile, deflatetest::contentOf(*destination));
        }
        const Bytes bytes = out.bytes();
        ComPtr<IStream> stream;
        // The stream is opened for exclusive use, so it has to be released before the load reads
        // it. The ComPtr does that when this method returns.
        ASSERT_EQ(m_storage->CreateStream(u"Database (TLV)", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                      0, stream.out()),
            S_OK);
        ULONG written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
    }
    // EXPECT is used because ASSERT needs a function returning void; after a failure the
    // connection is still returned.
    static DBDatabaseConnection connectionOf(DBDataInterface& report)
    {
        DBDatabaseConnection connection(&report);
        EXPECT_EQ(report.getTables().getTable(0)->getConnection(connection), Status::Ok);
        return connection;
    }
    static bool usesSavedQuery(const DBDatabaseConnection& connection)
    {
        VARIANT flag;
        VariantInit(&flag);
        EXPECT_EQ(connection.getPropertyValue(DBConnectionPropertyNames::UseSavedProperties, flag), Status::Ok);
        // Any boolean other than VARIANT_FALSE counts as true, and a value of another type counts
        // as false. The answer is taken before VariantClear resets the variant.
        const bool saved = flag.vt == VT_BOOL && flag.boolVal != VARIANT_FALSE;
        VariantClear(&flag);
        return saved;
    }
    // The files in the engine's scratch folder, where the copy is expanded.
    static std::vector<std::filesystem::path> scratchFiles()
    {
        std::string folder;
        TempFolderFailure failure;
        EXPECT_TRUE(EngineTempFolderPath(TempFileUse::Scratch, folder, failure)) << failure.problem;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        // directory_iterator promises no order, so two listings can be compared with == only once
        // sorted.
        std::sort(files.begin(), files.end());
        return files;
    }

    TemporaryFolder m_folder;
};

TEST_F(OlderQueryReport, AQueryFileBesideTheReportBecomesItsQueryConnection)
{
    // The temporary ofstream closes at the end of this statement, so the text is on disk before
    // the load starts.
    std::ofstream(m_folder.path() / "orders.qry", std::ios::binary) << ordersQuery();
    putDefinition("orders.qry", "");
    auto report = create();
    ASSERT_EQ(report->convertLegacyDatabase(m_storage.get()), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 1);
    EXPECT_EQ(report->getTableAlias(0), CString(u"Orders"));
    DBDatabaseConnection connection = connectionOf(*report);
    CString named;
    ASSERT_TRUE(connection.getStringProperty(QueryFilePropertyNames::QueryFile, named));
    EXPECT_EQ(std::filesystem::path(named.ToUtf8()), m_folder.path() / "orders.qry");
    EXPECT_FALSE(usesSavedQuery(connection));
}

TEST_F(OlderQueryReport, AQueryFileThatHasGoneIsReadFromTheCopySavedInTheReport)
{
    putDefinition((m_folder.path() / "gone.qry").string(), ordersQuery());
    // Comparing with a listing from before the load, not with an empty folder, lets the scratch
    // folder hold files of other origin.
    const std::vector<std::filesystem::path> before = scratchFiles();
    auto report = create();
    ASSERT_EQ(report->convertLegacyDatabase(m_storage.get()), Status::Ok);
    ASSERT_EQ(report->getNumberOfTables(), 1);
    EXPECT_EQ(report->getTableAlias(0), CString(u"Orders"));
    DBDatabaseConnection connection = connectionOf(*report);
    EXPECT_TRUE(usesSavedQuery(connection));
    CString procedure;
    ASSERT_EQ(report->getProcedureDefinition(report->getTables().getTable(0), procedure), Status::Ok);
    // Find gives a position, so 0 or more means the text occurs somewhere.
    EXPECT_GE(procedure.Find(u"customer_id = 1"), 0);
    // The private copy is gone once its text was taken.
    EXPECT_EQ(scratchFiles(), before);
}

// Neither a file nor a saved copy exists here. The load must report FileNotFound, put the name
// into the error's detail and leave the report without tables.
TEST_F(OlderQueryReport, AMissingDictionaryFailsNamingIt)
{
    putDefinition("GONE.DCT", "");
    auto report = create();
    EXPECT_EQ(report->convertLegacyDatabase(m_storage.get()), Status::FileNotFound);
    EXPECT_GE(GetCurrentError()->getDetail().Find(u"GONE.DCT"), 0);
    EXPECT_EQ(report->getNumberOfTables(), 0);
}

} // namespace
