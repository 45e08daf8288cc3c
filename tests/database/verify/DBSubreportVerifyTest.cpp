// Verification and set location through a subreport of a SQLite report:
// the subreport's tables are verified and moved with the main report's,
// and a subreport link whose main-report field went with a changed column
// is removed.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "database/connections/DBDatabaseConnection.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/document/RDDatabaseVerification.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"

namespace {

// Builds a main report and a subreport over the same SQLite database and checks how far
// verification, setLocation and replaceTable on the main report reach into the subreport. SetUp
// assembles the child document by hand, with its own definition, field manager and data interface,
// and places it in a section of the main report as a subreport object. The tests act mostly
// through the main report's m_data or definition and read the effect from m_subData, m_subFields
// and m_subreport. The subreport holds customers from the start, while the main report's tables
// are added by each test that needs them.
class SubreportVerification : public ScriptedSqliteReport {
protected:
    void SetUp() override
    {
        ScriptedSqliteReport::SetUp();
        RDReportDefinition* main = m_document->getReportDefinition();
        RDSection* detail = main->getSection(4, 0, 0, true);
        ASSERT_NE(detail, nullptr);
        m_child = new RDReportDocument(m_document.get(), 0);
        auto* definition = new RDReportDefinition(m_child);
        m_child->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
        ASSERT_EQ(definition->createDataInterface(), 0u);
        m_child->setSubreportName(u"Customers");
        // The object refers to its document by number, so the child document has to exist before
        // it.
        m_subreport = new RDSubreportObject(detail, m_child->getNumber(), nullptr, 0);
        detail->addObject(m_subreport);
        m_subData = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
        ASSERT_TRUE(m_subData);
        m_subFields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        DBDataInterface::ReportTableOptions options;
        options.copyTable = false;
        options.askAboutDuplicate = false;
        int32_t at = -1;
        // The table is taken from the main report's connection. That shared connection is what
        // lets a move away from m_connection concern both reports.
        ASSERT_EQ(m_subData->addReportTable(engineTable(m_connection.get(), u"customers").get(), options, nullptr, at),
            0u);
    }
    // customers must hold the named column at this point, because its value type is read from
    // there to create the definition. The definition is then counted as used.
    RDDatabaseFieldDefinition* useSubreportField(const char16_t* name)
    {
        DBDatabaseField field;
        EXPECT_EQ(m_subData->findField(u"customers", name, field), 0u);
        RDFieldDefinition* made = nullptr;
        EXPECT_EQ(m_subFields->findOrCreateDatabaseField(u"customers", name, field.getValueType(), made), 0u);
        made->addUse();
        return dynamic_cast<RDDatabaseFieldDefinition*>(made);
    }
    // Links orders.customer_id of the main report to a parameter of the
    // subreport.
    void linkCustomerId()
    {
        // Needs orders in the main report already. The link joins two field managers: the
        // parameter belongs to the subreport, the field to the main report.
        RDDatabaseFieldDefinition* customerId = useField(u"orders", u"customer_id");
        auto* parameter = new RDPromptingVarFieldDefinition(m_subFields, u"Pm-orders.customer_id", 1, 7);
        ASSERT_TRUE(m_subFields->addField(parameter));
        auto* links = new RDSubreportPromptingVarLinkObject;
        ASSERT_NE(links->addLink(parameter, customerId, nullptr, -1), nullptr);
        m_subreport->setLinks(links);
    }
    // Takes the data interface as an argument so that the same check serves the main report and
    // the subreport.
    bool onConnection(DBDataInterface* data, int32_t index, IQEConnection* connection) const
    {
        DBDatabaseConnection held;
        EXPECT_EQ(data->getTables().getTable(index)->getConnection(held), 0u);
        return held.isSame(DBDatabaseConnection(data, connection));
    }

    RDReportDocument* m_child = nullptr;
    RDSubreportObject* m_subreport = nullptr;
    DBDataInterface* m_subData = nullptr;
    RDFieldManager* m_subFields = nullptr;
};

TEST_F(SubreportVerification, TheDocumentVerifiesTheSubreportsTablesToo)
{
    addTable(u"orders");
    useField(u"orders", u"freight");
    useSubreportField(u"city");
    useSubreportField(u"company");
    // Only the subreport has customers, so the change found below can come from nowhere but the
    // subreport, although verification starts at the main definition.
    run(m_database, "ALTER TABLE customers DROP COLUMN city;");

    const RDDatabaseVerifyResult result = VerifyReportDatabase(*m_document->getReportDefinition(), {});

    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.failure, 0u);
    EXPECT_EQ(m_subFields->findDatabaseField(u"customers", u"city"), nullptr);
    // Just the dropped column loses its definition; company in the same table keeps its own.
    EXPECT_NE(m_subFields->findDatabaseField(u"customers", u"company"), nullptr);
    EXPECT_TRUE(hasDefinition(u"orders", u"freight"));
}

TEST_F(SubreportVerification, ALinkWhoseMainFieldWentIsRemovedTheOthersStay)
{
    addTable(u"orders");
    linkCustomerId();
    ASSERT_EQ(m_subreport->getLinkCount(), 1);

    uint32_t flags = 0;
    uint16_t changed = 0;
    // A first run against the unchanged database shows that verification by itself leaves a
    // complete link alone.
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);
    EXPECT_EQ(m_subreport->getLinkCount(), 1);

    // A renamed column counts as gone, even though buyer_id holds the same data. The definition of
    // customer_id is removed, and the link that depended on it goes too.
    run(m_database, "ALTER TABLE orders RENAME COLUMN customer_id TO buyer_id;");
    ASSERT_EQ(m_data->verifyDatabase({}, flags, changed), 0u);
    EXPECT_FALSE(hasDefinition(u"orders", u"customer_id"));
    EXPECT_EQ(m_subreport->getLinkCount(), 0);
}

TEST_F(SubreportVerification, PruningReportsASubreportWithoutALinkListAndKeepsCompleteLinks)
{
    // No links have been set on the subreport yet, which pruning reports as NotSupported. After
    // linkCustomerId the same call succeeds and keeps the link, as both of its ends exist.
    EXPECT_EQ(m_document->getReportDefinition()->pruneSubreportLinks(), Status::NotSupported);
    ClearCurrentError();
    addTable(u"orders");
    linkCustomerId();
    EXPECT_EQ(m_document->getReportDefinition()->pruneSubreportLinks(), Status::Ok);
    EXPECT_EQ(m_subreport->getLinkCount(), 1);
}

TEST_F(SubreportVerification, SetLocationMovesTheSubreportsTablesOnlyWhenFieldsAreRefreshed)
{
    addTable(u"orders");
    ComPtr<IQEConnection> elsewhere = connect(makeDatabase("second.sqlite", ScriptedSchema));
    uint16_t allDone = 0;
    uint16_t changed = 0;

    // The third argument asks for fields to be refreshed. While it is false the subreport is left
    // out, and allDone is 1 although its table still lies on the source connection.
    ASSERT_EQ(m_data->setLocation(m_connection.get(), elsewhere.get(), false, allDone, changed), 0u);
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(onConnection(m_data, 0, elsewhere.get()));
    EXPECT_TRUE(onConnection(m_subData, 0, m_connection.get()));

    ComPtr<IQEConnection> third = connect(makeDatabase("third.sqlite", ScriptedSchema));
    // Refreshing is on this time, but the source is the second database and the subreport's table
    // is still on the first, so it does not match.
    ASSERT_EQ(m_data->setLocation(elsewhere.get(), third.get(), true, allDone, changed), 0u);
    EXPECT_TRUE(onConnection(m_data, 0, third.get()));
    // The subreport's table was not on the moved connection.
    EXPECT_TRUE(onConnection(m_subData, 0, m_connection.get()));

    // Called directly with the first database as source, this moves the subreport's table and sets
    // both results from the subreport alone.
    ASSERT_EQ(m_data->setLocationForSubreports(m_connection.get(), third.get(), true, allDone, changed), 0u);
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(onConnection(m_subData, 0, third.get()));
}

TEST_F(SubreportVerification, ASubreportTableWithoutCounterpartClearsAllDone)
{
    addTable(u"orders");
    // Has orders but no customers: the main report can move completely, the subreport cannot.
    ComPtr<IQEConnection> elsewhere =
        connect(makeDatabase("second.sqlite", "CREATE TABLE orders (order_id INTEGER PRIMARY KEY, freight CURRENCY);"));
    uint16_t allDone = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->setLocation(m_connection.get(), elsewhere.get(), true, allDone, changed), 0u);
    // The only main table did move, which gives changed its 1. The subreport's customers stays
    // behind and clears allDone for the whole call.
    EXPECT_EQ(allDone, 0);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(onConnection(m_data, 0, elsewhere.get()));
    EXPECT_TRUE(onConnection(m_subData, 0, m_connection.get()));
}

TEST_F(SubreportVerification, AReplacedTableTakesTheSubreportsSameTableAlongWhenFieldsAreRefreshed)
{
    addTable(u"customers");
    addTable(u"orders");
    ComPtr<IQEConnection> elsewhere = connect(makeDatabase("second.sqlite", ScriptedSchema));
    DBDatabaseTable found;
    ASSERT_EQ(DBDatabaseConnection(m_data, elsewhere.get()).getTable(u"customers", found), 0u);
    DBDataInterface::ReplaceOptions options;
    options.copyNewTable = true;
    // refreshFields is still at its default here, and the subreport's customers keeps its
    // connection although the main report's customers has moved.
    ASSERT_EQ(m_data->replaceTable(m_data->findTableByAlias(u"customers")->get(), found.get(), options), 0u);
    EXPECT_TRUE(onConnection(m_data, 0, elsewhere.get()));
    EXPECT_TRUE(onConnection(m_subData, 0, m_connection.get()));

    ComPtr<IQEConnection> third = connect(makeDatabase("third.sqlite", ScriptedSchema));
    ASSERT_EQ(DBDatabaseConnection(m_data, third.get()).getTable(u"orders", found), 0u);
    options.refreshFields = true;
    ASSERT_EQ(m_data->replaceTable(m_data->findTableByAlias(u"orders")->get(), found.get(), options), 0u);
    // The subreport has no orders: its customers stays.
    EXPECT_TRUE(onConnection(m_subData, 0, m_connection.get()));

    // The main report's customers back on the first database, then moved
    // with the subreport's following it.
    ASSERT_EQ(DBDatabaseConnection(m_data, m_connection.get()).getTable(u"customers", found), 0u);
    options.refreshFields = false;
    ASSERT_EQ(m_data->replaceTable(m_data->findTableByAlias(u"customers")->get(), found.get(), options), 0u);
    ASSERT_EQ(DBDatabaseConnection(m_data, third.get()).getTable(u"customers", found), 0u);
    options.refreshFields = true;
    ASSERT_EQ(m_data->replaceTable(m_data->findTableByAlias(u"customers")->get(), found.get(), options), 0u);
    // With refreshFields set, and both reports holding the same table before the call, the
    // subreport's table follows to the third database under its old alias.
    EXPECT_TRUE(onConnection(m_subData, 0, third.get()));
    EXPECT_EQ(m_subData->getTableAlias(0), CString(u"customers"));
}

} // namespace
