// A report is outside input: the text of a command table its saved session
// holds is checked as a command given to the engine is, before anything
// runs it. The attack kept here: a report whose command table calls
// fts3_tokenizer beside an FTS3 table, asking a tokenizer's address or
// installing one at 0x4141414141414141 that reading the FTS3 table would
// then call. `lumora verify` and `lumora query` refuse it with a status and
// a message instead.
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"
#include "platform/base/Utf.h"
#include "platform/mfc/CString.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/StorageTypes.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;
using Bytes = std::vector<uint8_t>;

struct ProgramRun {
    int status = -1;
    std::string output;
};

ProgramRun run(const std::string& arguments)
{
    const std::string line = "'" + (testpaths::programFolder() / "lumora").string() + "' " + arguments + " 2>&1";
    ProgramRun result;
    result.status = RunForOutput(line, result.output);
    return result;
}

Bytes sessionOf(const fs::path& report)
{
    IStorage* root = nullptr;
    if (FAILED(StgOpenStorage(CString::FromUtf8(report.string()), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
            nullptr, 0, &root)))
        return {};
    Bytes bytes;
    IStream* stream = nullptr;
    if (SUCCEEDED(root->OpenStream(u"QESession", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        uint8_t chunk[4096];
        ULONG got = 0;
        while (SUCCEEDED(stream->Read(chunk, sizeof(chunk), &got)) && got > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        stream->Release();
    }
    root->Release();
    return bytes;
}

void replaceSession(const fs::path& report, const Bytes& bytes)
{
    IStorage* root = nullptr;
    ASSERT_EQ(StgOpenStorage(CString::FromUtf8(report.string()), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                  nullptr, 0, &root),
        S_OK);
    IStream* stream = nullptr;
    HRESULT result = root->CreateStream(u"QESession", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (SUCCEEDED(result))
        result = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    if (stream)
        stream->Release();
    if (SUCCEEDED(result))
        result = root->Commit(STGC_DEFAULT);
    root->Release();
    ASSERT_EQ(result, S_OK);
}

class SavedCommandTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string words = (m_folder.path() / "words.sqlite").string();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(words.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database,
                      "CREATE TABLE c (a VARCHAR(20)); INSERT INTO c VALUES ('plain');"
                      "CREATE VIRTUAL TABLE t USING fts3(x); INSERT INTO t VALUES ('hello world');",
                      nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(database);
        sqlite3_close(database);
        ASSERT_EQ(run("new " + Quoted(m_report.string())).status, 0);
        // The command table comes first, so that the FTS3 table is read
        // after it on the same connection.
        const ProgramRun added = run("add-table " + Quoted(m_report.string()) + " " + Quoted(words) + " c t");
        ASSERT_EQ(added.status, 0) << added.output;
    }

    // The report with its table "c" turned into a command table of `command`.
    void forge(const std::u16string& command)
    {
        const Bytes bytes = sessionOf(m_report);
        SqliteSessionImage image;
        ASSERT_EQ(DecodeSqliteSession(bytes.data(), bytes.size(), image), S_OK);
        bool found = false;
        for (SqliteSessionImage::Table& table : image.tables) {
            if (table.name != u"c")
                continue;
            table.kind = SqliteSessionImage::CommandTable;
            table.command = command;
            found = true;
        }
        ASSERT_TRUE(found);
        replaceSession(m_report, EncodeSqliteSession(image));
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "words.rpt";
};

TEST_F(SavedCommandTableTest, ASavedCommandCallingTheFts3TokenizerIsRefusedNotRun)
{
    const char16_t* commands[] = {
        u"SELECT fts3_tokenizer('simple') AS a",
        u"SELECT fts3_tokenizer('simple', x'4141414141414141') AS a",
    };
    for (const char16_t* command : commands) {
        forge(command);
        for (const char* verb : {"verify", "query"}) {
            const ProgramRun refused = run(std::string(verb) + " " + Quoted(m_report.string()));
            const std::string what = std::string(verb) + " " + ToUtf8(command) + ":\n" + refused.output;
            EXPECT_EQ(refused.status, 1) << what;
            EXPECT_EQ(refused.output.rfind("lumora: " + m_report.string() + ": ", 0), 0u) << what;
            // A sanitizer's report of a crash ends the program with 1 as well.
            EXPECT_EQ(refused.output.find("Sanitizer"), std::string::npos) << what;
            EXPECT_EQ(refused.output.find("saved"), std::string::npos) << what;
            // The verification's message is its status alone; the query's
            // carries SQLite's reason.
            if (std::string(verb) == "query") {
                EXPECT_NE(refused.output.find("not authorized to use function: fts3_tokenizer"), std::string::npos)
                    << what;
            }
        }
    }
}

TEST_F(SavedCommandTableTest, ASavedCommandThatOnlyReadsStillRuns)
{
    forge(u"SELECT a FROM c");
    const ProgramRun queried = run("query " + Quoted(m_report.string()));
    ASSERT_EQ(queried.status, 0) << queried.output;
    EXPECT_NE(queried.output.find("(SELECT a FROM c)"), std::string::npos) << queried.output;
    EXPECT_NE(queried.output.find("plain"), std::string::npos) << queried.output;
    const ProgramRun verified = run("verify " + Quoted(m_report.string()));
    EXPECT_EQ(verified.status, 0) << verified.output;
}

} // namespace
