// The related tables of a SQLite table (its detail tables, named under it
// by name path and referring to it by a foreign key) through verification
// and table replacement: added once, removed when they go, carried over to
// a replacing table, and never a second copy of a table the report has.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "database/connections/DBDatabaseConnection.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/report/FormulaServicesDouble.h"

namespace {

constexpr const char* AddNotes = "CREATE TABLE \"orders/notes\" (order_id INTEGER REFERENCES orders (order_id),"
                                 " note VARCHAR(80));"
                                 "INSERT INTO \"orders/notes\" VALUES (10, 'left at the door');";

class RelatedTables : public ScriptedSqliteReport {
protected:
    uint32_t verify()
    {
        uint32_t flags = 0;
        uint16_t changed = 0;
        const uint32_t status = m_data->verifyDatabase({}, flags, changed);
        m_flags = flags;
        m_changed = changed;
        return status;
    }
    uint32_t m_flags = 0;
    uint16_t m_changed = 0;
};

TEST_F(RelatedTables, AForeignKeyTargetIsNotAddedAgain)
{
    addTable(u"orders");
    ASSERT_EQ(verify(), 0u);
    EXPECT_EQ(aliases(), "orders");
    EXPECT_EQ(m_changed, 0);

    addTable(u"customers", u"buyers");
    ASSERT_EQ(verify(), 0u);
    EXPECT_EQ(aliases(), "orders buyers");
}

TEST_F(RelatedTables, ADetailTableIsAddedLinkedOnceAndRemovedWhenItGoes)
{
    addTable(u"orders");
    run(m_database, AddNotes);
    // A table named under orders that does not refer to it is no detail.
    run(m_database, "CREATE TABLE \"orders/loose\" (id INTEGER);");

    ASSERT_EQ(verify(), 0u);
    EXPECT_EQ(aliases(), "orders notes");
    EXPECT_EQ(links(), "orders.order_id -> notes.order_id");
    EXPECT_EQ(m_changed, 1);
    EXPECT_EQ(m_data->findTableByAlias(u"notes")->getName(), CString(u"orders/notes"));

    GetHeadlessMessageSink().clear();
    ASSERT_EQ(verify(), 0u);
    EXPECT_EQ(aliases(), "orders notes");
    EXPECT_EQ(m_changed, 0);

    useField(u"notes", u"note");
    run(m_database, "DROP TABLE \"orders/notes\";");
    GetHeadlessMessageSink().clear();
    ASSERT_EQ(verify(), 0u);
    EXPECT_EQ(aliases(), "orders");
    EXPECT_EQ(links(), "");
    EXPECT_FALSE(hasDefinition(u"notes", u"note"));
    EXPECT_EQ(m_changed, 1);
    EXPECT_NE(m_flags & DBDataInterface::VerifyFieldsRemoved, 0u);
    EXPECT_EQ(shownTexts(),
        (std::vector<std::u16string>{u"The database file \"orders\" has changed.  Proceeding to fix up the report!",
            u"The database is now up to date."}));
}

TEST_F(RelatedTables, AReplacingTableTakesOverTheDetailTablesItStillHas)
{
    addTable(u"orders");
    run(m_database, AddNotes);
    run(m_database, "CREATE TABLE \"orders/lines\" (order_id INTEGER REFERENCES orders (order_id), qty INTEGER);");
    ASSERT_EQ(verify(), 0u);
    ASSERT_EQ(aliases(), "orders lines notes");
    RDDatabaseFieldDefinition* note = useField(u"notes", u"note");
    useField(u"lines", u"qty");

    const std::string second = makeDatabase("second.sqlite",
        "CREATE TABLE orders (order_id INTEGER PRIMARY KEY, customer_id INTEGER, freight CURRENCY);"
        "CREATE TABLE \"orders/notes\" (order_id INTEGER REFERENCES orders (order_id), note VARCHAR(80));");
    ComPtr<IQEConnection> elsewhere = connect(second);
    DBDatabaseTable found;
    ASSERT_EQ(DBDatabaseConnection(m_data, elsewhere.get()).getTable(u"orders", found), 0u);
    DBDataInterface::ReplaceOptions options;
    options.copyNewTable = true;
    ASSERT_EQ(m_data->replaceTable(m_data->findTableByAlias(u"orders")->get(), found.get(), options), 0u);

    // lines has no counterpart: it goes with its field; notes follows
    // orders to the second database under its alias.
    EXPECT_EQ(aliases(), "orders notes");
    EXPECT_EQ(links(), "orders.order_id -> notes.order_id");
    EXPECT_EQ(m_fields->findDatabaseField(u"notes", u"note"), note);
    EXPECT_FALSE(hasDefinition(u"lines", u"qty"));
    DBDatabaseConnection held;
    ASSERT_EQ(m_data->findTableByAlias(u"notes")->getConnection(held), 0u);
    EXPECT_TRUE(held.isSame(DBDatabaseConnection(m_data, elsewhere.get())));
}

TEST_F(RelatedTables, ReplacementWithoutVerificationLeavesTheDetailTablesAlone)
{
    addTable(u"orders");
    run(m_database, AddNotes);
    ASSERT_EQ(verify(), 0u);
    ASSERT_EQ(aliases(), "orders notes");
    const std::string second = makeDatabase("second.sqlite",
        "CREATE TABLE orders (order_id INTEGER PRIMARY KEY, customer_id INTEGER, freight CURRENCY);");
    ComPtr<IQEConnection> elsewhere = connect(second);
    DBDatabaseTable found;
    ASSERT_EQ(DBDatabaseConnection(m_data, elsewhere.get()).getTable(u"orders", found), 0u);
    DBDataInterface::ReplaceOptions options;
    options.copyNewTable = true;
    options.noVerify = true;
    ASSERT_EQ(m_data->replaceTable(m_data->findTableByAlias(u"orders")->get(), found.get(), options), 0u);
    // The detail table still has orders above it by name path.
    EXPECT_EQ(aliases(), "orders notes");
}

} // namespace
