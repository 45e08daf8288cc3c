// A report is outside input: the connection its saved session names may
// hold only the keys of QEConnectionKeys.h. Reports forged to name a driver
// library, a file DSN, a file to save or an unknown key are refused by
// `lumora query` and `lumora verify`, naming the key, before the ODBC driver
// manager is called: the marker library they name proves that nothing
// loaded it. A connection typed for `lumora add-table` may carry more keys
// for its run, secrets among them, which no stream of the saved report and
// nothing the program prints holds; but none that would load a library.
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"
#include "platform/base/Utf.h"
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "tests/engines/queryengine/odbc/OdbcTestServer.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/RootStreams.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tests/tools/lumora/TextInBytes.h"

#include <algorithm>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;
using Bytes = std::vector<uint8_t>;

// One property to write into the saved session. The label `what` serves the failure messages,
// while `name` is also searched for in the program's refusal, in the spelling given here.
struct ForgedKey {
    const char* what;
    std::u16string name;
    // MARKER stands for the marker library's path, DSNFILE for a file DSN
    // naming it as its driver, FOLDER for the test's folder.
    std::u16string value;
};

class SavedConnectionKeysTest : public ::testing::Test {
protected:
    // Builds the report through the program itself, so that its session stream is a real one with
    // a single SQLite connection, which forge() then rewrites.
    void SetUp() override
    {
        const std::string shop = (m_folder.path() / "shop.sqlite").string();
        // A fatal assertion inside a helper returns from that helper alone; the wrapper makes its
        // failure end SetUp too.
        ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(shop, "CREATE TABLE orders (order_id INTEGER PRIMARY KEY);"));
        ASSERT_EQ(RunLumora("new " + Quoted(m_report.string())).status, 0);
        const ProgramRun added = RunLumora("add-table " + Quoted(m_report.string()) + " " + Quoted(shop) + " orders");
        ASSERT_EQ(added.status, 0) << added.output;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test can name it.
        std::ofstream(m_dsnFile) << "[ODBC]\nDriver=" << LUMORA_MARKER_LIBRARY << "\n";
    }

    // `text` with MARKER, DSNFILE and FOLDER in place.
    std::string placed(std::string text) const
    {
        // Replaces the first occurrence of each placeholder and leaves other text as it is:
        // "FOLDER/saved.dsn" becomes the path the tests look for afterwards. The search is
        // case-sensitive, so "./marker-library/marker.so" passes through unchanged.
        for (const auto& [placeholder, path] : {std::pair<std::string, std::string>{"MARKER", LUMORA_MARKER_LIBRARY},
                 {"DSNFILE", m_dsnFile.string()}, {"FOLDER", m_folder.path().string()}})
            if (const size_t at = text.find(placeholder); at != std::string::npos)
                text.replace(at, placeholder.size(), path);
        return text;
    }

    // The report with its one connection turned into an ODBC connection
    // holding `key`.
    void forge(const ForgedKey& key)
    {
        // Decodes, changes and re-encodes the stream already in the report, so it can be called
        // again on a report it has forged before.
        const Bytes bytes = ReadRootStream(m_report, u"QESession");
        SqliteSessionImage image;
        ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), image), S_OK);
        ASSERT_EQ(image.connections.size(), 1u);
        image.connections[0].driver = SqliteSessionImage::OdbcDriver;
        // Assigns the whole list rather than adding to it: the SQLite properties and the key of an
        // earlier call go, and the refusal can only concern this key. The value passes through
        // UTF-8 because placed() works on bytes.
        image.connections[0].properties = {{key.name, FromUtf8(placed(ToUtf8(key.value)))}};
        ASSERT_EQ(ReplaceRootStream(m_report, u"QESession", EncodeSqliteSession(image)), S_OK);
    }

    // Members are initialized in the order they are declared, and the paths below are built from
    // this folder, so it has to stay first.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    const fs::path m_marker = m_folder.path() / "loaded";
    // Needs m_marker initialized before it. The variable gives the file whose presence the tests
    // read as a load of the library.
    ScopedEnvironment m_markerFile{"LUMORA_MARKER_FILE", m_marker.c_str()};
    const fs::path m_report = m_folder.path() / "forged.rpt";
    const fs::path m_dsnFile = m_folder.path() / "marker.dsn";
};

// The control for the tests below: without it, a missing mark could also mean that the library
// cannot be loaded or leaves its mark elsewhere.
TEST_F(SavedConnectionKeysTest, TheMarkerLibraryLeavesItsMarkWhenLoaded)
{
    // What the other tests prove by its absence.
    void* library = dlopen(LUMORA_MARKER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    dlclose(library);
    EXPECT_TRUE(fs::exists(m_marker));
}

TEST_F(SavedConnectionKeysTest, AReportNamingALibraryOrFileOrAnUnknownKeyIsRefusedAndLoadsNothing)
{
    // The second spellings of the driver and file DSN keys check that case does not matter. The
    // values without a placeholder do not name the built marker library's path, so for them the
    // status and the message carry the check.
    const ForgedKey cases[] = {
        {"a driver library", u"Driver", u"MARKER"},
        {"a driver library, the key in another case", u"DRIVER", u"MARKER"},
        {"a driver by a relative path", u"Driver", u"./marker-library/marker.so"},
        {"a driver by a file name", u"Driver", u"marker.so"},
        {"a driver by a Windows path", u"Driver", u"C:\\drivers\\marker"},
        {"a file DSN naming the library", u"FILEDSN", u"DSNFILE"},
        {"a file DSN, the key in another case", u"FileDsn", u"DSNFILE"},
        {"a file DSN to write", u"SAVEFILE", u"FOLDER/saved.dsn"},
        {"an unknown key", u"pqopt", u"-c search_path=x"},
        {"a secret that a saved connection never holds", u"PWD", u"x"},
    };
    for (const ForgedKey& key : cases) {
        forge(key);
        // The message repeats the key as the report spells it, so the second case expects "names
        // the key DRIVER, which". The text stops there because the reason that follows is not
        // compared.
        const std::string expected = "The report's connection names the key " + ToUtf8(key.name) + ", which";
        for (const char* command : {"query", "verify"}) {
            // Clears a mark left by an earlier command, so that one found below belongs to this
            // run; removing a file that does not exist is no error.
            fs::remove(m_marker);
            const ProgramRun refused = RunLumora(std::string(command) + " " + Quoted(m_report.string()));
            EXPECT_EQ(refused.status, 1) << key.what << ", " << command << ": " << refused.output;
            EXPECT_NE(refused.output.find(expected), std::string::npos)
                << key.what << ", " << command << ": " << refused.output;
            EXPECT_FALSE(fs::exists(m_marker)) << key.what << ", " << command;
            EXPECT_FALSE(fs::exists(m_folder.path() / "saved.dsn")) << key.what << ", " << command;
        }
    }
}

TEST_F(SavedConnectionKeysTest, TypedKeysThatWouldLoadALibraryAreRefusedAndLoadNothing)
{
    // Kept to show that a refused add-table leaves the session stream the same byte for byte.
    const Bytes before = ReadRootStream(m_report, u"QESession");
    // Each source is paired with the key its refusal must name. The last one also names a data
    // source meant not to exist, yet the message has to be about SAVEFILE, not about a failed
    // connection.
    const std::pair<const char*, const char*> cases[] = {
        {"odbc:Driver={MARKER}", "Driver"},
        {"odbc:FILEDSN={DSNFILE}", "FILEDSN"},
        {"odbc:DSN=lumora_no_such_source;SAVEFILE={FOLDER/saved.dsn}", "SAVEFILE"},
    };
    for (const auto& [source, key] : cases) {
        fs::remove(m_marker);
        const ProgramRun refused =
            RunLumora("add-table " + Quoted(m_report.string()) + " " + Quoted(placed(source)) + " orders");
        EXPECT_EQ(refused.status, 1) << source << ": " << refused.output;
        EXPECT_NE(refused.output.find(std::string("names the key ") + key + ", which would"), std::string::npos)
            << source << ": " << refused.output;
        EXPECT_FALSE(fs::exists(m_marker)) << source;
        EXPECT_FALSE(fs::exists(m_folder.path() / "saved.dsn")) << source;
        EXPECT_EQ(ReadRootStream(m_report, u"QESession"), before) << source << ": the report is left as it was";
    }
}

// The secrets a user types, as "Pass", "AuthToken", "AccessToken", "ApiKey"
// and a password inside another value.
const std::pair<std::string, std::string> TypedSecrets[] = {
    {"Pass", "typed-pass-41"},
    {"AuthToken", "typed-auth-token-41"},
    {"AccessToken", "typed-access-token-41"},
    {"ApiKey", "typed-api-key-41"},
    {"Options", "{x;PWD=typed-inner-password-41}"},
};

// Appends each pair as ";name=value", so a source gains ";Pass=typed-pass-41;AuthToken=..." at its
// end. The braces around the value of Options keep its inner semicolon from ending it.
std::string withTypedSecrets(const std::string& source)
{
    std::string text = source;
    for (const auto& [name, value] : TypedSecrets)
        text += ";" + name + "=" + value;
    return text;
}

// What each secret is known by in output: its value, or the password
// inside it.
std::string secretOf(const std::string& value)
{
    // Skips the four characters of "PWD=" and drops the closing brace, five in all. For Options,
    // `inner` is 3 and the value has 31 characters, so the 23 from position 7 remain:
    // "typed-inner-password-41". A value holding "PWD=" must therefore end in a brace.
    const size_t inner = value.find("PWD=");
    return inner == std::string::npos ? value : value.substr(inner + 4, value.size() - inner - 5);
}

TEST_F(SavedConnectionKeysTest, TypedSecretsAreNeverPrintedWhenTheConnectionFails)
{
    const Bytes before = ReadRootStream(m_report, u"QESession");
    const ProgramRun refused = RunLumora("add-table " + Quoted(m_report.string()) + " "
        + Quoted(withTypedSecrets("odbc:Driver={Lumora No Such}")) + " orders");
    EXPECT_EQ(refused.status, 1) << refused.output;
    // The message does show the connection, with the driver as its only key: the colon follows
    // directly after it. The search for secrets below thus covers output that prints connection
    // text.
    EXPECT_NE(refused.output.find("Driver=Lumora No Such;: "), std::string::npos) << refused.output;
    for (const auto& [name, value] : TypedSecrets)
        EXPECT_FALSE(holdsText(refused.output, secretOf(value))) << name << ": " << refused.output;
    EXPECT_EQ(ReadRootStream(m_report, u"QESession"), before);
}

TEST_F(SavedConnectionKeysTest, TypedSecretsServeTheRunButNoStreamOrOutputHoldsThem)
{
    const auto server = odbctest::serverConnectionText();
    if (!server)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
    // A report of its own, because the one from SetUp already holds a SQLite connection and this
    // test expects exactly one.
    const fs::path report = m_folder.path() / "typed.rpt";
    ASSERT_EQ(RunLumora("new " + Quoted(report.string())).status, 0);
    const std::string source = withTypedSecrets("odbc:" + ToUtf8(*server));
    std::vector<std::pair<std::string, std::string>> outputs;
    const ProgramRun added =
        RunLumora("add-table " + Quoted(report.string()) + " " + Quoted(source) + " orders customers");
    // Success here shows that the additional keys did not keep the connection from being made.
    ASSERT_EQ(added.status, 0) << added.output;
    outputs.emplace_back("add-table", added.output);
    // These commands get only the report's path, so whatever connection they need comes from what
    // was saved, without the typed secrets.
    for (const char* command : {"tables", "query", "ls"}) {
        const ProgramRun shown = RunLumora(std::string(command) + " " + Quoted(report.string()));
        EXPECT_EQ(shown.status, 0) << command << ": " << shown.output.substr(0, 2000);
        outputs.emplace_back(command, shown.output);
    }
    outputs.emplace_back("records", RunLumora("records " + Quoted(report.string()) + " Contents").output);

    storagetest::Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(CString::FromUtf8(report.string()), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                  0, root.out()),
        S_OK);
    const storagetest::Tree streams = storagetest::TreeOf(root.get());
    // Releases the storage, opened with writing denied to others, before the report is read again
    // by path.
    root.reset();
    // With no streams the search below would pass without having looked at anything.
    ASSERT_FALSE(streams.empty());
    const Bytes saved = ReadRootStream(report, u"QESession");
    SqliteSessionImage session;
    ASSERT_EQ(DecodeSqliteSession(saved.data(), saved.size(), session), S_OK);
    ASSERT_EQ(session.connections.size(), 1u);
    for (const auto& [name, value] : TypedSecrets) {
        const std::string secret = secretOf(value);
        for (const auto& [path, bytes] : streams)
            EXPECT_FALSE(holdsText(bytes, secret)) << name << " in the stream " << path;
        for (const auto& [command, output] : outputs)
            EXPECT_FALSE(holdsText(output, secret)) << name << " in the output of " << command;
        // Checks the decoded properties as well as the raw bytes: neither a secret's key may
        // remain, nor its value under some other key.
        for (const auto& [key, kept] : session.connections[0].properties) {
            EXPECT_NE(ToUtf8(key), name);
            EXPECT_EQ(ToUtf8(kept).find(secret), std::string::npos) << name << " in " << ToUtf8(key);
        }
    }
    // The public keys of the connection are kept.
    const auto& kept = session.connections[0].properties;
    // Guards against the opposite error: a session that had dropped every property would pass the
    // loops above.
    EXPECT_NE(std::find_if(kept.begin(), kept.end(), [](const auto& pair) { return pair.first == u"Servername"; }),
        kept.end());
}

} // namespace
