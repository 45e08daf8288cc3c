// Driver names of older libraries, server types and logons, the libraries
// of this engine they map to, the SQL-server-driver test and the ODBC data
// sources whose drivers prompt on their own.
#include "database/engine/DBLegacyDriverNames.h"

#include "database/engine/DBRegistryText.h"
#include "platform/registry/Registry.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(LegacyDriverNames, NamesMapToTheDriverLibraryOfTheirFamily)
{
    // Case, surrounding spaces and a .dll or .so ending do not matter on input, and a known name
    // comes back with the ending .dll: "lmdb_odbc.so" gives "lmdb_odbc.dll". After a prefix such
    // as "ODBC - " any source name may follow. The match is otherwise strict: a path, a longer
    // name such as "lmdb_sqlite_extra" or a bare ".dll" gives an empty text.
    const struct {
        const char16_t* name;
        const char16_t* library;
    } cases[] = {
        {u"lmdb_sqlite", u"lmdb_sqlite.dll"},
        {u"LMDB_ODBC.DLL", u"lmdb_odbc.dll"},
        {u"lmdb_odbc.so", u"lmdb_odbc.dll"},
        {u"  lmdb_query.dll ", u"lmdb_query.dll"},
        {u"sqlite", u"lmdb_sqlite.dll"},
        {u"lmdb_SQLite.dll", u"lmdb_sqlite.dll"},
        {u"ODBC (RDO)", u"lmdb_odbc.dll"},
        {u"Microsoft SQL Server", u"lmdb_odbc.dll"},
        {u"qdssql11.dll", u"lmdb_odbc.dll"},
        {u"Q2SSQL.DLL", u"lmdb_odbc.dll"},
        {u"QDSODBC.DLL", u"lmdb_odbc.dll"},
        {u"q2sodbc.dll", u"lmdb_odbc.dll"},
        {u"ODBC - Sales", u"lmdb_odbc.dll"},
        {u"FDSN - Files", u"lmdb_odbc.dll"},
        {u"Active Data (RDO)", u"lmdb_odbc.dll"},
        {u"qdsora7.dll", u""},
        {u"Oracle Server", u""},
        {u"q2ssyb10.dll", u""},
        {u"q2s", u""},
        {u"lmdb_sqlite_extra", u""},
        {u"../lmdb_odbc.dll", u""},
        {u".dll", u""},
        {u"", u""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(MapLegacyDriverName(test.name), CString(test.library)) << CString(test.name).ToUtf8();
}

// Every row of the library table, with a server type that names no driver,
// so that the library decides.
TEST(LegacyDriverNames, EveryOldLibraryGivesTheDriverOfItsRow)
{
    // An empty driver is a real expectation: for "xdb.dll" the answer must be empty, not the
    // server type, which is what comes back when the library is empty too. The last rows give a
    // library name instead of a short driver name, and two old libraries can share one:
    // "q2irxbse.dll" and "qdirxbse.dll" both give "lmdb_q2bxbse.dll".
    const struct {
        const char16_t* library;
        const char16_t* driver;
    } rows[] = {
        {u"xdb.dll", u""},
        {u"q2sodbc.dll", u"odbc"},
        {u"QDSODBC.DLL", u"odbc"},
        {u"q2ssql.dll", u"odbc"},
        {u"qdssql.dll", u"odbc"},
        {u"q2sora7.dll", u"oracle"},
        {u"qdsora7.dll", u"oracle"},
        {u"q2smon.dll", u"ado"},
        {u"qdsmon.dll", u"ado"},
        {u"q2soledb.dll", u"ado"},
        {u"qdsoledb.dll", u"ado"},
        {u"q2sfs.dll", u"filesystem"},
        {u"qdsfs.dll", u"filesystem"},
        {u"q2irdao.dll", u"dao"},
        {u"qdirdao.dll", u"dao"},
        {u"q2bdao.dll", u"dao"},
        {u"qdbdao.dll", u"dao"},
        {u"q2solap.dll", u"olap"},
        {u"qdsolap.dll", u"olap"},
        {u"qdsvelm.dll", u"olap"},
        {u"q2sevt.dll", u""},
        {u"q2sevta.dll", u""},
        {u"qdsevt.dll", u""},
        {u"q2sexsr.dll", u""},
        {u"qdsexsr.dll", u""},
        {u"q2srfcfa.dll", u"infoset"},
        {u"qdsrfcfa.dll", u"infoset"},
        {u"q2srfc.dll", u"opensql"},
        {u"qdsrfc.dll", u"opensql"},
        {u"q2sbwquery.dll", u"bwquery"},
        {u"qdsbwquery.dll", u"bwquery"},
        {u"q2sbaan.dll", u"baan"},
        {u"qdsbaan.dll", u"baan"},
        {u"q2sbnirt.dll", u"bnibr"},
        {u"qdsbnirt.dll", u"bnibr"},
        {u"q2ssiebel.dll", u"siebel"},
        {u"qdssiebel.dll", u"siebel"},
        {u"q2smscrm.dll", u"mscrm"},
        {u"qdsmscrm.dll", u"mscrm"},
        {u"q2spsqry.dll", u"psqry"},
        {u"qdspsqry.dll", u"psqry"},
        {u"QDBBTRV.DLL", u"lmdb_q2BBTRV.DLL"},
        {u"q2irxbse.dll", u"lmdb_q2bxbse.dll"},
        {u"qdirxbse.dll", u"lmdb_q2bxbse.dll"},
        {u"q2ssyb10.dll", u"lmdb_q2ssyb10.dll"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GetLogonDriverName(u"Oracle Server", row.library), CString(row.driver))
            << CString(row.library).ToUtf8();
}

TEST(LegacyDriverNames, EveryServerTypeGivesTheDriverOfItsRow)
{
    // The library is empty in the first check, so the server type decides alone. "OLE DB for OLAP"
    // also begins with "OLE DB" but must give "OLAP", not "ado", so the longer text has to win
    // over the shorter one. "Oracle Server" names no driver and is returned unchanged.
    const struct {
        const char16_t* serverType;
        const char16_t* driver;
    } rows[] = {
        {u"q2sodbc.dll", u"odbc"},
        {u"QDSORA7.DLL", u"oracle"},
        {u"ODBC - Sales", u"odbc"},
        {u"FDSN - Files", u"odbc"},
        {u"Active Data (ADO)", u"ado"},
        {u"Active Data (DAO)", u"dao"},
        {u"Active Data (RDO)", u"odbc"},
        {u"Active Data (Field Definitions Only)", u"fielddef"},
        {u"COM Data", u"com"},
        {u"OLE DB for OLAP", u"OLAP"},
        {u"OLE DB", u"ado"},
        {u"OLEDB - Provider", u"ado"},
        {u"File System Data", u"filesystem"},
        {u"Microsoft SQL Server", u"odbc"},
        {u"NT Archived Event Log", u"q2sevta"},
        {u"NT Current Event Log", u"q2sevtc"},
        {u"Mailbox Admin", u"q2sexsrm"},
        {u"Public Folder Admin", u"q2sexsrp"},
        {u"Oracle Server", u"Oracle Server"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GetLogonDriverName(row.serverType, CString()), CString(row.driver))
            << CString(row.serverType).ToUtf8();
        // A server type that names a driver decides whatever the library.
        if (CString(row.driver) != CString(row.serverType)) {
            // On its own this library gives "oracle", so an answer such as "odbc" shows that the
            // server type took precedence.
            EXPECT_EQ(GetLogonDriverName(row.serverType, u"qdsora7.dll"), CString(row.driver))
                << CString(row.serverType).ToUtf8();
        }
    }
    EXPECT_EQ(GetLogonDriverName(u"odbc - sales", CString()), CString(u"odbc")) << "prefixes ignore case";
}

TEST(LegacyDriverNames, TheOlderSqlServerDriversAreKnownByTheirDriverName)
{
    // "Custom" names no driver, so in those rows the library decides. Having a known driver is not
    // enough: "qdbbtrv.dll" maps to one and still gives false. Two empty texts give true, while an
    // unknown server type such as "Files" without a library gives false.
    const struct {
        const char16_t* serverType;
        const char16_t* library;
        bool sqlServer;
    } cases[] = {
        {u"Custom", u"q2ssyb10.dll", true},
        {u"Custom", u"qdsifmx.dll", true},
        {u"Custom", u"qdsdb2.dll", true},
        {u"Custom", u"qdbbtrv.dll", false},
        {u"Custom", u"q2sxyz.dll", false},
        {u"OLE DB for OLAP", u"", false},
        {u"File System Data", u"", false},
        {u"Files", u"", false},
        {u"ODBC - Sales", u"", true},
        {u"", u"", true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(IsSqlServerDriverLogon(test.serverType, test.library), test.sqlServer)
            << CString(test.serverType).ToUtf8() << " / " << CString(test.library).ToUtf8();
}

// Points the ODBC configuration at files in a temporary folder and works on a scratch registry, so
// the data sources and settings of the machine do not affect the result.
class DriverPromptTest : public ::testing::Test {
protected:
    void writeFile(const char* name, const std::string& text)
    {
        // The stream is a temporary, destroyed at the end of the statement, so the text is flushed
        // and the file closed before the tested code reads it.
        std::ofstream(m_folder.path() / name) << text;
    }

    // Must be declared before the environment members, whose initializers use its path.
    // Destruction runs in reverse, so the variables are restored before the folder object goes.
    TemporaryFolder m_folder;
    ScratchRegistry m_registry;
    // In unixODBC, ODBCINI names the user's data source file and ODBCSYSINI the folder of the
    // system files. ODBCINSTINI can rename the driver file; it gets null here because the test
    // writes that file under its default name, odbcinst.ini.
    ScopedEnvironment m_userSources{"ODBCINI", (m_folder.path() / "odbc.ini").c_str()};
    ScopedEnvironment m_drivers{"ODBCSYSINI", m_folder.path().c_str()};
    ScopedEnvironment m_driversFile{"ODBCINSTINI", nullptr};
};

TEST_F(DriverPromptTest, ADriverPromptsWhenItIsTheKnownOneOrListed)
{
    // "Pervasive" and "Plain" give the driver as a path. "ByName" gives a driver name that must be
    // looked up as a section of odbcinst.ini to reach the path. "NoDriver" has a section but no
    // driver entry.
    writeFile("odbc.ini", "[Pervasive]\nDriver = /opt/drivers/PSQODB32.DLL\n"
                          "[ByName]\nDriver=Listed Driver\n"
                          "[Plain]\nDriver=/usr/lib/libsqlite3odbc.so\n"
                          "[NoDriver]\nDescription=none\n");
    writeFile("odbcinst.ini", "[Listed Driver]\nDriver=/usr/lib/x86_64/libmyodbc8w.so\n");
    // No list has been written to the registry yet, so this driver is recognised by its file name
    // alone, without its folder.
    EXPECT_TRUE(DriverHasOwnPrompt(u"Pervasive"));
    EXPECT_TRUE(DriverHasOwnPrompt(u"pervasive")) << "section names ignore case";
    // False for now, as its driver is not the known one; the same call is repeated once the
    // registry lists that driver.
    EXPECT_FALSE(DriverHasOwnPrompt(u"ByName"));
    EXPECT_FALSE(DriverHasOwnPrompt(u"Plain"));
    EXPECT_FALSE(DriverHasOwnPrompt(u"NoDriver"));
    EXPECT_FALSE(DriverHasOwnPrompt(u"Missing"));
    EXPECT_FALSE(DriverHasOwnPrompt(u""));

    HKEY key = nullptr;
    const std::u16string path = std::u16string(DBProductKey) + u"\\DBDriverOptions";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // Entries are separated by semicolons and leave out the file ending. The upper case is
    // deliberate, as the file name in odbcinst.ini is lower case.
    const std::u16string listed = u"LIBMYODBC8W;other";
    // The size is in bytes and includes the terminating null: 17 characters give (17 + 1) * 2 = 36
    // bytes.
    ASSERT_EQ(RegSetValueExW(key, u"NameOfDllHasPrompt", 0, REG_SZ, reinterpret_cast<const BYTE*>(listed.c_str()),
                  static_cast<DWORD>((listed.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    RegCloseKey(key);
    // The lookup goes from "ByName" to "Listed Driver", then to the file libmyodbc8w.so, which
    // matches LIBMYODBC8W. The earlier call gave false, so the list must be read again and not
    // remembered from the first call.
    EXPECT_TRUE(DriverHasOwnPrompt(u"ByName")) << "the driver manager's path, listed in any case";
    // A list that exists but does not contain the driver changes nothing for it.
    EXPECT_FALSE(DriverHasOwnPrompt(u"Plain"));
}

} // namespace
