// Tables a host adds from a description: one table of a location under the
// given alias, every table of the connection when the location may be
// left out, a command completed before it joins, and a data object's table
// with the object's columns.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/datasets/DBRecordSet.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"

#include <memory>
#include <vector>

namespace {

// Gives each test an empty report and an engine connection with three tables. Tables reach the
// report only through the call under test, so aliases() shows exactly what that call added.
class TablesFromProperties : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // createDataInterface hands back a raw pointer, and the unique_ptr takes over deleting it.
        m_report.reset(made);
        m_engineConnection = makeConnection();
        // The wrapper is given the report's pointer, so it is made after the report and, in
        // TearDown, released before it.
        m_connection = std::make_unique<DBDatabaseConnection>(m_report.get(), m_engineConnection);
        for (const char16_t* name : {u"Customers", u"Orders", u"Products"})
            m_engineConnection->addTableNamed(name)->addField(u"Id", 4, 4);
    }
    void TearDown() override
    {
        m_connection.reset();
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    // Lists the aliases in report order, so comparing against a vector checks order as well as
    // content.
    std::vector<CString> aliases() const
    {
        std::vector<CString> found;
        for (int32_t index = 0; index < m_report->getNumberOfTables(); ++index)
            found.push_back(m_report->getTableAlias(index));
        return found;
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryConnection* m_engineConnection = nullptr;
    std::unique_ptr<DBDatabaseConnection> m_connection;
};

TEST_F(TablesFromProperties, ALocationGivesItsTableUnderTheAlias)
{
    DBTableProperties properties;
    properties.kind = 1;
    properties.location = u"Orders";
    properties.alias = u"Recent";
    ASSERT_EQ(m_report->addTableFromProperties(*m_connection, properties), 0u);
    EXPECT_EQ(aliases(), std::vector<CString>{u"Recent"});
    // The alias replaces only the name shown in the report; the table is still Orders in the
    // database.
    EXPECT_EQ(m_report->getTables().getTable(0)->getName(), u"Orders");
    EXPECT_EQ(m_engineConnection->lastConnectMode(), QEConnectPartial) << "opened first, a partial logon enough";

    // Only the location changes. The failed lookup must leave the report as it was, with the one
    // table added above.
    properties.location = u"Missing";
    EXPECT_EQ(m_report->addTableFromProperties(*m_connection, properties), Status::TableNotFound);
    EXPECT_EQ(m_report->getNumberOfTables(), 1);
}

TEST_F(TablesFromProperties, NoLocationWhereItMayBeLeftOutGivesEveryTable)
{
    DBTableProperties properties;
    properties.kind = 1;
    // This flag turns an empty location from an error into a request for all tables. No alias is
    // given, so each table appears under its own name.
    properties.locationOptional = 1;
    ASSERT_EQ(m_report->addTableFromProperties(*m_connection, properties), 0u);
    EXPECT_EQ(aliases(), (std::vector<CString>{u"Customers", u"Orders", u"Products"}));
}

TEST_F(TablesFromProperties, IncompletePropertiesAreNotSupported)
{
    DBTableProperties properties;
    // The location is empty and locationOptional was not set, so there is nothing to look up.
    properties.kind = 1;
    EXPECT_EQ(m_report->addTableFromProperties(*m_connection, properties), Status::NotSupported) << "no location";
    properties.kind = 7;
    EXPECT_EQ(m_report->addTableFromProperties(*m_connection, properties), Status::NotSupported)
        << "neither command nor data object";
    // A valid location is given here, so the refusal can come only from the kind.
    properties.kind = 8;
    properties.location = u"Orders";
    EXPECT_EQ(m_report->addTableFromProperties(*m_connection, properties), Status::NotSupported) << "no such kind";
    EXPECT_EQ(m_report->getNumberOfTables(), 0);
    // The properties are checked before the connection is used: three refused calls lead to zero
    // connects.
    EXPECT_EQ(m_engineConnection->connectCalls(), 0) << "nothing is opened for them";
}

TEST_F(TablesFromProperties, ACommandIsCompletedAndJoinsOnce)
{
    DBTableProperties properties;
    properties.kind = 7;
    properties.alias = u"Recent";
    properties.commandText = u"select * from Orders";
    ASSERT_EQ(m_report->addTableFromProperties(*m_connection, properties), 0u);
    // A list with a single entry shows that completing the command and adding it did not each add
    // a table.
    ASSERT_EQ(aliases(), std::vector<CString>{u"Recent"});
    EXPECT_EQ(m_report->getTables().getTable(0)->getTableKind(), 7);

    ComPtr<IQETable> table;
    // Empty() clears the text; it does not test it. With neither command text nor data object
    // left, the direct call refuses just as addTableFromProperties does.
    properties.commandText.Empty();
    EXPECT_EQ(m_report->addCommandTable(*m_connection, properties, table), Status::NotSupported);
    // A null table is answered with a status, so callers get an error back and not a crash.
    EXPECT_EQ(m_report->finishCommandTable(nullptr, {}, 0, CString()), Status::NotSupported);
}

TEST_F(TablesFromProperties, ADataObjectGivesATableOfItsColumns)
{
    // adopt takes over the reference that create() returns without adding another, so the record
    // set is freed when the last holder lets go.
    auto records = ComPtr<DBRecordSet>::adopt(DBRecordSet::create());
    ASSERT_EQ(records->addColumn(u"Code", 11, 8), 0u);
    ASSERT_EQ(records->addColumn(u"Amount", 6), 0u);
    DBTableProperties properties;
    properties.kind = 7;
    properties.alias = u"Feed";
    // The cast picks the IUnknown base explicitly, and the ComPtr keeps a reference of its own
    // beside `records`.
    properties.dataObject = ComPtr<IUnknown>(static_cast<IUnknown*>(records.get()));
    ASSERT_EQ(m_report->addTableFromProperties(*m_connection, properties), 0u);
    ASSERT_EQ(aliases(), std::vector<CString>{u"Feed"});
    // Refers to the entry inside the report's list, so it is good only as long as that table stays
    // in the report.
    const DBDatabaseTable& added = *m_report->getTables().getTable(0);
    ASSERT_EQ(added.getFieldCount(), 2);
    DBDatabaseField amount;
    // Field indexes start at zero and follow the order of addColumn, so 1 is Amount. Its type 6
    // comes back unchanged below.
    ASSERT_EQ(added.getFieldAt(1, amount), 0u);
    EXPECT_EQ(amount.getName(), u"Amount");
    EXPECT_EQ(amount.getValueType(), 6);

    ComPtr<IQETable> table;
    // The kind and alias are still set; only the missing object makes the direct call refuse.
    properties.dataObject.reset();
    EXPECT_EQ(m_report->addDataObjectTable(*m_connection, properties, table), Status::NotSupported);
}

TEST_F(TablesFromProperties, AnADOCommandHasNoCounterpartHere)
{
    EXPECT_EQ(m_report->addADOCommandTable(nullptr, nullptr, u"Provider=SQLOLEDB", u"Orders"), Status::NotSupported);
}

} // namespace
