// A command table's text is outside input, whether given through
// setCommandText or restored from a report's session: a text that is not
// one read-only query without parameters is refused with a status before
// anything runs it. The attack kept here: fts3_tokenizer asked a
// tokenizer's address, or given one, beside an FTS3 table that would then
// call it.
#include "engines/queryengine/sqlite/SqliteTable.h"

#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQESession.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEStatementTimeout.h"
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"
#include "tests/engines/queryengine/VectorStream.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace sqlitetest;

namespace {

// Takes command tables through the engine in both ways a text can arrive, setCommandText and a
// restored session, and checks where a bad one is refused. restored writes a session image, reads
// it back and connects it; queryOf and rowsOf then query the resulting table. wordsBeside reads
// the FTS3 table over the same connection, to show that refused commands left it working. The last
// tests set the limits of the refusal: a sound query runs, and a missing table is reported as
// missing.
constexpr const char16_t* AddressAsked = u"SELECT fts3_tokenizer('simple') AS a";
// Both texts call their result a, the name of the column that restored saves, so a query can find
// the field without the command having run.
constexpr const char16_t* AddressGiven = u"SELECT fts3_tokenizer('simple', x'4141414141414141') AS a";

// Each test gets a fresh folder, database and engine, so nothing that one command does can carry
// over to another test.
class SqliteTableCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = FromUtf8((m_folder.path() / "words.sqlite").string());
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(ToUtf8(m_path).c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database,
                      "CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20));"
                      "CREATE VIRTUAL TABLE words USING fts3(x);"
                      "INSERT INTO items VALUES (1, 'bolt'); INSERT INTO words VALUES ('hello world');",
                      nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(database);
        sqlite3_close(database);
    }

    // The command table "c" of a saved session over the database, its one
    // column "a" saved with it, and its connection connected.
    ComPtr<IQETable> restored(const std::u16string& command)
    {
        SqliteSessionImage image;
        image.connections.push_back({m_path, true, SqliteSessionImage::SqliteDriver, {}});
        // The column is written by hand and is the same for every command, so even a DELETE comes
        // back with a field a that a query can be built on.
        image.tables.push_back({0, SqliteSessionImage::CommandTable, u"c", u"c", command,
            {{u"a", qevalues::ValueType::String, 20}}});
        image.objects.push_back({SqliteSessionImage::TableObject, 0});
        // The image goes through the encoder and the session reader, so the command arrives as
        // stored data and not through setCommandText.
        auto stream = ComPtr<VectorStream>::adopt(new VectorStream(EncodeSqliteSession(image)));
        ComPtr<IQESessionReader> reader;
        m_engine->newSessionReader(reader.out());
        reader->setStream(stream.get());
        EXPECT_EQ(reader->read(1), S_OK);
        ComPtr<IDispatch> object;
        EXPECT_EQ(reader->getObject(1, object.out()), S_OK);
        auto table = ComPtr<IQETable>::query(object.get(), IID_IQETable);
        ComPtr<IQEConnection> connection;
        // A table that was not restored is returned as null, and the callers' ASSERT_TRUE stops
        // there.
        if (table && SUCCEEDED(table->getConnection(connection.out()))) {
            EXPECT_EQ(connection->connect(QEConnectNormal), S_OK);
        }
        return table;
    }
    // A query of `table`'s column `field`.
    ComPtr<IQEQuery> queryOf(IQETable* table, const std::u16string& field)
    {
        ComPtr<IQEQuery> query;
        m_engine->newQuery(query.out());
        ComPtr<IQECollection> results;
        query->getResultFields(results.out());
        ComPtr<IDispatch> found = fieldOf(table, field);
        EXPECT_TRUE(found) << ToUtf8(field);
        results->add(found.get());
        return query;
    }
    Rows rowsOf(IQETable* table, const std::u16string& field)
    {
        ComPtr<IQERowset> rowset;
        // The query is a temporary that the test lets go at the end of this line; the rowset is
        // read after that.
        EXPECT_EQ(queryOf(table, field)->open(0, rowset.out()), S_OK);
        // A failed open gives no rows, which then fails the caller's comparison instead of using a
        // null rowset.
        return rowset ? engineRows(rowset.get()) : Rows();
    }
    // The FTS3 table read through the connection of `table`: a tokenizer
    // installed there at an address of the command's would be called now.
    Rows wordsBeside(IQETable* table)
    {
        ComPtr<IQEConnection> connection;
        // It must be the command's own connection, because SQLite keeps FTS3 tokenizers per
        // connection; another one would show nothing.
        table->getConnection(connection.out());
        ComPtr<IQETable> words;
        EXPECT_EQ(connection->addTable(nullptr, nullptr, u"words", u"", 1, 0, words.out()), S_OK);
        return words ? rowsOf(words.get(), u"x") : Rows();
    }
    HRESULT verify(IQETable* table, LONG& tableChange)
    {
        VARIANT values;
        VariantInit(&values);
        VARIANT fifth;
        VariantInit(&fifth);
        LONG fieldChange = 0;
        LONG parameterChange = 0;
        // Set to a value that is no expected answer, so a later 0 or QETableMissing must have been
        // written by verify.
        tableChange = -1;
        const HRESULT result =
            table->verify(values, QEVerifyFields, &tableChange, &fieldChange, &parameterChange, &fifth);
        VariantClear(&fifth);
        return result;
    }

    // Declared first and so destroyed last, after the fixture has released its engine.
    TemporaryFolder m_folder;
    std::u16string m_path;
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
};

TEST_F(SqliteTableCommandTest, TheFts3TokenizerIsRefusedThroughSetCommandText)
{
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), m_path);
    ComPtr<IQETable> command;
    // The table is added with an empty command, so the text under test arrives through
    // setCommandText alone.
    ASSERT_EQ(connection->addTable(u"c", nullptr, u"c", u"", SqliteTable::CommandTableKind, 0, command.out()), S_OK);
    for (const char16_t* text : {AddressAsked, AddressGiven}) {
        EXPECT_EQ(command->setCommandText(text), E_ACCESSDENIED) << ToUtf8(text);
        EXPECT_NE(errorInfoText().find(u"fts3_tokenizer"), std::u16string::npos) << ToUtf8(errorInfoText());
    }
    // Both refused texts were tried on this connection, and a search table that still reads its
    // row shows the tokenizer in place.
    EXPECT_EQ(wordsBeside(command.get()), (Rows{{"hello world"}}));
}

// SQLite's guard lets recursive queries read; one without end is stopped by
// the statement time-out, where before its rows came for ever.
TEST_F(SqliteTableCommandTest, ACommandWithoutEndIsStoppedByTheStatementTimeout)
{
    // The destructor sets the time-out back even when an ASSERT ends the test early.
    struct LowTimeout {
        LowTimeout() { SetQEStatementTimeoutMs(300); }
        ~LowTimeout() { SetQEStatementTimeoutMs(0); }
    } lowTimeout;
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), m_path);
    ComPtr<IQETable> command;
    ASSERT_EQ(connection->addTable(u"c", nullptr, u"c", u"", SqliteTable::CommandTableKind, 0, command.out()), S_OK);
    // A text without end is accepted here, because it is one query that reads and its first row
    // comes at once.
    ASSERT_EQ(command->setCommandText(u"WITH RECURSIVE n(a) AS (SELECT 1 UNION ALL SELECT a+1 FROM n) SELECT a FROM n"),
        S_OK)
        << ToUtf8(errorInfoText());
    ComPtr<IQERowset> rowset;
    // Opening succeeds as well; the endless rows are met while the cursor moves.
    ASSERT_EQ(queryOf(command.get(), u"a")->open(0, rowset.out()), S_OK);
    auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    ASSERT_TRUE(cursor);
    const auto started = std::chrono::steady_clock::now();
    HRESULT result = S_OK;
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    // Ends on a failure or at the last row. Reaching the last row would leave a success in result
    // and fail the check for E_ABORT.
    while (SUCCEEDED(result) && !atEnd)
        result = cursor->moveNext(&atEnd);
    EXPECT_EQ(result, E_ABORT);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(errorInfoText().find(u"statement time-out"), std::u16string::npos) << ToUtf8(errorInfoText());
}

TEST_F(SqliteTableCommandTest, ARestoredCommandThatIsNotOneReadOnlyQueryIsRefusedNotRun)
{
    // Two of the texts would empty items, which is read again after the loop. SQLite itself takes
    // a block comment that runs to the end of the text, so the last case is refused by a rule of
    // the engine's own.
    const struct {
        const char* what;
        const char16_t* command;
    } cases[] = {
        {"fts3_tokenizer asked an address", AddressAsked},
        {"fts3_tokenizer given an address", AddressGiven},
        {"two statements", u"SELECT name AS a FROM items; DELETE FROM items"},
        {"a write", u"DELETE FROM items"},
        {"an attach", u"ATTACH DATABASE ':memory:' AS other"},
        {"an extension loaded", u"SELECT load_extension('/nonexistent/library') AS a"},
        {"a comment left open", u"SELECT name AS a FROM items /* open"},
    };
    for (const auto& test : cases) {
        ComPtr<IQETable> table = restored(test.command);
        ASSERT_TRUE(table) << test.what;
        // The saved columns stand; nothing has prepared the command yet.
        ComPtr<IQECollection> fields;
        EXPECT_EQ(table->getFields(fields.out()), S_OK) << test.what;
        LONG tableChange = 0;
        // Verifying, building the SQL text and opening are checked one after the other, because
        // each is a way to reach the command and each has to refuse it by itself.
        EXPECT_EQ(verify(table.get(), tableChange), E_ACCESSDENIED) << test.what;
        ComPtr<IQEQuery> query = queryOf(table.get(), u"a");
        BSTR sql = nullptr;
        EXPECT_EQ(query->getSqlText(-1, &sql), E_ACCESSDENIED) << test.what;
        // Also right after a refusal: SysFreeString accepts null.
        SysFreeString(sql);
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(query->open(0, rowset.out()), E_ACCESSDENIED) << test.what;
        EXPECT_FALSE(errorInfoText().empty()) << test.what;
        EXPECT_EQ(wordsBeside(table.get()), (Rows{{"hello world"}})) << test.what;
    }
    // The row is still there, so neither the plain DELETE nor the one behind the semicolon ran.
    EXPECT_EQ(sqliteRows(m_path, u"SELECT name FROM items"), (Rows{{"bolt"}}));
}

TEST_F(SqliteTableCommandTest, ARestoredQueryIsCheckedOnceAndRuns)
{
    ComPtr<IQETable> table = restored(u"SELECT name AS a FROM items");
    ASSERT_TRUE(table);
    EXPECT_EQ(rowsOf(table.get(), u"a"), (Rows{{"bolt"}}));
    LONG tableChange = -1;
    EXPECT_EQ(verify(table.get(), tableChange), S_OK);
    // No change: the saved column a still agrees with what the command gives.
    EXPECT_EQ(tableChange, 0);
    ComPtr<IQETable> copy;
    ASSERT_EQ(table->copy(copy.out()), S_OK);
    // The copy must bring the command with it and run on its own.
    EXPECT_EQ(rowsOf(copy.get(), u"a"), (Rows{{"bolt"}}));
}

// The table gone does not exist in the database, but the text is still one reading query, so the
// answer must differ from E_ACCESSDENIED.
TEST_F(SqliteTableCommandTest, ARestoredCommandWhoseTableWentIsStillMissingNotRefused)
{
    ComPtr<IQETable> table = restored(u"SELECT name AS a FROM gone");
    ASSERT_TRUE(table);
    LONG tableChange = 0;
    // The check itself succeeds and the missing table is told through tableChange; the failure
    // comes when the query is opened.
    EXPECT_EQ(verify(table.get(), tableChange), S_OK);
    EXPECT_EQ(tableChange, QETableMissing);
    ComPtr<IQEQuery> query = queryOf(table.get(), u"a");
    ComPtr<IQERowset> rowset;
    EXPECT_EQ(query->open(0, rowset.out()), E_INVALIDARG);
}

} // namespace
