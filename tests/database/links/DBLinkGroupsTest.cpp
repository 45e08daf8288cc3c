/*
 * Checks the counting of groups of linked tables and the helpers that read a link's ends. Tables
 * and links are made on one in-memory connection per test and handed over as plain lists;
 * countLinkGroups then gives the number of connected components, with an unlinked table as a group
 * of its own. A large set of graphs is compared with counts from networkx, and small named cases
 * cover the edges. The remaining tests fix how aliases, direction, null arguments and unreadable
 * links are treated.
 */
#include "database/links/DBLinkGroups.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Rows of the included table fill these fields by position, so their order here must match the
// rows.
struct LinkGraphCase {
    int tables;
    // Bit n set means that position n holds a null table. With three tables, a mask of 5 leaves
    // positions 0 and 2 null and makes just the one at position 1, "GB".
    uint32_t emptyMask;
    std::vector<std::pair<int, int>> links;
    uint32_t groups;
};

// Made once by make-link-group-table with networkx's
// number_connected_components.
const std::vector<LinkGraphCase> networkxGraphs = {
#include "tests/database/links/LinkGroupsPythonTable.inc"
};

class DBLinkGroupsTest : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_connection = makeConnection();
    }
    // A table of its own connection, under `alias`.
    ComPtr<IQETable> table(const std::u16string& alias)
    {
        return ComPtr<IQETable>(m_connection->addTableNamed(alias));
    }
    // Both tables must be non-null and come from table(), since they are cast to MemoryTable and
    // used at once. Operator and link type are left unset, as these tests ask about the ends
    // alone.
    ComPtr<IQELink> link(IQETable* from, IQETable* to)
    {
        ComPtr<IQELink> made;
        EXPECT_EQ(engine().newLink(made.out()), S_OK);
        made->setFromField(static_cast<IQEField*>(static_cast<MemoryTable*>(from)->addField(u"Id", 4, 4)));
        made->setToField(static_cast<IQEField*>(static_cast<MemoryTable*>(to)->addField(u"Id", 4, 4)));
        return made;
    }

    MemoryConnection* m_connection = nullptr;
};

TEST_F(DBLinkGroupsTest, CountsTheComponentsNetworkxCounts)
{
    // Without this check an empty or shortened table would let the loop pass while comparing
    // little or nothing.
    ASSERT_EQ(networkxGraphs.size(), 200u);
    for (size_t at = 0; at < networkxGraphs.size(); ++at) {
        const LinkGraphCase& graph = networkxGraphs[at];
        std::vector<ComPtr<IQETable>> tables;
        for (int index = 0; index < graph.tables; ++index)
            tables.push_back((graph.emptyMask >> index) & 1 ? ComPtr<IQETable>()
                                                            : table(u"G" + std::u16string(1, u'A' + index)));
        std::vector<ComPtr<IQELink>> links;
        // The pairs are positions in `tables`. A row must not link a position that its mask
        // empties, because link() would then work on a null table.
        for (const auto& [from, to] : graph.links)
            links.push_back(link(tables[from].get(), tables[to].get()));
        // A starting value that no case expects shows up a call that returns Ok without setting
        // the count.
        uint32_t groups = 12345;
        ASSERT_EQ(countLinkGroups(tables, links, groups), Status::Ok) << "graph " << at;
        EXPECT_EQ(groups, graph.groups) << "graph " << at;
    }
}

struct GroupCase {
    const char* name;
    std::vector<std::u16string> aliases;
    // Links by positions in `aliases`.
    std::vector<std::pair<int, int>> links;
    uint32_t groups;
};

TEST_F(DBLinkGroupsTest, EdgeCasesGiveTheirCounts)
{
    // In the chain case the first two links form {T1, T2} and {T3, T4}, and the last one, T2 to
    // T3, must merge two groups that already exist, leaving 1. In the repeated-pair case the
    // second link joins nothing new, so T3 still stands apart and the count is 2. A link from a
    // table to itself lowers nothing either.
    const std::vector<GroupCase> cases = {
        {"one link of three tables", {u"T1", u"T2", u"T3"}, {{0, 1}}, 2},
        {"direction does not matter", {u"T1", u"T2", u"T3"}, {{0, 1}, {2, 1}}, 1},
        {"a table linked to itself only", {u"T1", u"T2"}, {{1, 1}}, 2},
        {"two links of one pair count once", {u"T1", u"T2", u"T3"}, {{0, 1}, {1, 0}}, 2},
        {"no tables", {}, {}, 0},
        {"one table without links", {u"T1"}, {}, 1},
        {"a chain through a middle table", {u"T1", u"T2", u"T3", u"T4"}, {{0, 1}, {2, 3}, {1, 2}}, 1},
    };
    for (const GroupCase& item : cases) {
        std::vector<ComPtr<IQETable>> tables;
        for (const std::u16string& alias : item.aliases)
            tables.push_back(table(alias));
        std::vector<ComPtr<IQELink>> links;
        for (const auto& [from, to] : item.links)
            links.push_back(link(tables[from].get(), tables[to].get()));
        uint32_t groups = 12345;
        ASSERT_EQ(countLinkGroups(tables, links, groups), Status::Ok) << item.name;
        EXPECT_EQ(groups, item.groups) << item.name;
    }
}

// T1 and T2 form one group and t1 stays alone, which gives 2. Ignoring case would tie t1 to the
// link as well and give 1.
TEST_F(DBLinkGroupsTest, AliasesAreComparedWithTheirCase)
{
    ComPtr<IQETable> upper = table(u"T1");
    ComPtr<IQETable> lower = table(u"t1");
    ComPtr<IQETable> other = table(u"T2");
    const std::vector<ComPtr<IQELink>> links = {link(upper.get(), other.get())};
    EXPECT_TRUE(tablesAreLinked(upper.get(), other.get(), 0, links));
    EXPECT_FALSE(tablesAreLinked(lower.get(), other.get(), 0, links));
    uint32_t groups = 0;
    ASSERT_EQ(countLinkGroups({upper, lower, other}, links, groups), Status::Ok);
    EXPECT_EQ(groups, 2u);
}

// A third argument of 1 accepts the link just from T1 to T2; with 0 the reverse question is
// answered true as well.
TEST_F(DBLinkGroupsTest, DirectedOnlyTakesTheLinksOwnDirection)
{
    ComPtr<IQETable> first = table(u"T1");
    ComPtr<IQETable> second = table(u"T2");
    const std::vector<ComPtr<IQELink>> links = {link(first.get(), second.get())};
    EXPECT_TRUE(tablesAreLinked(first.get(), second.get(), 1, links));
    EXPECT_FALSE(tablesAreLinked(second.get(), first.get(), 1, links));
    EXPECT_TRUE(tablesAreLinked(second.get(), first.get(), 0, links));
    // A table not given matches any end; neither given is no answer.
    EXPECT_TRUE(tablesAreLinked(nullptr, second.get(), 1, links));
    EXPECT_FALSE(tablesAreLinked(nullptr, first.get(), 1, links));
    EXPECT_FALSE(tablesAreLinked(nullptr, nullptr, 0, links));
}

TEST_F(DBLinkGroupsTest, ALinkWhoseEndsCannotBeReadNeitherJoinsNorFails)
{
    ComPtr<IQETable> first = table(u"T1");
    ComPtr<IQETable> second = table(u"T2");
    ComPtr<IQELink> silent = link(first.get(), second.get());
    static_cast<MemoryLink*>(silent.get())->setUnanswering(true);
    ComPtr<IQETable> end;
    EXPECT_NE(getLinkFromTable(silent.get(), end), Status::Ok);
    EXPECT_FALSE(end);
    // Reading the end directly has failed above. Clearing here makes the last check of this test
    // speak for tablesAreLinked and countLinkGroups alone, which must skip such a link without
    // leaving an error behind.
    ClearCurrentError();
    // The list also holds a null link, which has to be passed over like the silent one.
    EXPECT_FALSE(tablesAreLinked(first.get(), second.get(), 0, {silent, ComPtr<IQELink>()}));
    uint32_t groups = 0;
    ASSERT_EQ(countLinkGroups({first, second}, {silent}, groups), Status::Ok);
    EXPECT_EQ(groups, 2u);
    EXPECT_EQ(GetCurrentError().getCode(), 0u);
}

// The ends are found through the link's fields, from and to kept apart. A null table has the empty
// alias, whereas a null link is refused with NotSupported.
TEST_F(DBLinkGroupsTest, TheEndsOfALinkAreItsFieldsTables)
{
    ComPtr<IQETable> first = table(u"Orders");
    ComPtr<IQETable> second = table(u"Customers");
    ComPtr<IQELink> made = link(first.get(), second.get());
    ComPtr<IQETable> from;
    ComPtr<IQETable> to;
    ASSERT_EQ(getLinkFromTable(made.get(), from), Status::Ok);
    ASSERT_EQ(getLinkToTable(made.get(), to), Status::Ok);
    EXPECT_EQ(getTableAlias(from.get()), u"Orders");
    EXPECT_EQ(getTableAlias(to.get()), u"Customers");
    EXPECT_EQ(getTableAlias(nullptr), u"");
    EXPECT_EQ(getLinkFromTable(nullptr, from), Status::NotSupported);
    EXPECT_EQ(getLinkToTable(nullptr, to), Status::NotSupported);
    ClearCurrentError();
}

} // namespace
