// The lmdb_odbc driver prepares one statement at a time, on the private
// PostgreSQL server (skipped when none runs): a second statement hidden
// from a quote-only reading, behind a comment holding a quote or inside
// nested or dollar-quoted text, is refused before the driver sees it,
// whether the engine or a report's command brings it. The second statement
// of each attack would set a setting of the session, which stays unset.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEValues.h"
#include "engines/queryengine/odbc/OdbcDatabase.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/com/ErrorInfo.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

namespace {

const std::u16string secondStatement = u"SELECT set_config('lumora.injected', 'ran', false)";

// Each holds `secondStatement` after a first one.
const std::u16string attacks[] = {
    u"SELECT 1 -- '\n; " + secondStatement,
    u"SELECT 1 /* ' */ ; " + secondStatement,
    u"SELECT 1 /* /* */ ' */ ; " + secondStatement,
    u"SELECT $$ ' $$ ; " + secondStatement,
    u"SELECT E'\\'' ; " + secondStatement + u" -- '",
    u"SELECT 'a\\'; " + secondStatement + u"; SELECT '",
};

class OdbcOneStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto text = odbctest::serverConnectionText();
        if (!text)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
        m_text = *text;
        std::u16string failure;
        ASSERT_EQ(OdbcDatabase::open(m_text, false, m_database, failure), S_OK) << ToUtf8(failure);
    }

    // The value of the setting the attacks would set, on the database's
    // own session; empty while unset.
    std::u16string injected()
    {
        std::unique_ptr<QEDriverStatement> statement;
        std::u16string failure;
        EXPECT_EQ(m_database->prepare(u"SELECT current_setting('lumora.injected', true)", statement, failure), S_OK)
            << ToUtf8(failure);
        bool row = false;
        if (!statement || FAILED(statement->step(row)) || !row)
            return u"<no row>";
        VARIANT value;
        VariantInit(&value);
        EXPECT_EQ(statement->read(0, qevalues::ValueType::String, &value), S_OK);
        std::u16string text = value.vt == VT_BSTR ? std::u16string(value.bstrVal, SysStringLen(value.bstrVal)) : u"";
        VariantClear(&value);
        return text;
    }

    std::u16string m_text;
    std::shared_ptr<OdbcDatabase> m_database;
};

TEST_F(OdbcOneStatementTest, ASecondStatementBehindACommentOrQuoteIsNeverPrepared)
{
    EXPECT_EQ(m_database->dialect(), QESqlDialect::PostgreSql);
    for (const std::u16string& attack : attacks) {
        SCOPED_TRACE(ToUtf8(attack));
        std::unique_ptr<QEDriverStatement> statement;
        std::u16string failure;
        EXPECT_EQ(m_database->prepare(attack, statement, failure), E_ACCESSDENIED);
        EXPECT_FALSE(statement);
        EXPECT_FALSE(failure.empty());
        std::vector<QEColumnSchema> columns;
        EXPECT_EQ(m_database->commandColumns(attack, columns, failure), E_ACCESSDENIED);
        EXPECT_TRUE(columns.empty());
    }
    EXPECT_EQ(injected(), u"");
}

TEST_F(OdbcOneStatementTest, CommentsAndQuotesHoldingSemicolonsStayOneStatement)
{
    const std::u16string fine[] = {
        u"SELECT 1 -- ; " + secondStatement,
        u"SELECT ';' || $$;$$ || E'\\';' /* ; */",
        u"SELECT 1;",
    };
    for (const std::u16string& text : fine) {
        SCOPED_TRACE(ToUtf8(text));
        std::unique_ptr<QEDriverStatement> statement;
        std::u16string failure;
        ASSERT_EQ(m_database->prepare(text, statement, failure), S_OK) << ToUtf8(failure);
        bool row = false;
        EXPECT_EQ(statement->step(row), S_OK) << ToUtf8(statement->lastError());
        EXPECT_TRUE(row);
    }
    EXPECT_EQ(injected(), u"");
}

TEST_F(OdbcOneStatementTest, ACommandEndingInALineCommentIsRefused)
{
    std::vector<QEColumnSchema> columns;
    std::u16string failure;
    // In the parentheses of a built query the comment would take in the
    // rest of it.
    EXPECT_EQ(m_database->commandColumns(u"SELECT 1 AS a -- the rest", columns, failure), E_ACCESSDENIED);
    EXPECT_EQ(failure, u"The command ends inside a comment: -- the rest");
    ASSERT_EQ(m_database->commandColumns(u"SELECT 1 AS a -- the rest\n", columns, failure), S_OK) << ToUtf8(failure);
    EXPECT_EQ(columns.size(), 1u);
}

TEST_F(OdbcOneStatementTest, AReportsCommandTableCannotCarryASecondStatement)
{
    auto engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> connection;
    engine->newConnection(connection.out());
    ASSERT_EQ(connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
    ASSERT_EQ(connection->putConnectionText(m_text.c_str()), S_OK);
    ASSERT_EQ(connection->connect(QEConnectNormal), S_OK);
    for (const std::u16string& attack : attacks) {
        SCOPED_TRACE(ToUtf8(attack));
        ComPtr<IQETable> command;
        ASSERT_EQ(connection->addTable(nullptr, nullptr, u"Command", u"Command", 7, 0, command.out()), S_OK);
        // Refused when it is given, or at the latest when its columns are
        // read from the source.
        ComPtr<IQECollection> fields;
        EXPECT_TRUE(FAILED(command->setCommandText(attack.c_str())) || FAILED(command->getFields(fields.out())));
    }
    EXPECT_EQ(injected(), u"");
}

} // namespace
