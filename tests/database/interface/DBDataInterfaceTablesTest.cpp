/*
 * Checks how a report's data interface keeps its tables and links consistent while they are added,
 * renamed, removed, replaced or moved to another connection. Tables are made on a connection of
 * the memory engine and then handed to the report, so a test can compare the engine's own object
 * with what the report returns. Aliases are matched without regard to case, and removing a table
 * also takes its children and its links. Each test gets a fresh report, but the sorting option is
 * shared by all reports and has to be put back afterwards.
 */
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <memory>
#include <vector>

namespace {

// Holds one report and one engine connection. The report is owned here and released before the
// base fixture is torn down; the connection is a plain pointer from makeConnection().
class ReportTables : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
        m_connection = makeConnection();
    }
    void TearDown() override
    {
        m_report.reset();
        // The option is static and would outlast the test. Resetting it here also covers a test
        // that stops halfway.
        DBDatabaseOptions::setSortTablesByAlias(false);
        MemoryEngineFixture::TearDown();
    }
    // Creates the table in the engine and adds it to the report in one step. The engine's table is
    // returned because links and extra fields are built on it.
    MemoryTable* add(const std::u16string& name)
    {
        MemoryTable* table = m_connection->addTableNamed(name);
        EXPECT_EQ(m_report->addTable(table), Status::Ok) << std::string(name.begin(), name.end());
        return table;
    }
    // A link between the Id fields of two tables.
    uint32_t link(MemoryTable* from, MemoryTable* to, LONG type = 1)
    {
        auto made = ComPtr<MemoryLink>::adopt(MemoryLink::create());
        made->setFromField(static_cast<IQEField*>(from->addField(u"Id", 4, 4)));
        made->setToField(static_cast<IQEField*>(to->addField(u"Id", 4, 4)));
        made->setLinkType(type);
        // `made` drops its reference on return, so the link lives on only through the reference
        // the report keeps.
        return m_report->addLink(made.get());
    }
    std::vector<CString> aliases(const DBDatabaseTableList& tables) const
    {
        std::vector<CString> found;
        for (int32_t index = 0; index < tables.getSize(); ++index)
            found.push_back(tables.getTable(index)->getAlias());
        return found;
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryConnection* m_connection = nullptr;
};

TEST_F(ReportTables, UniqueAliasesCountPastThoseInUse)
{
    add(u"Orders");
    // The suffix starts at 1. Once Orders_1 is taken as well, the next free number is 2.
    EXPECT_EQ(m_report->makeUniqueTableAlias(u"Orders"), CString(u"Orders_1"));
    add(u"Orders_1");
    EXPECT_EQ(m_report->makeUniqueTableAlias(u"Orders"), CString(u"Orders_2"));
    // The search for a free alias ignores case, so Orders and Orders_1 block ORDERS and ORDERS_1,
    // but the result keeps the spelling passed in.
    EXPECT_EQ(m_report->makeUniqueTableAlias(u"ORDERS"), CString(u"ORDERS_2"));
}

TEST_F(ReportTables, RenameMovesTheIndexEntryAndRefusesAnAliasInUse)
{
    add(u"Orders");
    add(u"Customers");
    EXPECT_EQ(m_report->renameTable(u"Orders", u"Sales"), Status::Ok);
    // The old alias must be gone from the lookup in any spelling, or a renamed table could still
    // be found under it.
    EXPECT_FALSE(m_report->findTableByAlias(u"orders"));
    ASSERT_TRUE(m_report->findTableByAlias(u"SALES"));
    EXPECT_EQ(m_report->findTableByAlias(u"sales")->getAlias(), CString(u"Sales"));

    // Refused because "customers" matches Customers apart from case. The table keeps the alias
    // Sales, as the next rename relies on.
    EXPECT_EQ(m_report->renameTable(u"Sales", u"customers"), Status::TableAliasInUse);
    EXPECT_EQ(m_report->renameTable(u"Nowhere", u"Else"), Status::TableNotFound);
    // Another case of the same alias changes nothing.
    EXPECT_EQ(m_report->renameTable(u"Sales", u"SALES"), Status::Ok);
    // The call reported Ok, yet the stored spelling is still Sales and not SALES.
    EXPECT_EQ(m_report->getTableAlias(0), CString(u"Sales"));
    // There are two tables, at 0 and 1. An index past the end gives an empty alias.
    EXPECT_TRUE(m_report->getTableAlias(2).IsEmpty());
}

TEST_F(ReportTables, RemovingATableRemovesItsChildrenLastFirstAndItsLinks)
{
    // Children are known by the parent's alias and a slash. Region stands at 0 and its children at
    // 1 and 3 with Other between them, so removal cannot assume that they are neighbours. Other
    // and Elsewhere, at 2 and 4, remain.
    MemoryTable* region = add(u"Region");
    add(u"Region/Zone");
    add(u"Other");
    add(u"Region/Shop");
    MemoryTable* other = m_connection->addTableNamed(u"Elsewhere");
    ASSERT_EQ(m_report->addTable(other), Status::Ok);
    ASSERT_EQ(link(region, other), Status::Ok);
    ASSERT_EQ(m_report->getLinks().getSize(), 1);

    ASSERT_EQ(m_report->removeTableByAlias(u"region"), Status::Ok);
    EXPECT_EQ(aliases(m_report->getTables()), (std::vector<CString>{u"Other", u"Elsewhere"}));
    EXPECT_FALSE(m_report->findTableByAlias(u"Region/Zone"));
    // The link ran from Region to a table that stays, so one removed end is enough to remove it.
    EXPECT_EQ(m_report->getLinks().getSize(), 0);
    EXPECT_EQ(m_report->removeTableByAlias(u"Region"), Status::TableNotFound);
}

TEST_F(ReportTables, TheOnlyTableAnswersForAnUnknownAliasWhenSwitchedOn)
{
    add(u"Orders")->addField(u"Amount", 7, 8);
    DBDatabaseField field;
    // With the switch off, an unknown alias is an error even though the report has just one table
    // to choose from.
    EXPECT_EQ(m_report->findField(u"Sales", u"Amount", field), Status::FieldNotFound);
    m_report->setUseOnlyTableForUnknownFields(1);
    ASSERT_EQ(m_report->findField(u"Sales", u"Amount", field), Status::Ok);
    EXPECT_EQ(field.getName(), CString(u"Amount"));
    ASSERT_EQ(m_report->findFieldByQualifiedName(u"{Orders.Amount}", field), Status::Ok);
    // The switch stands in for an unknown alias, not for a missing one: a name without a table
    // part is still not found.
    EXPECT_EQ(m_report->findFieldByQualifiedName(u"Amount", field), Status::FieldNotFound);

    // With two tables the switch no longer applies.
    add(u"Customers");
    EXPECT_EQ(m_report->findField(u"Sales", u"Amount", field), Status::FieldNotFound);
}

TEST_F(ReportTables, SortedListKeepsReportOrderForEqualAliases)
{
    add(u"b");
    add(u"a");
    add(u"c");
    // Asking for a sorted list has no effect while the option is off. Sorting needs both the
    // argument and the option, as the next two checks show.
    EXPECT_EQ(aliases(m_report->getTables(true)), (std::vector<CString>{u"b", u"a", u"c"}));
    DBDatabaseOptions::setSortTablesByAlias(true);
    EXPECT_EQ(aliases(m_report->getTables(true)), (std::vector<CString>{u"a", u"b", u"c"}));
    EXPECT_EQ(aliases(m_report->getTables(false)), (std::vector<CString>{u"b", u"a", u"c"}));
}

TEST_F(ReportTables, LinksJoinByTablePairsAndExtendedTypesAreSeen)
{
    MemoryTable* orders = add(u"Orders");
    MemoryTable* customers = add(u"Customers");
    MemoryTable* items = add(u"Items");
    ASSERT_EQ(link(orders, customers), Status::Ok);
    ASSERT_EQ(link(orders, items), Status::Ok);
    ASSERT_EQ(link(orders, customers), Status::Ok);
    EXPECT_FALSE(m_report->hasExtendedLinks());

    CSObjectArray joins;
    ASSERT_EQ(m_report->collectJoins(joins), Status::Ok);
    // Three links make two joins, because links between the same pair share one: Orders to
    // Customers has two, Orders to Items has one. Joins come in the order in which their pairs
    // first appear.
    ASSERT_EQ(joins.getSize(), 2);
    EXPECT_EQ(static_cast<DBDatabaseJoin*>(joins.getAt(0))->getLinks().getSize(), 2);
    EXPECT_EQ(static_cast<DBDatabaseJoin*>(joins.getAt(1))->getLinks().getSize(), 1);
    // The array holds the joins as plain pointers, so the test deletes them itself, and does so
    // before the links change.
    joins.deleteAll();

    m_report->removeLinksBetween(*m_report->findTableByAlias(u"Orders"), *m_report->findTableByAlias(u"Customers"));
    // Both links between Orders and Customers go in one call, which leaves one of three.
    EXPECT_EQ(m_report->getLinks().getSize(), 1);
    // Type 128 is what makes the report count as having extended links; the links of type 1 above
    // did not.
    ASSERT_EQ(link(customers, items, 128), Status::Ok);
    EXPECT_TRUE(m_report->hasExtendedLinks());
    ASSERT_EQ(m_report->removeTopLevelLinks(), Status::Ok);
    EXPECT_EQ(m_report->getLinks().getSize(), 0);
}

TEST_F(ReportTables, ReplacingTheLinksBetweenTwoTablesTakesBothDirectionsAndKeepsTheOthersInOrder)
{
    MemoryTable* orders = add(u"Orders");
    MemoryTable* customers = add(u"Customers");
    MemoryTable* items = add(u"Items");
    ASSERT_EQ(link(orders, customers), Status::Ok);
    ASSERT_EQ(link(orders, items), Status::Ok);
    // Runs the opposite way to the first link, so the replacement must compare table pairs without
    // regard to direction.
    ASSERT_EQ(link(customers, orders, 2), Status::Ok);
    // Remembered by address, so the check below proves that this very link survived and was not
    // rebuilt.
    IQELink* kept = m_report->getLinks().getLink(1)->get();

    auto replacement = ComPtr<MemoryLink>::adopt(MemoryLink::create());
    replacement->setFromField(static_cast<IQEField*>(customers->addField(u"Id", 4, 4)));
    replacement->setToField(static_cast<IQEField*>(orders->addField(u"Id", 4, 4)));
    const std::vector<ComPtr<IQELink>> links = {ComPtr<IQELink>(replacement.get())};
    ASSERT_EQ(m_report->replaceLinksBetween(*m_report->findTableByAlias(u"Orders"),
                  *m_report->findTableByAlias(u"Customers"), links),
        Status::Ok);
    // Of three links, the first and third are removed and one is added, leaving two. The untouched
    // link moves from index 1 to 0 and the replacement follows at the end.
    ASSERT_EQ(m_report->getLinks().getSize(), 2);
    EXPECT_EQ(m_report->getLinks().getLink(0)->get(), kept);
    EXPECT_EQ(m_report->getLinks().getLink(1)->get(), static_cast<IQELink*>(replacement.get()));
}

TEST_F(ReportTables, LocateFindsTheTableInAnotherConnectionAndKeepsTheAlias)
{
    add(u"Orders");
    // Makes alias and table name differ, so the search in the other connection can succeed only by
    // the name Orders.
    ASSERT_EQ(m_report->renameTable(u"Orders", u"Sales"), Status::Ok);
    MemoryConnection* target = makeConnection(u"lmdb_odbc.dll", u"archive");
    MemoryTable* moved = target->addTableNamed(u"Orders");
    DBDatabaseConnection targetConnection(m_report.get(), target);

    DBDatabaseTable& table = *m_report->getTables().getTable(0);
    ASSERT_EQ(m_report->locateTable(table, targetConnection, false), Status::Ok);
    // The report's entry stays the same object and now points to the other connection's table, so
    // references to the entry remain usable.
    EXPECT_EQ(table.get(), static_cast<IQETable*>(moved));
    EXPECT_EQ(table.getAlias(), CString(u"Sales"));
    // This table was never added to the report, and the target connection has only Orders, so
    // there is no match.
    DBDatabaseTable lost(m_report.get(), m_connection->addTableNamed(u"Nowhere"));
    EXPECT_NE(m_report->locateTable(lost, targetConnection, false), Status::Ok);
}

TEST_F(ReportTables, TopLevelTablesLeaveOutChildren)
{
    add(u"Region");
    add(u"Region/Zone");
    add(u"Orders");
    // Region and Orders count; Region/Zone is a child of Region, so three tables give two.
    EXPECT_EQ(m_report->countTopLevelTables(), 2);
}

} // namespace
