// A report is outside input: the text of a command table its saved session
// holds is checked as a command given to the engine is, before anything
// runs it. The attack kept here: a report whose command table calls
// fts3_tokenizer beside an FTS3 table, asking a tokenizer's address or
// installing one at 0x4141414141414141 that reading the FTS3 table would
// then call. `lumora verify` and `lumora query` refuse it with a status and
// a message instead.
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"
#include "platform/base/Utf.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/RootStreams.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;
using Bytes = std::vector<uint8_t>;

class SavedCommandTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string words = (m_folder.path() / "words.sqlite").string();
        ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(words,
            "CREATE TABLE c (a VARCHAR(20)); INSERT INTO c VALUES ('plain');"
            "CREATE VIRTUAL TABLE t USING fts3(x); INSERT INTO t VALUES ('hello world');"));
        ASSERT_EQ(RunLumora("new " + Quoted(m_report.string())).status, 0);
        // The command table comes first, so that the FTS3 table is read
        // after it on the same connection.
        const ProgramRun added = RunLumora("add-table " + Quoted(m_report.string()) + " " + Quoted(words) + " c t");
        ASSERT_EQ(added.status, 0) << added.output;
    }

    // The report with its table "c" turned into a command table of `command`.
    void forge(const std::u16string& command)
    {
        const Bytes bytes = ReadRootStream(m_report, u"QESession");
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
        ASSERT_EQ(ReplaceRootStream(m_report, u"QESession", EncodeSqliteSession(image)), S_OK);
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
            const ProgramRun refused = RunLumora(std::string(verb) + " " + Quoted(m_report.string()));
            const std::string what = std::string(verb) + " " + ToUtf8(command) + ":\n" + refused.output;
            EXPECT_EQ(refused.status, 1) << what;
            EXPECT_EQ(refused.output.rfind("lumora: " + std::string(verb) + ": " + m_report.string() + ": ", 0), 0u) << what;
            // A sanitizer's report of a crash ends the program with 1 as well.
            EXPECT_EQ(refused.output.find("Sanitizer"), std::string::npos) << what;
            EXPECT_EQ(("\n" + refused.output).find("\nsaved "), std::string::npos) << what;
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
    const ProgramRun queried = RunLumora("query " + Quoted(m_report.string()));
    ASSERT_EQ(queried.status, 0) << queried.output;
    EXPECT_NE(queried.output.find("(SELECT a FROM c)"), std::string::npos) << queried.output;
    EXPECT_NE(queried.output.find("plain"), std::string::npos) << queried.output;
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report.string()));
    EXPECT_EQ(verified.status, 0) << verified.output;
}

} // namespace
