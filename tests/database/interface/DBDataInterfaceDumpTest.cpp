// The diagnostic dump of a report's engine session through the SQLite
// engine: into the user's private folder, without the connection's secret
// properties, with a line in the diagnostic log that says where; a folder
// that is not private gets no dump, and the save goes on all the same.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEDebugSwitches.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/base/Utf.h"
#include "platform/registry/Registry.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The log reads its settings starting from this key. switchLog writes the destinations to the
// subkey below it, and then has the log read again from here.
constexpr const char16_t* LoggingKey = u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging";
constexpr const char16_t* SystemLogKey = u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging\\Diagnostics.Lumrun";

std::string readFile(const std::filesystem::path& path)
{
    // A file that is missing or cannot be opened reads as empty text, so a check that something is
    // absent means little unless the file is known to exist.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything the log files of `folder` hold.
std::string logged(const std::filesystem::path& folder)
{
    std::string text;
    // With an error code passed in, a folder that cannot be opened gives an empty loop and not an
    // exception. Files come in no set order, so callers only search the joined text.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        text += readFile(entry.path());
    return text;
}

unsigned modeOf(const std::filesystem::path& path)
{
    // lstat looks at a link itself and not at its target. The mask drops the file type and keeps
    // the permission bits, so a directory's 040700 becomes 0700. A failure gives 0, which matches
    // neither mode the tests expect.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// Each test saves a report through the SQLite engine with the dump switch on, then looks at the
// folder under TMPDIR and at the log files. SetUp changes state shared by the process, namely the
// engine class, the connection registry, the debug switches and the log settings, and TearDown
// undoes it.
class SessionDump : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connections and the engine component left from earlier work go first, so that
        // GetEngineComponent below makes its engine from the class installed here.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        switchLog(1);
        GetSystemDiagnosticLog().setFile(CString::FromUtf8(m_logs.path().string()), TRUE);
        m_previousSwitches = GetQueryEngineDebugSwitches();
        QEDebugSwitches dumping;
        dumping.writeSessionToXml = true;
        SetQueryEngineDebugSwitches(dumping);
        ILockBytes* bytes = nullptr;
        // TRUE ties the memory to the byte array, so it is freed with the last reference.
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                      m_storage.out()),
            S_OK);
        // The storage holds its own reference, so after this release the bytes live exactly as
        // long as m_storage.
        bytes->Release();
    }
    void TearDown() override
    {
        SetQueryEngineDebugSwitches(m_previousSwitches);
        switchLog(0);
        m_storage.reset();
        // The test's own engine reference is dropped before the class is unregistered and the
        // shared component released.
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    // The system log's file destination on (1) or off (0).
    static void switchLog(DWORD destinations)
    {
        HKEY key = nullptr;
        // The key is created if it is not there yet. A failed ASSERT leaves only this function,
        // not the SetUp or TearDown that called it.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SystemLogKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, u"Destinations", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&destinations),
                      sizeof destinations),
            ERROR_SUCCESS);
        RegCloseKey(key);
        // The value written above takes effect through this call, which makes the log read its
        // settings again.
        static_cast<CSLog&>(GetSystemDiagnosticLog()).readSettings(LoggingKey);
    }
    // A report of the sample database's orders table, on a connection that
    // holds a password and other secrets, each valued "never-dumped" and
    // its name.
    std::unique_ptr<DBDataInterface> reportOfSample()
    {
        ComPtr<IQEConnection> connection;
        m_engine->newConnection(connection.out());
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        EXPECT_EQ(connection->putConnectionText(text.c_str()), S_OK);
        EXPECT_EQ(connection->connect(0), S_OK);
        ComPtr<IQECollection> logon;
        connection->getLogonProperties(logon.out());
        // The secrets are added after connect, so they play no part in opening the database and
        // are there only to be found or left out by the dump.
        for (const auto& [name, value] : secrets()) {
            ComPtr<IQEProperty> property;
            m_engine->newProperty(property.out());
            property->setName(name);
            VARIANT secret;
            VariantInit(&secret);
            secret.vt = VT_BSTR;
            // The variant owns this string, and VariantClear frees it once the property has been
            // given the value.
            secret.bstrVal = SysAllocString(value);
            property->setValue(secret);
            VariantClear(&secret);
            logon->add(property.get());
        }
        ComPtr<IQETable> orders;
        EXPECT_EQ(connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, orders.out()), S_OK);
        DBDataInterface* made = nullptr;
        EXPECT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        std::unique_ptr<DBDataInterface> report(made);
        EXPECT_EQ(report->addTable(orders.get()), Status::Ok);
        return report;
    }
    static std::vector<std::pair<const char16_t*, const char16_t*>> secrets()
    {
        // All values share one prefix, so a single search finds any leak, and the ending tells
        // which property it came from. Options differs from the others: its name does not suggest
        // a secret, which sits inside the value as a PWD entry.
        return {{u"Password", u"never-dumped-Password"}, {u"Pass", u"never-dumped-Pass"},
            {u"AuthToken", u"never-dumped-AuthToken"}, {u"AccessToken", u"never-dumped-AccessToken"},
            {u"ApiKey", u"never-dumped-ApiKey"}, {u"Options", u"{x;PWD=never-dumped-Options}"}};
    }
    void save(DBDataInterface& report)
    {
        // The archive's bytes are not looked at again; the save is made for the session dump that
        // goes with it.
        CSRecordArchive archive(new CSMemFile(1 << 12), 0x700, 0);
        ASSERT_EQ(report.storeDatabase(archive, m_storage.get()), Status::Ok);
        ASSERT_EQ(archive.flush(), Status::Ok);
        // The dump is written once the session is finished.
        ASSERT_EQ(report.releaseSessionWriter(), Status::Ok);
    }

    TestModule m_module;
    ScratchRegistry m_registry;
    TemporaryFolder m_shared;
    // Must stay declared after m_shared, because its initialiser reads that folder's path.
    // Pointing TMPDIR there keeps the dump out of the real temporary folder.
    ScopedEnvironment m_temporary{"TMPDIR", m_shared.path().c_str()};
    TemporaryFolder m_logs;
    QEDebugSwitches m_previousSwitches;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IStorage> m_storage;
};

TEST_F(SessionDump, ASavedReportLeavesItsSessionInThePrivateFolderWithoutSecrets)
{
    auto report = reportOfSample();
    save(*report);

    // The folder's name ends in the user's number: for user 1000 it is "lumora-1000" under TMPDIR.
    const std::filesystem::path folder = m_shared.path() / ("lumora-" + std::to_string(::getuid()));
    const std::filesystem::path dump = folder / "qesession.xml";
    ASSERT_TRUE(std::filesystem::is_regular_file(dump));
    // Only the owner may enter the folder or read the dump: 0700 for the folder, 0600 for the
    // file.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(dump), 0600u);
    const std::string xml = readFile(dump);
    // Finding the table name shows that the dump was read and has content; without that, the
    // search for secrets would also pass on an empty file.
    EXPECT_NE(xml.find("orders"), std::string::npos);
    EXPECT_EQ(xml.find("never-dumped"), std::string::npos);
    const std::string log = logged(m_logs.path());
    EXPECT_NE(log.find("Query Engine session dump,Written to,\"" + dump.string() + "\""), std::string::npos) << log;
}

TEST_F(SessionDump, TheSwitchOffWritesNoDump)
{
    // Replaces the switches SetUp turned on. TearDown still restores the ones from before the
    // test.
    SetQueryEngineDebugSwitches(QEDebugSwitches());
    auto report = reportOfSample();
    save(*report);
    // With the switch off, not even the private folder is created.
    EXPECT_FALSE(std::filesystem::exists(m_shared.path() / ("lumora-" + std::to_string(::getuid()))));
    EXPECT_EQ(logged(m_logs.path()).find("Query Engine session dump"), std::string::npos);
}

TEST_F(SessionDump, ALinkInPlaceOfThePrivateFolderGetsNoDumpButTheSaveGoesOn)
{
    TemporaryFolder elsewhere;
    // The link leads to a folder that exists, so a dump that simply followed it would land there.
    // The refusal has to come from the link itself.
    std::filesystem::create_directory_symlink(elsewhere.path(),
        m_shared.path() / ("lumora-" + std::to_string(::getuid())));
    auto report = reportOfSample();
    CString path;
    // Called directly, the dump reports its failure as a status and gives back no path.
    EXPECT_EQ(report->dumpSessionToXml(path), Status::FailedToSaveQESession);
    EXPECT_TRUE(path.IsEmpty());
    ClearCurrentError();

    // Here the same failure happens inside the save, whose own steps must all still return Ok.
    save(*report);
    // Nothing was written through the link, neither by the direct call nor by the save.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    const std::string log = logged(m_logs.path());
    EXPECT_NE(log.find("Query Engine session dump,Failed"), std::string::npos) << log;
    // The log must not name a place for a dump that was not made.
    EXPECT_EQ(log.find("Written to"), std::string::npos);
}

} // namespace
