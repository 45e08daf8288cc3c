// One report table put in the place of another (its alias, position, field
// definitions and links kept; the hidden-table alias making it hidden), and
// a report's tables moved to another database with set location.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/report/FormulaServicesDouble.h"

namespace {

// Exercises the ways a report table can be pointed at another SQLite file: replaceTable,
// replaceTableByMatch, relocateMatchingTables, moveTableToConnection and setLocation. The tests
// fill the report from the fixture's own database (m_connection), move tables to a second one
// (m_elsewhere), and read back aliases, links, field definitions and the connection held at a
// table position. The second database has customers and clients but no orders, so orders is the
// table without a counterpart wherever the whole report is moved there.
constexpr const char* CustomersElsewhere =
    "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), City VARCHAR(30),"
    " credit_limit CURRENCY);"
    "CREATE TABLE clients (client_id INTEGER PRIMARY KEY, name VARCHAR(60), town VARCHAR(30), credit BLOB);";

// Opens the second database next to the one the base class provides. The helpers address tables by
// their zero-based position in the report, so a check of the connection also checks that the table
// kept its place.
class ReplacingTables : public ScriptedSqliteReport {
protected:
    void SetUp() override
    {
        ScriptedSqliteReport::SetUp();
        m_elsewhere = connect(makeDatabase("second.sqlite", CustomersElsewhere));
    }
    void TearDown() override
    {
        // The second connection is let go before the base class takes down what it set up, the
        // reverse of SetUp.
        m_elsewhere.reset();
        ScriptedSqliteReport::TearDown();
    }
    IQETable* reportTable(int32_t index) const { return m_data->getTables().getTable(index)->get(); }
    // The table hands out a DBDatabaseConnection, so the engine connection is wrapped the same way
    // and isSame compares the two. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value; a failed lookup still fails the test.
    bool onConnection(int32_t index, IQEConnection* connection) const
    {
        DBDatabaseConnection held;
        EXPECT_EQ(m_data->getTables().getTable(index)->getConnection(held), 0u);
        return held.isSame(DBDatabaseConnection(m_data, connection));
    }
    // The returned ComPtr holds the table after found has gone out of scope. Callers use .get() on
    // the temporary directly in an argument list, where it lives until the called method has
    // returned.
    ComPtr<IQETable> catalogTable(IQEConnection* connection, const char16_t* name)
    {
        DBDatabaseTable found;
        EXPECT_EQ(DBDatabaseConnection(m_data, connection).getTable(name, found), 0u);
        return ComPtr<IQETable>(found.get());
    }

    ComPtr<IQEConnection> m_elsewhere;
};

TEST_F(ReplacingTables, TheNewTableKeepsTheAliasThePositionTheDefinitionsAndTheLinks)
{
    // The alias differs from the table name, so keeping the alias can be told apart from taking
    // the new table's name.
    addTable(u"customers", u"Clients");
    addTable(u"orders");
    DBDatabaseField from;
    DBDatabaseField to;
    ASSERT_EQ(m_data->findField(u"orders", u"customer_id", from), 0u);
    ASSERT_EQ(m_data->findField(u"Clients", u"customer_id", to), 0u);
    ASSERT_EQ(m_data->addLinkBetweenFields(from, to, QELinkEqual, QELinkInner), 0u);
    RDDatabaseFieldDefinition* city = useField(u"Clients", u"city");
    RDDatabaseFieldDefinition* company = useField(u"Clients", u"company");

    DBDataInterface::ReplaceOptions options;
    options.copyNewTable = true;
    ASSERT_EQ(m_data->replaceTable(reportTable(0), catalogTable(m_elsewhere.get(), u"customers").get(), options), 0u);

    EXPECT_EQ(aliases(), "Clients orders");
    EXPECT_TRUE(onConnection(0, m_elsewhere.get()));
    EXPECT_TRUE(onConnection(1, m_connection.get()));
    EXPECT_EQ(links(), "orders.customer_id -> Clients.customer_id");
    // links() prints only aliases and field names, which would read the same if the link still
    // held the old table. Its target is therefore compared with the table that now stands at
    // position 0.
    DBDatabaseTable linkedTo;
    ASSERT_EQ(m_data->getLinks().getLink(0)->getToTable(linkedTo), 0u);
    EXPECT_TRUE(linkedTo.isSame(*m_data->getTables().getTable(0)));
    // The column's name differs only in case: the field follows it.
    EXPECT_EQ(m_fields->findDatabaseField(u"Clients", u"City"), city);
    // The definition is the same object as before, now carrying the new column's spelling: city
    // has become City.
    EXPECT_EQ(city->getFieldName(), CString(u"City"));
    EXPECT_EQ(m_fields->findDatabaseField(u"Clients", u"company"), company);
    // Both used fields found a column of the same name without regard to case, so there was
    // nothing to ask the host about.
    EXPECT_TRUE(GetHeadlessFieldMappingHost().asked().empty());
}

TEST_F(ReplacingTables, TheHiddenTableAliasMakesTheNewTableHidden)
{
    addTable(u"orders");
    addTable(u"customers", DBDataInterface::HiddenTableAlias);
    // The table starts in the visible list at position 1. The alias alone sends its replacement to
    // the hidden list; the options are the defaults.
    ASSERT_EQ(m_data->replaceTable(reportTable(1), catalogTable(m_elsewhere.get(), u"customers").get(), {}), 0u);
    EXPECT_EQ(aliases(), "orders");
    ASSERT_EQ(m_data->getHiddenTables().getSize(), 1);
    const DBDatabaseTable& hidden = *m_data->getHiddenTables().getTable(0);
    EXPECT_EQ(hidden.getAlias(), CString(DBDataInterface::HiddenTableAlias));
    DBDatabaseConnection held;
    ASSERT_EQ(hidden.getConnection(held), 0u);
    EXPECT_TRUE(held.isSame(DBDatabaseConnection(m_data, m_elsewhere.get())));
    // A lookup by alias covers the visible tables only, so the hidden one is not found even under
    // its exact alias.
    EXPECT_EQ(m_data->findTableByAlias(DBDataInterface::HiddenTableAlias), nullptr);
}

TEST_F(ReplacingTables, TheHiddenTableAliasIsTakenExactly)
{
    // This spelling does not count as HiddenTableAlias, so the replacement stays an ordinary
    // visible table.
    addTable(u"customers", u"lumorahiddentable");
    ASSERT_EQ(m_data->replaceTable(reportTable(0), catalogTable(m_elsewhere.get(), u"customers").get(), {}), 0u);
    EXPECT_EQ(aliases(), "lumorahiddentable");
    EXPECT_EQ(m_data->getHiddenTables().getSize(), 0);
}

TEST_F(ReplacingTables, WithoutFieldMappingTheFieldsMatchByPositionAndTheHostIsTold)
{
    addTable(u"customers");
    RDDatabaseFieldDefinition* city = useField(u"customers", u"city");
    useField(u"customers", u"credit_limit");
    DBDataInterface::ReplaceOptions options;
    // Columns pair up by their place: city is third in customers and town third in clients, so
    // city becomes town. The fourth pair is credit_limit and credit, whose types do not fit
    // together, so that field is lost.
    options.noFieldMapping = true;
    ASSERT_EQ(m_data->replaceTable(reportTable(0), catalogTable(m_elsewhere.get(), u"clients").get(), options), 0u);

    EXPECT_EQ(aliases(), "customers");
    EXPECT_EQ(m_fields->findDatabaseField(u"customers", u"town"), city);
    // A currency column and a blob do not match.
    EXPECT_FALSE(hasDefinition(u"customers", u"credit_limit"));
    EXPECT_FALSE(hasDefinition(u"customers", u"credit"));
    ASSERT_EQ(GetHeadlessFieldMappingHost().told().size(), 1u);
    const DBFieldMappingOutcome& told = GetHeadlessFieldMappingHost().told()[0];
    EXPECT_TRUE(told.byPosition);
    EXPECT_EQ(told.dropped, std::vector<CString>{u"credit_limit"});
    // Only fields with a definition are reported. company and name also share a place, but the
    // report does not use company, which leaves city to town as the single entry.
    ASSERT_EQ(told.remapped.size(), 1u);
    EXPECT_EQ(told.remapped[0], std::make_pair(CString(u"city"), CString(u"town")));
}

TEST_F(ReplacingTables, BothTablesMustBeGiven)
{
    addTable(u"customers");
    // A null on either side is refused before anything is touched, as the unchanged alias list
    // shows.
    EXPECT_EQ(m_data->replaceTable(reportTable(0), nullptr, {}), Status::NotSupported);
    EXPECT_EQ(m_data->replaceTable(nullptr, reportTable(0), {}), Status::NotSupported);
    EXPECT_EQ(aliases(), "customers");
}

TEST_F(ReplacingTables, SetLocationMovesTheMatchedTablesAndLeavesTheOthersNotDone)
{
    addBothTablesLinked();
    // The value 9 is neither outcome, so the checks below also prove that both results are
    // written.
    uint16_t allDone = 9;
    uint16_t changed = 9;
    ASSERT_EQ(m_data->setLocation(m_connection.get(), m_elsewhere.get(), false, allDone, changed), 0u);
    // customers moved, hence changed is 1; orders has no counterpart, hence allDone is 0. A
    // partial move is still a success in the returned status.
    EXPECT_EQ(allDone, 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(aliases(), "customers orders");
    EXPECT_TRUE(onConnection(0, m_elsewhere.get()));
    EXPECT_TRUE(onConnection(1, m_connection.get()));
    // The link survives although its two ends now lie on different connections.
    EXPECT_EQ(links(), "orders.customer_id -> customers.customer_id");
}

TEST_F(ReplacingTables, SetLocationLeavesTablesOfOtherConnectionsAndTheFlagsAlone)
{
    addTable(u"orders");
    ComPtr<IQEConnection> third = connect(makeDatabase("third.sqlite", CustomersElsewhere));
    DBDataInterface::ReportTableOptions options;
    options.copyTable = false;
    int32_t at = -1;
    // The table comes from a third connection, and being added after orders it takes position 1.
    ASSERT_EQ(m_data->addReportTable(engineTable(third.get(), u"customers").get(), options, nullptr, at), 0u);
    uint16_t allDone = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->setLocation(m_elsewhere.get(), m_connection.get(), false, allDone, changed), 0u);
    // No report table is on the source connection, m_elsewhere. allDone then means that nothing of
    // the source was left behind, not that something was moved.
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(onConnection(0, m_connection.get()));
    EXPECT_TRUE(onConnection(1, third.get()));
}

TEST_F(ReplacingTables, SetLocationNeedsBothConnections)
{
    uint16_t allDone = 0;
    uint16_t changed = 0;
    EXPECT_EQ(m_data->setLocation(m_connection.get(), nullptr, false, allDone, changed), Status::NotSupported);
}

TEST_F(ReplacingTables, ATableIsMovedByItsAliasToANamedTable)
{
    addTable(u"customers");
    DBDatabaseConnection target(m_data, m_elsewhere.get());
    // An unknown alias and an unknown target name give the same status. Neither attempt disturbs
    // the report, since the same alias can still be moved below.
    EXPECT_EQ(m_data->moveTableToConnection(u"nobody", CString(), target), Status::TableNotFound);
    EXPECT_EQ(m_data->moveTableToConnection(u"customers", u"missing", target), Status::TableNotFound);
    ClearCurrentError();
    // An empty target name stands for the table's own name, so customers goes to customers.
    ASSERT_EQ(m_data->moveTableToConnection(u"customers", CString(), target), 0u);
    EXPECT_TRUE(onConnection(0, m_elsewhere.get()));
    EXPECT_EQ(aliases(), "customers");
}

TEST_F(ReplacingTables, MovingSeveralTablesCompilesTheFormulasOnce)
{
    reporttest::FormulaServicesDouble services;
    RDFormulaFieldDefinition* formula = nullptr;
    ASSERT_EQ(m_fields->createFormulaField(u"Limit", formula, 0), 0u);
    formula->setFormulaText(u"{customers.credit_limit}", 0);
    formula->addUse();
    // The formula never compiles, so every end of a structure change tries
    // it again.
    FormulaCompilation failing;
    failing.result.status = 1;
    services.compilesTo(u"{customers.credit_limit}", failing);
    RDReportDefinition* definition = m_document->getReportDefinition();
    // Measures what one empty structure change costs in compilations; that number is the yardstick
    // for the real move below.
    services.compileCalls = 0;
    definition->beginChangingStructure();
    (void)definition->endChangingStructure(1);
    ClearCurrentError();
    const int once = services.compileCalls;
    // With a baseline of zero the final comparison would prove nothing.
    ASSERT_GT(once, 0);

    // This database gets the full schema, so both tables have a counterpart and both are really
    // replaced.
    run(makeDatabase("both.sqlite", ""), ScriptedSchema);
    ComPtr<IQEConnection> both = connect((m_folder.path() / "both.sqlite").string());
    addBothTablesLinked();
    // Counting restarts here so that compilations caused by adding the tables do not enter the
    // result.
    services.compileCalls = 0;
    uint16_t allDone = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->setLocation(m_connection.get(), both.get(), false, allDone, changed), 0u);
    EXPECT_EQ(allDone, 1);
    EXPECT_TRUE(onConnection(0, both.get()));
    EXPECT_TRUE(onConnection(1, both.get()));
    // Two tables were replaced for the price of one structure change. If each replacement ended a
    // change of its own, the count would be at least twice the baseline.
    EXPECT_EQ(services.compileCalls, once);
}

TEST_F(ReplacingTables, SetLocationMovesHiddenTablesInTheirPlace)
{
    addTable(u"orders");
    ASSERT_EQ(m_data->addHiddenTable(engineTable(m_connection.get(), u"customers", u"Lookup").get()), 0u);
    uint16_t allDone = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->setLocation(m_connection.get(), m_elsewhere.get(), false, allDone, changed), 0u);
    // orders stays behind and clears allDone, so changed can only come from the hidden table.
    EXPECT_EQ(allDone, 0);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(m_data->getHiddenTables().getSize(), 1);
    const DBDatabaseTable& hidden = *m_data->getHiddenTables().getTable(0);
    EXPECT_EQ(hidden.getAlias(), CString(u"Lookup"));
    DBDatabaseConnection held;
    ASSERT_EQ(hidden.getConnection(held), 0u);
    EXPECT_TRUE(held.isSame(DBDatabaseConnection(m_data, m_elsewhere.get())));
    EXPECT_EQ(aliases(), "orders");
    EXPECT_TRUE(onConnection(0, m_connection.get()));
}

TEST_F(ReplacingTables, ReplacingByMatchChangesNothingWithoutACounterpart)
{
    addBothTablesLinked();
    // A table without a counterpart is no error: the status is 0 and only the connection shows
    // that nothing happened.
    EXPECT_EQ(m_data->replaceTableByMatch(reportTable(1), m_elsewhere.get(), false, true), 0u);
    EXPECT_TRUE(onConnection(1, m_connection.get()));
    ASSERT_EQ(m_data->replaceTableByMatch(reportTable(0), m_elsewhere.get(), false, true), 0u);
    EXPECT_TRUE(onConnection(0, m_elsewhere.get()));
    EXPECT_EQ(aliases(), "customers orders");
    EXPECT_EQ(links(), "orders.customer_id -> customers.customer_id");
    EXPECT_EQ(m_data->replaceTableByMatch(nullptr, m_elsewhere.get(), false, true), Status::NotSupported);
}

TEST_F(ReplacingTables, OnlyTablesOfTheConnectionWithTheNameAndAliasAreRelocated)
{
    addTable(u"customers");
    addTable(u"customers", u"Clients");
    addTable(u"orders");
    const DBDatabaseConnection source(m_data, m_connection.get());
    int32_t replaced = -1;
    // Both entries for customers come from the same database table, and the alias decides between
    // them. Only the one called customers is replaced, so the count is 1 and not 2.
    ASSERT_EQ(m_data->relocateMatchingTables(source, u"customers", u"customers",
                  catalogTable(m_elsewhere.get(), u"customers").get(), replaced),
        0u);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(aliases(), "customers Clients orders");
    EXPECT_TRUE(onConnection(0, m_elsewhere.get()));
    EXPECT_TRUE(onConnection(1, m_connection.get())) << "another alias is another table";
    EXPECT_TRUE(onConnection(2, m_connection.get()));

    const DBDatabaseConnection other(m_data, m_elsewhere.get());
    // By now customers lies on this connection, but orders does not. Name and alias alone are not
    // enough for a match; the count is 0 and the call still succeeds.
    ASSERT_EQ(m_data->relocateMatchingTables(other, u"orders", u"orders",
                  catalogTable(m_elsewhere.get(), u"clients").get(), replaced),
        0u);
    EXPECT_EQ(replaced, 0) << "orders is not on that connection";
    EXPECT_EQ(m_data->relocateMatchingTables(source, u"orders", u"orders", nullptr, replaced), Status::NotSupported);
}

} // namespace
