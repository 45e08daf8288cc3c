/*
 * Checks the order in which orderLinks places links, and what it does with links it cannot read. A
 * table of cases describes links by alias, join type and comparison; the fixture turns them into
 * engine links, and the result is translated back into labels for comparison. Three flags choose
 * the rule: inner joins first, a sort by join type, or a sort by level, where the two sorts
 * exclude each other. Separate tests cover failing reads, null links and the reading of a link's
 * aliases.
 */
#include "database/links/DBLinkOrdering.h"

#include "database/links/DBLinkGroups.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <map>
#include <string>
#include <vector>

namespace {

// One link of a case: a label to find it by, its tables' aliases, its join
// type and comparison.
struct OrderedLinkShape {
    // Identifies the link in the result. Aliases would not do, because a case may hold two links
    // of the same pair, such as "a" and "c" from T1 to T2.
    const char* label;
    const char16_t* from;
    const char16_t* to;
    // With these defaults a case spells out the join type or comparison just where it differs from
    // an equal inner join.
    LONG type = QELinkInner;
    LONG comparison = QELinkEqual;
};

struct OrderingCase {
    const char* name;
    std::vector<OrderedLinkShape> links;
    // The three flags are passed to orderLinks in this order.
    uint16_t innerFirst;
    uint16_t byJoinType;
    uint16_t byLevel;
    uint32_t status;
    // Labels in the expected order; empty where the call is refused, since nothing may be ordered
    // then.
    std::vector<std::string> order;
};

class DBLinkOrderingTest : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_connection = makeConnection();
    }
    // Gives one table per alias for the whole test, so that "T1-T2" and "T2-T3" really meet at the
    // same T2. The reference points into the map: operator[] puts in a null for a new alias, and
    // the assignment fills that entry in place.
    MemoryTable* tableOf(const char16_t* alias)
    {
        MemoryTable*& known = m_tables[alias];
        if (!known)
            known = m_connection->addTableNamed(alias);
        return known;
    }
    ComPtr<IQELink> link(const OrderedLinkShape& shape)
    {
        ComPtr<IQELink> made;
        EXPECT_EQ(engine().newLink(made.out()), S_OK);
        made->setFromField(static_cast<IQEField*>(tableOf(shape.from)->addField(u"Id", 4, 4)));
        made->setToField(static_cast<IQEField*>(tableOf(shape.to)->addField(u"Id", 4, 4)));
        made->setLinkType(shape.type);
        made->setOperator(shape.comparison);
        return made;
    }

    MemoryConnection* m_connection = nullptr;
    // The key is the text itself. A key of const char16_t* would compare addresses, and equal
    // aliases could end up as different tables.
    std::map<std::u16string, MemoryTable*> m_tables;
};

TEST_F(DBLinkOrderingTest, EachCaseGivesItsOrder)
{
    // The four-link example shows both rules. Placed one by one, T1-T4 goes behind T1's run and
    // T4-T5 behind the link arriving at T4, which pushes T2-T3 to the end. By level, the links
    // leaving T1 come first, then T2-T3 and T4-T5. The two-tree case starts with T3-T4 because an
    // unrelated link is placed at the front before the level walk. In the join type sort, "a"
    // stays ahead of "b" although b leads into a's from-table: inner joins keep the caller's order
    // there.
    const std::vector<OrderingCase> cases = {
        {"a link before the link that leaves its to-table",
            {{"T2-T3", u"T2", u"T3"}, {"T1-T2", u"T1", u"T2"}}, 0, 0, 0, Status::Ok, {"T1-T2", "T2-T3"}},
        {"an unrelated link starts a run at the front",
            {{"T1-T2", u"T1", u"T2"}, {"T3-T4", u"T3", u"T4"}}, 0, 0, 0, Status::Ok, {"T3-T4", "T1-T2"}},
        {"links of one pair stay together",
            {{"a", u"T1", u"T2"}, {"b", u"T2", u"T3"}, {"c", u"T1", u"T2"}}, 0, 0, 0, Status::Ok, {"a", "c", "b"}},
        {"an inner join goes after the run of its from-table",
            {{"T1-T2", u"T1", u"T2", QELinkLeftOuter}, {"T1-T3", u"T1", u"T3", QELinkLeftOuter},
                {"T1-T5", u"T1", u"T5"}},
            0, 0, 0, Status::Ok, {"T1-T2", "T1-T3", "T1-T5"}},
        {"with inner joins first it goes before the run's first outer join",
            {{"T1-T2", u"T1", u"T2", QELinkLeftOuter}, {"T1-T3", u"T1", u"T3", QELinkLeftOuter},
                {"T1-T5", u"T1", u"T5"}},
            1, 0, 0, Status::Ok, {"T1-T5", "T1-T2", "T1-T3"}},
        {"both sorts are refused",
            {{"T1-T2", u"T1", u"T2"}}, 0, 1, 1, Status::NotSupported, {}},
        {"both sorts with inner joins first are refused too",
            {{"T1-T2", u"T1", u"T2"}}, 1, 1, 1, Status::NotSupported, {}},
        {"by join type with inner joins first: inner joins in the caller's order",
            {{"a", u"T2", u"T3"}, {"b", u"T1", u"T2"}, {"c", u"T1", u"T4", QELinkLeftOuter}}, 1, 1, 0, Status::Ok,
            {"a", "b", "c"}},
        {"by join type: other links in placed order, then inner joins in the caller's",
            {{"a", u"T2", u"T3"}, {"b", u"T1", u"T2"}, {"c", u"T1", u"T4", QELinkLeftOuter},
                {"d", u"T4", u"T5", QELinkRightOuter}},
            0, 1, 0, Status::Ok, {"c", "d", "a", "b"}},
        {"the four-link example",
            {{"T1-T2", u"T1", u"T2"}, {"T2-T3", u"T2", u"T3"}, {"T1-T4", u"T1", u"T4"}, {"T4-T5", u"T4", u"T5"}},
            0, 0, 0, Status::Ok, {"T1-T2", "T1-T4", "T4-T5", "T2-T3"}},
        {"the four-link example by level",
            {{"T1-T2", u"T1", u"T2"}, {"T2-T3", u"T2", u"T3"}, {"T1-T4", u"T1", u"T4"}, {"T4-T5", u"T4", u"T5"}},
            0, 0, 1, Status::Ok, {"T1-T2", "T1-T4", "T2-T3", "T4-T5"}},
        {"by level with inner joins first: equal inner joins, other inner joins, the rest",
            {{"outer", u"T1", u"T2", QELinkLeftOuter}, {"inner <>", u"T1", u"T3", QELinkInner, QELinkNotEqual},
                {"inner =", u"T1", u"T4"}},
            1, 0, 1, Status::Ok, {"inner =", "inner <>", "outer"}},
        {"by level, two trees walk one after the other",
            {{"T1-T2", u"T1", u"T2"}, {"T3-T4", u"T3", u"T4"}, {"T2-T5", u"T2", u"T5"}}, 0, 0, 1, Status::Ok,
            {"T3-T4", "T1-T2", "T2-T5"}},
        {"no links", {}, 0, 0, 0, Status::Ok, {}},
        {"no links by level", {}, 1, 0, 1, Status::Ok, {}},
    };
    for (const OrderingCase& item : cases) {
        std::vector<ComPtr<IQELink>> links;
        // Results are recognised by the engine link's address. `links` holds a reference to each
        // one, so no address can be used twice within a case.
        std::map<IQELink*, std::string> labels;
        for (const OrderedLinkShape& shape : item.links) {
            links.push_back(link(shape));
            labels[links.back().get()] = shape.label;
        }
        std::vector<ComPtr<IQELink>> ordered;
        ASSERT_EQ(orderLinks(links, ordered, item.innerFirst, item.byJoinType, item.byLevel), item.status)
            << item.name;
        // The refused cases may leave an error set, which must not carry over into the next case.
        ClearCurrentError();
        std::vector<std::string> order;
        // A link that was not passed in would get an empty label from operator[] and so fail the
        // comparison.
        for (const ComPtr<IQELink>& placed : ordered)
            order.push_back(labels[placed.get()]);
        EXPECT_EQ(order, item.order) << item.name;
    }
}

TEST_F(DBLinkOrderingTest, AFailingReadEndsTheOrderingWithNothingOrdered)
{
    ComPtr<IQELink> first = link({"T1-T2", u"T1", u"T2"});
    ComPtr<IQELink> second = link({"T2-T3", u"T2", u"T3"});
    static_cast<MemoryLink*>(second.get())->setUnanswering(true);
    // The output starts with a link in it, so the test sees that a failure empties the list and
    // does not merely leave it alone.
    std::vector<ComPtr<IQELink>> ordered = {first};
    EXPECT_NE(orderLinks({first, second}, ordered, 0, 0, 0), Status::Ok);
    EXPECT_TRUE(ordered.empty());
    ClearCurrentError();
    // The first link alone is placed without a rule; only the join type sort
    // reads its join type, and leaves out a link that does not answer.
    static_cast<MemoryLink*>(first.get())->setUnanswering(true);
    // The call succeeds with an empty result: a link whose join type cannot be read is dropped,
    // and no error stays set. A caller can therefore get fewer links back than it gave.
    ASSERT_EQ(orderLinks({first}, ordered, 0, 1, 0), Status::Ok);
    EXPECT_TRUE(ordered.empty());
    EXPECT_EQ(GetCurrentError().getCode(), 0u);
    EXPECT_NE(orderLinks({first}, ordered, 0, 0, 1), Status::Ok) << "the level sort reads its ends";
    ClearCurrentError();
    // A null link is refused as a whole, even next to a link that could be placed.
    EXPECT_EQ(orderLinks({first, ComPtr<IQELink>()}, ordered, 0, 0, 0), Status::NotSupported);
    ClearCurrentError();
}

TEST_F(DBLinkOrderingTest, TheAliasesOfALinksTables)
{
    ComPtr<IQELink> made = link({"x", u"Orders", u"Customers"});
    CString from;
    CString to;
    ASSERT_EQ(getLinkTableAliases(made.get(), from, to), Status::Ok);
    EXPECT_EQ(from, u"Orders");
    EXPECT_EQ(to, u"Customers");
    EXPECT_EQ(getLinkTableAliases(nullptr, from, to), Status::NotSupported);
    ClearCurrentError();
}

} // namespace
