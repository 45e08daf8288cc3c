// The lmdb_odbc driver's connection: the connection text it gives the
// driver manager, and what a refused logon or a missing driver reports.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/odbc/OdbcConnectionText.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "platform/com/ErrorInfo.h"
#include "tests/engines/queryengine/VariantValues.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The description of the thread's error information, empty without one.
std::u16string errorText()
{
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands the thread's error object over and clears it, so a second call after the
    // same failure finds nothing. A test that needs the text more than once keeps the returned
    // string.
    if (GetErrorInfo(0, info.out()) != S_OK || !info)
        return {};
    BSTR description = nullptr;
    info->GetDescription(&description);
    return taken(description);
}

// Each row goes through BuildOdbcConnectionText on its own, without an engine or a driver manager.
// A value is wrapped in braces when it holds a semicolon, an equals sign or a brace, or has spaces
// at its ends, and a closing brace inside it is doubled: {x}y becomes {{x}}y}, where the first
// brace opens the quoting and the last one ends it.
TEST(OdbcConnectionTextTest, ValuesThatCouldAddAPairAreBracedAndBadNamesRefused)
{
    const struct {
        const char* what;
        // The value with a terminator is built with an explicit length of 3, because a plain
        // literal would end at the zero unit and reach the builder as an ordinary "a".
        OdbcPairs pairs;
        // E_INVALIDARG stands for pairs refused as written, QE_E_DRIVER_MISSING for a plain driver
        // name that is not among the registered ones. A driver given as a path or a library's file
        // name is of the first kind.
        HRESULT result;
        // Empty for each refused row, so a refusal must not leave a half-built text behind.
        std::u16string text;
    } cases[] = {
        {"plain values", {{u"DSN", u"sales"}, {u"UID", u"reader"}}, S_OK, u"DSN=sales;UID=reader;"},
        {"a semicolon", {{u"PWD", u"a;DSN=other"}}, S_OK, u"PWD={a;DSN=other};"},
        {"an equals sign", {{u"PWD", u"a=b"}}, S_OK, u"PWD={a=b};"},
        {"braces", {{u"PWD", u"{x}y"}}, S_OK, u"PWD={{x}}y};"},
        {"spaces at the ends", {{u"Database", u" name "}}, S_OK, u"Database={ name };"},
        {"an empty value is left out", {{u"Database", u""}, {u"DSN", u"x"}}, S_OK, u"DSN=x;"},
        {"a name with a semicolon", {{u"DSN;PWD", u"x"}}, E_INVALIDARG, u""},
        {"a name with an equals sign", {{u"DSN=x", u"y"}}, E_INVALIDARG, u""},
        {"a name with a brace", {{u"D{SN", u"y"}}, E_INVALIDARG, u""},
        {"an empty name", {{u"", u"y"}}, E_INVALIDARG, u""},
        {"a value with a terminator", {{u"PWD", std::u16string(u"a\0b", 3)}}, E_INVALIDARG, u""},
        {"nothing to connect to", {{u"Database", u""}}, E_INVALIDARG, u""},
        {"a name beyond printable ASCII", {{u"FILEDS\u004E\u0301", u"x"}}, E_INVALIDARG, u""},
        {"a registered driver, in another case", {{u"driver", u"postgresql unicode"}, {u"Database", u"x"}}, S_OK,
            u"driver=postgresql unicode;Database=x;"},
        {"a driver the driver manager does not know", {{u"Driver", u"Lumora No Such"}}, QE_E_DRIVER_MISSING, u""},
        {"a driver by its path", {{u"Driver", u"/tmp/x.so"}}, E_INVALIDARG, u""},
        {"a driver by a library's name", {{u"DRIVER", u"x.so"}}, E_INVALIDARG, u""},
        {"a file DSN", {{u"DSN", u"x"}, {u"FileDSN", u"/tmp/x.dsn"}}, E_INVALIDARG, u""},
        {"a file DSN to write", {{u"DSN", u"x"}, {u"SAVEFILE", u"/tmp/x.dsn"}}, E_INVALIDARG, u""},
        {"an empty file DSN is left out", {{u"DSN", u"x"}, {u"FILEDSN", u""}}, S_OK, u"DSN=x;"},
        {"a password and a key of the driver's own", {{u"DSN", u"x"}, {u"PWD", u"p"}, {u"sslkey", u"k"}}, S_OK,
            u"DSN=x;PWD=p;sslkey=k;"},
    };
    // The known drivers are passed in, which keeps the rows independent of what the machine has
    // installed. Names match without regard to case, and the text keeps the spelling of the pair.
    const std::vector<std::u16string> registered = {u"PostgreSQL ANSI", u"PostgreSQL Unicode"};
    for (const auto& each : cases) {
        std::u16string text;
        std::u16string failure;
        EXPECT_EQ(BuildOdbcConnectionText(each.pairs, registered, text, failure), each.result) << each.what;
        EXPECT_EQ(text, each.text) << each.what;
        // The failure text is filled exactly when the call fails: a success that leaves a message
        // is as wrong here as a refusal without one.
        EXPECT_EQ(failure.empty(), SUCCEEDED(each.result)) << each.what;
    }
}

// Googletest builds a new fixture for each test, so every test has an engine of its own.
class OdbcConnectionTest : public ::testing::Test {
protected:
    // Returns a connection that is set up but not yet connected, so each test makes the connect
    // call itself and checks its result.
    ComPtr<IQEConnection> connection(const std::u16string& text)
    {
        ComPtr<IQEConnection> made;
        m_engine->newConnection(made.out());
        // The engine object is a SqliteEngine; this driver name is what makes the connection an
        // ODBC one, as the server type "ODBC" in the last test confirms.
        EXPECT_EQ(made->setDriverName(u"lmdb_odbc.dll"), S_OK);
        EXPECT_EQ(made->putConnectionText(text.c_str()), S_OK);
        return made;
    }

    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
};

TEST_F(OdbcConnectionTest, ADriverTheDriverManagerCannotLoadIsReportedMissing)
{
    // One text names a driver and the other a data source. Both must end in the same result, with
    // an error text, and leave the connection unconnected.
    for (const char16_t* text : {u"Driver={Lumora No Such Driver};Database=x", u"DSN=lumora_no_such_source"}) {
        ComPtr<IQEConnection> made = connection(text);
        EXPECT_EQ(made->connect(QEConnectNormal), QE_E_DRIVER_MISSING) << ToUtf8(text);
        EXPECT_FALSE(errorText().empty()) << ToUtf8(text);
        LONG state = -1;
        made->getState(&state);
        EXPECT_EQ(state, QEConnectionNotConnected);
    }
}

// The engine cannot tell a key the user typed from one a report gave once
// both are logon properties, so none that would have the driver manager
// load a library or read or write a file reaches it: the marker library
// they name is never loaded.
TEST_F(OdbcConnectionTest, KeysThatWouldLoadALibraryNeverReachTheDriverManager)
{
    TemporaryFolder folder;
    const std::filesystem::path marker = folder.path() / "loaded";
    // The marker library takes the path of the file it leaves from this variable. It must be set
    // before the first connect and stay set until the dlopen at the end, or a missing file would
    // prove nothing.
    ScopedEnvironment markerFile{"LUMORA_MARKER_FILE", marker.c_str()};
    const std::filesystem::path dsn = folder.path() / "marker.dsn";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before any connection could read it.
    std::ofstream(dsn) << "[ODBC]\nDriver=" << LUMORA_MARKER_LIBRARY << "\n";
    const std::u16string saved = FromUtf8((folder.path() / "saved.dsn").string());
    const struct {
        const char* what;
        std::u16string text;
        HRESULT result;
        // A piece the error text must contain: the refused key, or the unknown driver's name.
        std::u16string named;
    } cases[] = {
        {"a driver library", u"Driver={" + FromUtf8(LUMORA_MARKER_LIBRARY) + u"}", QE_E_LOGON_REQUIRED, u"Driver"},
        {"a file DSN naming the library", u"FILEDSN={" + FromUtf8(dsn.string()) + u"}", QE_E_LOGON_REQUIRED,
            u"FILEDSN"},
        {"a file DSN to write", u"DSN=lumora_no_such_source;SAVEFILE={" + saved + u"}", QE_E_LOGON_REQUIRED,
            u"SAVEFILE"},
        {"a driver by a name the driver manager does not know", u"Driver=marker", QE_E_DRIVER_MISSING, u"marker"},
    };
    // These cases have to run before the library is loaded on purpose below, since the marker file
    // stays once it is written.
    for (const auto& each : cases) {
        ComPtr<IQEConnection> made = connection(each.text);
        EXPECT_EQ(made->connect(QEConnectNormal), each.result) << each.what;
        const std::u16string text = errorText();
        EXPECT_NE(text.find(each.named), std::u16string::npos) << each.what << ": " << ToUtf8(text);
        EXPECT_FALSE(std::filesystem::exists(marker)) << each.what;
        EXPECT_FALSE(std::filesystem::exists(ToUtf8(saved))) << each.what;
    }
    // What the missing mark proves: the library, once loaded, leaves it.
    void* library = dlopen(LUMORA_MARKER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // Stops the test here on failure, as a null handle must not go on to dlclose.
    ASSERT_NE(library, nullptr) << dlerror();
    dlclose(library);
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(OdbcConnectionTest, ARefusedLogonNeedsLogonAndSaysWhyButNotThePassword)
{
    // Without a value when no server is configured; everything below dereferences it.
    const auto server = odbctest::serverConnectionText();
    if (!server)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
    // The server is real, so the logon gets as far as being refused over the database. The
    // password is a distinctive string that can be searched for in whatever comes back.
    ComPtr<IQEConnection> made = connection(*server + u";Database=lumora_no_such_database;PWD=do-not-show-41");
    EXPECT_EQ(made->connect(QEConnectNormal), QE_E_LOGON_REQUIRED);
    const std::u16string text = errorText();
    EXPECT_NE(text.find(u"lumora_no_such_database"), std::u16string::npos) << ToUtf8(text);
    EXPECT_EQ(text.find(u"do-not-show-41"), std::u16string::npos) << ToUtf8(text);
    // The connection text read back is a second way out for the password, so it is searched as
    // well.
    BSTR connectionText = nullptr;
    made->getConnectionText(&connectionText);
    EXPECT_EQ(taken(connectionText).find(u"do-not-show-41"), std::u16string::npos);

    // The same server text without the added pairs must connect, which shows that the refusal
    // above came from them.
    ComPtr<IQEConnection> good = connection(*server);
    ASSERT_EQ(good->connect(QEConnectNormal), S_OK);
    ComPtr<IQECollection> capabilities;
    ASSERT_EQ(good->getCapabilities(capabilities.out()), S_OK);
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    // The key variant owns this string, and VariantClear frees it after the lookup. Only the
    // presence of the capability is checked, not its value.
    key.bstrVal = SysAllocString(u"Quote Prefix");
    ComPtr<IDispatch> quote;
    EXPECT_EQ(capabilities->getItem(key, quote.out()), S_OK);
    VariantClear(&key);
    BSTR type = nullptr;
    good->getServerType(&type);
    EXPECT_EQ(taken(type), u"ODBC");
}

} // namespace
