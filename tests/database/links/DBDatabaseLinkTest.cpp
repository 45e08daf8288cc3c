/*
 * Checks how DBDatabaseLink and DBDatabaseJoin answer for links of the in-memory engine. The
 * fixture makes three tables on one connection, and its link() joins two of them through Id
 * fields; the tests wrap the resulting engine link and ask for its tables, operator and type. A
 * join starts from one link and can take more, and its join type is worked out from the links it
 * holds. Links that do not answer and joins without links cover the fallback results.
 */
#include "database/links/DBDatabaseLink.h"

#include "database/fields/DBDatabaseField.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

namespace {

class DBDatabaseLinkTest : public MemoryEngineFixture {
protected:
    // The base class comes first, since the connection is made with what it provides.
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        MemoryConnection* connection = makeConnection();
        m_orders = connection->addTableNamed(u"Orders");
        m_customers = connection->addTableNamed(u"Customers");
        m_products = connection->addTableNamed(u"Products");
    }
    // Adds a fresh Id field to both tables on each call, so two links of the same tables still run
    // between different calls' fields. `comparison` and `type` go to the engine unchanged: 4 with
    // 1 gives a join of type lmJTEqual, 4 with 2 gives lmJTLeftOuter.
    ComPtr<IQELink> link(MemoryTable* from, MemoryTable* to, LONG comparison, LONG type)
    {
        ComPtr<IQELink> made;
        engine().newLink(made.out());
        made->setFromField(static_cast<IQEField*>(from->addField(u"Id", 4, 4)));
        made->setToField(static_cast<IQEField*>(to->addField(u"Id", 4, 4)));
        made->setOperator(comparison);
        made->setLinkType(type);
        return made;
    }

    MemoryTable* m_orders = nullptr;
    MemoryTable* m_customers = nullptr;
    MemoryTable* m_products = nullptr;
};

TEST_F(DBDatabaseLinkTest, ALinkGivesItsFieldsAndTables)
{
    // The ComPtr from link() ends with this statement, so the wrapper has to hold its own
    // reference for the calls below.
    DBDatabaseLink orderCustomer(nullptr, link(m_orders, m_customers, 4, 2).get());
    DBDatabaseTable from(nullptr);
    DBDatabaseTable to(nullptr);
    ASSERT_EQ(orderCustomer.getFromTable(from), 0u);
    ASSERT_EQ(orderCustomer.getToTable(to), 0u);
    EXPECT_EQ(from.getName(), u"Orders");
    EXPECT_EQ(to.getName(), u"Customers");
    // The table is wrapped anew for the question, so the match has to rest on the engine table and
    // not on the wrapper object.
    EXPECT_TRUE(orderCustomer.involvesTable(DBDatabaseTable(nullptr, m_customers)));
    EXPECT_FALSE(orderCustomer.involvesTable(DBDatabaseTable(nullptr, m_products)));
    EXPECT_FALSE(orderCustomer.isExtendedLinkType());
    EXPECT_EQ(DBDatabaseJoin(orderCustomer).getJoinType(), lmJTLeftOuter);
}

// The link is built with operator 4 and type 1, so 0x1000 and 0 can only be defaults. Getters that
// return a plain value hide the failure this way; getFromField returns a status and shows it.
// involvesTable answers false even for Orders, the link's own from-table.
TEST_F(DBDatabaseLinkTest, AnUnansweringLinkHasItsDefaults)
{
    ComPtr<IQELink> engineLink = link(m_orders, m_customers, 4, 1);
    static_cast<MemoryLink*>(engineLink.get())->setUnanswering(true);
    DBDatabaseLink silent(nullptr, engineLink.get());
    EXPECT_EQ(silent.getOperator(), 0x1000);
    EXPECT_EQ(silent.getLinkType(), 0);
    EXPECT_EQ(silent.getLinkOption(), 1);
    DBDatabaseField field(nullptr);
    EXPECT_NE(silent.getFromField(field), 0u);
    EXPECT_FALSE(silent.involvesTable(DBDatabaseTable(nullptr, m_orders)));
}

TEST_F(DBDatabaseLinkTest, AJoinOfMixedOperatorsIsAdvanced)
{
    DBDatabaseJoin join(DBDatabaseLink(nullptr, link(m_orders, m_customers, 4, 1).get()));
    EXPECT_EQ(join.getJoinType(), lmJTEqual);
    // Adding a link with another operator succeeds; what changes is the join type, from lmJTEqual
    // for 4 alone to lmJTAdvance for 4 and 16.
    ASSERT_EQ(join.addLink(DBDatabaseLink(nullptr, link(m_orders, m_customers, 16, 1).get())), 0u);
    EXPECT_EQ(join.getJoinType(), lmJTAdvance);

    DBDatabaseJoin leftLess(DBDatabaseLink(nullptr, link(m_orders, m_customers, 16, 2).get()));
    EXPECT_EQ(leftLess.getJoinType(), lmJTAdvance) << "outer joins are only expressed with =";
}

TEST_F(DBDatabaseLinkTest, AnEmptyJoinIsEqualAndHasNoTables)
{
    DBDatabaseJoin empty;
    EXPECT_EQ(empty.getJoinType(), lmJTEqual);
    DBDatabaseTable table(nullptr);
    EXPECT_EQ(empty.getFromTable(table), Status::NotSupported);
    EXPECT_EQ(empty.getToTable(table), Status::NotSupported);
    // With no link to compare against, the answer is false and not an error.
    EXPECT_FALSE(empty.joinsSameTables(DBDatabaseLink(nullptr, link(m_orders, m_customers, 4, 1).get())));

    DBDatabaseJoin join(DBDatabaseLink(nullptr, link(m_orders, m_customers, 4, 1).get()));
    ASSERT_EQ(join.getFromTable(table), 0u);
    EXPECT_EQ(table.getName(), u"Orders");
}

// Direction is ignored, so Customers to Orders still belongs to the join. Both tables must match,
// though: sharing Orders alone is not enough.
TEST_F(DBDatabaseLinkTest, AJoinKnowsTheLinksOfItsTables)
{
    DBDatabaseJoin join(DBDatabaseLink(nullptr, link(m_orders, m_customers, 4, 1).get()));
    EXPECT_TRUE(join.joinsSameTables(DBDatabaseLink(nullptr, link(m_customers, m_orders, 4, 1).get())));
    EXPECT_FALSE(join.joinsSameTables(DBDatabaseLink(nullptr, link(m_orders, m_products, 4, 1).get())));
}

TEST_F(DBDatabaseLinkTest, LinksAreEqualByTheirEngineLink)
{
    ComPtr<IQELink> engineLink = link(m_orders, m_customers, 4, 1);
    DBDatabaseLink first(nullptr, engineLink.get());
    DBDatabaseLink copy(first);
    // Same tables, operator and type as `first`, but a separate engine link, so equality by
    // content would wrongly pass here.
    DBDatabaseLink other(nullptr, link(m_orders, m_customers, 4, 1).get());
    EXPECT_TRUE(first.isEqual(&copy));
    EXPECT_FALSE(first.isEqual(&other));
}

} // namespace
