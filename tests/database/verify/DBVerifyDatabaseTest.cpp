// A report verified against its SQLite database after the database was
// changed with SQL: each kind of change gives its result bits, its messages
// and its fix-up of the report's fields, links and tables.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/report/FormulaServicesDouble.h"

namespace {

// Verifies a report against a SQLite file whose schema was changed behind its back. The tests put
// tables and used fields in the report, run SQL on m_database, call verifyDatabase, and then look
// at the result flags, the messages shown, and the fields, links and tables left in the report.
// The common kinds of change are rows of one parameterised test; the single tests after it cover
// the verify options, the user's refusal, what the field mapping host is told, and how often
// formulas are compiled.
const std::u16string UpToDate = u"The database is up to date.";
const std::u16string NowUpToDate = u"The database is now up to date.";
const std::u16string CustomersChanged = u"The database file \"customers\" has changed.  Proceeding to fix up the report!";
const std::u16string OrdersGone =
    u"The database table \"orders\" cannot be found. Proceed to remove this table from the report?";

// One change and all it should lead to: sql runs after the report has been built, and the
// remaining members are the state expected after verification.
struct SchemaChange {
    const char* name;
    const char* sql;
    uint32_t flags;
    std::vector<std::u16string> messages;
    // Whether customers.city and customers.credit_limit keep a definition.
    bool cityKept;
    bool creditLimitKept;
    const char* tables;
    const char* links;
};

class VerifyingAChangedDatabase : public ScriptedSqliteReport,
                                  public ::testing::WithParamInterface<SchemaChange> {};

TEST_P(VerifyingAChangedDatabase, SetsItsBitsShowsItsMessagesAndFixesTheReportUp)
{
    const SchemaChange& change = GetParam();
    addBothTablesLinked();
    useField(u"customers", u"city");
    useField(u"customers", u"credit_limit");
    // The report has to be complete before this runs, since verification compares what the report
    // remembers with what the database has now.
    run(m_database, change.sql);

    uint32_t flags = 0;
    // Starts at a value that is neither result, so the check below proves it is written even when
    // nothing changed.
    uint16_t changed = 9;
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);

    EXPECT_EQ(flags, change.flags);
    EXPECT_EQ(shownTexts(), change.messages);
    EXPECT_EQ(changed, change.flags ? 1 : 0);
    EXPECT_EQ(hasDefinition(u"customers", u"city"), change.cityKept);
    EXPECT_EQ(hasDefinition(u"customers", u"credit_limit"), change.creditLimitKept);
    EXPECT_EQ(aliases(), change.tables);
    EXPECT_EQ(links(), change.links);
}

const char* const BothLinked = "orders.customer_id -> customers.customer_id";

// A rename sets both bits, as city is gone and town is new; a plain drop sets only
// VerifyFieldsRemoved. An added column sets VerifyFieldsChanged but needs no fix-up, so the user
// just reads that the database is up to date. A dropped table is asked about first, and its link
// leaves the report with it.
INSTANTIATE_TEST_SUITE_P(EachChange, VerifyingAChangedDatabase,
    ::testing::Values(
        SchemaChange{"Unchanged", "SELECT 1;", 0, {UpToDate}, true, true, "customers orders", BothLinked},
        SchemaChange{"ColumnRenamed", "ALTER TABLE customers RENAME COLUMN city TO town;",
            DBDataInterface::VerifyFieldsRemoved | DBDataInterface::VerifyFieldsChanged,
            {CustomersChanged, NowUpToDate}, false, true, "customers orders", BothLinked},
        SchemaChange{"ColumnRemoved", "ALTER TABLE customers DROP COLUMN city;", DBDataInterface::VerifyFieldsRemoved,
            {CustomersChanged, NowUpToDate}, false, true, "customers orders", BothLinked},
        SchemaChange{"ColumnRetyped",
            "CREATE TABLE c2 (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30),"
            " credit_limit VARCHAR(20)); INSERT INTO c2 SELECT * FROM customers; DROP TABLE customers;"
            " ALTER TABLE c2 RENAME TO customers;",
            DBDataInterface::VerifyFieldsChanged, {CustomersChanged, NowUpToDate}, true, true, "customers orders",
            BothLinked},
        SchemaChange{"ColumnAdded", "ALTER TABLE customers ADD COLUMN phone VARCHAR(20);",
            DBDataInterface::VerifyFieldsChanged, {UpToDate}, true, true, "customers orders", BothLinked},
        SchemaChange{"TableDropped", "DROP TABLE orders;", DBDataInterface::VerifyTableGoneOrFailed,
            {OrdersGone, UpToDate}, true, true, "customers", ""}),
    [](const ::testing::TestParamInfo<SchemaChange>& info) { return std::string(info.param.name); });

TEST_F(ScriptedSqliteReport, ARetypedColumnKeepsItsDefinitionWithTheNewTypeAndTellsTheHost)
{
    addTable(u"customers");
    RDDatabaseFieldDefinition* limit = useField(u"customers", u"credit_limit");
    const int32_t before = limit->getValueType();
    // SQLite cannot alter the type of an existing column, so the table is built anew under another
    // name, filled, and renamed to customers.
    run(m_database,
        "CREATE TABLE c2 (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30),"
        " credit_limit VARCHAR(20)); INSERT INTO c2 SELECT * FROM customers; DROP TABLE customers;"
        " ALTER TABLE c2 RENAME TO customers;");
    uint32_t flags = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);

    // The definition is updated in place: the pointer is the same and only its value type has
    // moved on to that of the new column.
    ASSERT_EQ(m_fields->findDatabaseField(u"customers", u"credit_limit"), limit);
    EXPECT_NE(limit->getValueType(), before);
    DBDatabaseField now;
    ASSERT_EQ(m_data->findField(u"customers", u"credit_limit", now), 0u);
    EXPECT_EQ(limit->getValueType(), now.getValueType());
    ASSERT_EQ(GetHeadlessFieldMappingHost().told().size(), 1u);
    const DBFieldMappingOutcome& told = GetHeadlessFieldMappingHost().told()[0];
    // The field was matched by name, not by position. A change of type alone counts as a
    // remapping, so credit_limit is listed although its name is the same.
    EXPECT_FALSE(told.byPosition);
    ASSERT_EQ(told.remapped.size(), 1u);
    EXPECT_EQ(told.remapped[0].first, CString(u"credit_limit"));
    EXPECT_TRUE(told.dropped.empty());
}

TEST_F(ScriptedSqliteReport, ARemovedLinkColumnTakesItsLinkWithIt)
{
    addBothTablesLinked();
    // The rebuilt orders has no customer_id, the column from which the link to customers starts.
    run(m_database,
        "CREATE TABLE o2 (order_id INTEGER PRIMARY KEY, freight CURRENCY); DROP TABLE orders;"
        " ALTER TABLE o2 RENAME TO orders;");
    uint32_t flags = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);
    EXPECT_EQ(flags, DBDataInterface::VerifyFieldsRemoved);
    EXPECT_EQ(links(), "");
    ASSERT_EQ(GetHeadlessFieldMappingHost().told().size(), 1u);
    // The host learns the name of the lost column; the link itself disappears without a flag of
    // its own.
    EXPECT_EQ(GetHeadlessFieldMappingHost().told()[0].dropped, std::vector<CString>{u"customer_id"});
}

TEST_F(ScriptedSqliteReport, ATableThatIsGoneStaysWhenTheUserSaysNo)
{
    addBothTablesLinked();
    run(m_database, "DROP TABLE orders;");
    // Stands in for a user who answers No to every question, and records the texts in the order
    // they were shown.
    struct NoSink : IHostMessageSink {
        int showMessageBox(const MessageBoxRequest& request) override
        {
            texts.push_back(request.text);
            return IDNO;
        }
        std::vector<std::u16string> texts;
    } sink;
    IHostMessageSink* previous = SetHostMessageSink(&sink);
    uint32_t flags = 0;
    uint16_t changed = 0;
    const uint32_t status = m_data->verifyDatabase({}, flags, changed);
    // The sink is a local object, so the previous one is put back before the first ASSERT, which
    // could leave the function with the host still pointing at it.
    SetHostMessageSink(previous);
    ASSERT_EQ(status, 0u);
    EXPECT_EQ(aliases(), "customers orders");
    // The refusal keeps the table and its alias, counts as no change, and still ends with the
    // message that the database is up to date.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(sink.texts, (std::vector<std::u16string>{OrdersGone, UpToDate}));
}

TEST_F(ScriptedSqliteReport, WithoutRemovalAGoneTableEndsTheVerificationWithItsAlias)
{
    addBothTablesLinked();
    run(m_database, "DROP TABLE orders;");
    DBDataInterface::VerifyOptions options;
    options.allowRemoval = false;
    options.noQuestions = true;
    uint32_t flags = 0;
    uint16_t changed = 0;
    // With removal forbidden a missing table becomes an error instead of a fix-up. The flag is set
    // all the same, and the report keeps both tables.
    EXPECT_EQ(m_data->verifyDatabase(options, flags, changed), Status::TableNotFound);
    EXPECT_EQ(flags, DBDataInterface::VerifyTableGoneOrFailed);
    EXPECT_EQ(aliases(), "customers orders");
    EXPECT_TRUE(shownTexts().empty());
}

TEST_F(ScriptedSqliteReport, ASilentVerificationOfAnUnchangedReportShowsNothing)
{
    addTable(u"customers");
    DBDataInterface::VerifyOptions options;
    // Silence covers the closing message too, which an unchanged report would otherwise show.
    options.silent = true;
    uint32_t flags = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->verifyDatabase(options, flags, changed), 0u);
    EXPECT_EQ(flags, 0u);
    EXPECT_TRUE(shownTexts().empty());
}

TEST_F(ScriptedSqliteReport, AReportWithoutTablesIsUpToDate)
{
    uint32_t flags = 0;
    uint16_t changed = 0;
    // With no table to compare, the run succeeds and still tells the user the result.
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);
    EXPECT_EQ(shownTexts(), std::vector<std::u16string>{UpToDate});
    EXPECT_EQ(changed, 0);
}

TEST_F(ScriptedSqliteReport, SkippingTheFieldCheckSeesOnlyGoneTables)
{
    addBothTablesLinked();
    useField(u"customers", u"city");
    run(m_database, "ALTER TABLE customers DROP COLUMN city; DROP TABLE orders;");
    DBDataInterface::VerifyOptions options;
    options.skipFieldCheck = true;
    options.noQuestions = true;
    uint32_t flags = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->verifyDatabase(options, flags, changed), 0u);
    // Two things changed, but only the dropped table is seen. The lost city column leaves no bit,
    // and its definition stays in the report. With noQuestions set, orders is removed without
    // asking.
    EXPECT_EQ(flags, DBDataInterface::VerifyTableGoneOrFailed);
    EXPECT_TRUE(hasDefinition(u"customers", u"city"));
    EXPECT_EQ(aliases(), "customers");
}

TEST_F(ScriptedSqliteReport, FixingSeveralTablesCompilesTheFormulasOnce)
{
    reporttest::FormulaServicesDouble services;
    RDFormulaFieldDefinition* formula = nullptr;
    ASSERT_EQ(m_fields->createFormulaField(u"Place", formula, 0), 0u);
    formula->setFormulaText(u"{customers.city}", 0);
    formula->addUse();
    // The formula never compiles, so every end of a structure change tries
    // it again.
    FormulaCompilation failing;
    failing.result.status = 1;
    services.compilesTo(u"{customers.city}", failing);
    RDReportDefinition* definition = m_document->getReportDefinition();
    // Counts the compilations of one empty structure change, to compare with the verification
    // below.
    services.compileCalls = 0;
    definition->beginChangingStructure();
    (void)definition->endChangingStructure(1);
    ClearCurrentError();
    const int once = services.compileCalls;
    // A baseline of zero would let the last comparison pass without showing anything.
    ASSERT_GT(once, 0);

    addBothTablesLinked();
    useField(u"customers", u"city");
    useField(u"orders", u"freight");
    run(m_database, "ALTER TABLE customers DROP COLUMN city; ALTER TABLE orders DROP COLUMN freight;");
    // Reset after the tables and fields are in place, so only compilations made by the
    // verification are counted.
    services.compileCalls = 0;
    uint32_t flags = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);
    EXPECT_FALSE(hasDefinition(u"customers", u"city"));
    EXPECT_FALSE(hasDefinition(u"orders", u"freight"));
    // Fields were removed from two tables, yet the formulas were tried as often as for a single
    // change. Ending a change after each table would at least double the number.
    EXPECT_EQ(services.compileCalls, once);
    // Every begun change has been ended again, so the report is not left in the middle of one.
    EXPECT_FALSE(definition->isChangingStructure());
}

} // namespace
