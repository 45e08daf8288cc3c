// The linking control's diagram: linking by name, the links it refuses,
// the layout text it reads and refuses, where its boxes go and what a
// point hits.
#include "engines/linkingcontrol/VLEDiagram.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t Number = 4;
constexpr int32_t Text = 11;
constexpr int32_t Date = 9;

VLETable table(std::u16string alias, std::vector<VLEField> fields)
{
    VLETable made;
    made.alias = std::move(alias);
    made.fields = std::move(fields);
    return made;
}

// customers, orders, notes and shots, as the host hands them over.
VLEDiagram fourTables()
{
    VLEDiagram diagram;
    diagram.addTable(table(u"customers", {{u"customer_id", Number}, {u"name", Text},
        {u"remarks", VLEDiagram::TransientMemoType}, {u"since", Date}}));
    diagram.addTable(table(u"orders", {{u"order_id", Number}, {u"Customer_ID", Number},
        {u"remarks", VLEDiagram::TransientMemoType}, {u"since", Text}}));
    diagram.addTable(table(u"notes", {{u"order_id", Number}, {u"photo", VLEDiagram::PersistentMemoType}}));
    diagram.addTable(table(u"shots", {{u"photo", VLEDiagram::PersistentMemoType}}));
    return diagram;
}

std::vector<std::u16string> linkTexts(const VLEDiagram& diagram)
{
    std::vector<std::u16string> texts;
    for (const VLELink& link : diagram.links()) {
        const VLETable& from = diagram.tables()[static_cast<size_t>(link.fromTable)];
        const VLETable& to = diagram.tables()[static_cast<size_t>(link.toTable)];
        texts.push_back(from.alias + u"." + from.fields[static_cast<size_t>(link.fromField)].name + u" = "
            + to.alias + u"." + to.fields[static_cast<size_t>(link.toField)].name);
    }
    return texts;
}

TEST(VLEDiagramTest, LinkByNameJoinsFieldsOfTheSameNameAndTypeButNeverMemoOrBlob)
{
    VLEDiagram diagram = fourTables();
    // The letter case of a name does not count; "since" differs in type,
    // "remarks" is a memo and "photo" a blob.
    EXPECT_EQ(diagram.linkByName(4, 1), 2);
    EXPECT_EQ(linkTexts(diagram),
        (std::vector<std::u16string>{u"orders.Customer_ID = customers.customer_id", u"notes.order_id = orders.order_id"}));
    EXPECT_EQ(diagram.links()[0].comparison, 4);
    EXPECT_EQ(diagram.links()[0].joinType, 1);
    // Linked already: nothing more.
    EXPECT_EQ(diagram.linkByName(4, 1), 0);
    EXPECT_EQ(diagram.links().size(), 2u);
}

TEST(VLEDiagramTest, LinkByKeyJoinsEachForeignKeyToTheTablesOfItsConnectionItPointsAt)
{
    VLEDiagram diagram;
    // Two aliases of one buyers table on connection 0, the same table name
    // on connection 1, and sales pointing at buyers by a field of another
    // name; a key naming a missing field or a memo links nothing.
    VLETable buyers = table(u"buyers", {{u"id", Number}, {u"note", VLEDiagram::TransientMemoType}});
    buyers.source = u"buyers";
    VLETable again = buyers;
    again.alias = u"buyers_again";
    VLETable elsewhere = buyers;
    elsewhere.alias = u"remote_buyers";
    elsewhere.group = 1;
    VLETable sales = table(u"sales", {{u"buyer", Number}, {u"memo", VLEDiagram::TransientMemoType}});
    sales.source = u"sales";
    sales.foreignKeys = {{u"buyer", u"BUYERS", u"id"}, {u"gone", u"buyers", u"id"}, {u"memo", u"buyers", u"note"}};
    diagram.addTable(buyers);
    diagram.addTable(sales);
    diagram.addTable(again);
    diagram.addTable(elsewhere);
    int32_t pairs = -1;
    EXPECT_EQ(diagram.linkByKey(2, 3, pairs), 2);
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(linkTexts(diagram),
        (std::vector<std::u16string>{u"sales.buyer = buyers.id", u"sales.buyer = buyers_again.id"}));
    EXPECT_EQ(diagram.links()[1].comparison, 2);
    EXPECT_EQ(diagram.links()[1].joinType, 3);
    // Linked already: the pairs are still there, nothing is made.
    EXPECT_EQ(diagram.linkByKey(2, 3, pairs), 0);
    EXPECT_EQ(pairs, 2);
    // Without foreign keys there are no pairs, and linking by name is what finds links.
    VLEDiagram plain = fourTables();
    EXPECT_EQ(plain.linkByKey(0, 0, pairs), 0);
    EXPECT_EQ(pairs, 0);
}

TEST(VLEDiagramTest, AddLinkRefusesWhatCannotBeJoined)
{
    struct Case {
        const char* what;
        VLELink link;
        bool taken;
    };
    const Case cases[] = {
        {"two number fields", {1, 1, 0, 0, 4, 1}, true},
        {"the same table at both ends", {0, 0, 0, 3, 4, 1}, false},
        {"a field past the table's", {1, 9, 0, 0, 4, 1}, false},
        {"a table past the diagram's", {7, 0, 0, 0, 4, 1}, false},
        {"a memo field", {1, 2, 0, 2, 4, 1}, false},
        {"a blob field", {3, 0, 2, 1, 4, 1}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        VLEDiagram diagram = fourTables();
        EXPECT_EQ(diagram.addLink(each.link), each.taken);
        EXPECT_EQ(diagram.links().size(), each.taken ? 1u : 0u);
    }
    VLEDiagram diagram = fourTables();
    ASSERT_TRUE(diagram.addLink({1, 1, 0, 0, 4, 1}));
    // The same two fields the other way round are linked already.
    EXPECT_FALSE(diagram.addLink({0, 0, 1, 1, 4, 1}));
}

TEST(VLEDiagramTest, DeletingTakesOutOnlyTheSelectedLink)
{
    VLEDiagram diagram = fourTables();
    ASSERT_EQ(diagram.linkByName(4, 1), 2);
    EXPECT_FALSE(diagram.deleteSelectedLink());
    diagram.selectLink(5);
    EXPECT_EQ(diagram.selectedLink(), -1);
    diagram.selectLink(0);
    EXPECT_TRUE(diagram.deleteSelectedLink());
    EXPECT_EQ(linkTexts(diagram), (std::vector<std::u16string>{u"notes.order_id = orders.order_id"}));
    EXPECT_EQ(diagram.selectedLink(), -1);
}

TEST(VLEDiagramTest, ALayoutTextPlacesTheBoxesItNamesAndABadOneMovesNothing)
{
    VLEDiagram diagram = fourTables();
    diagram.autoArrange(1000);
    const std::u16string arranged = diagram.layoutText();
    ASSERT_TRUE(diagram.setLayout(u"orders\t300\t40\nCUSTOMERS\t5\t6\n"));
    EXPECT_EQ(diagram.tables()[1].place.x, 300);
    EXPECT_EQ(diagram.tables()[1].place.y, 40);
    EXPECT_EQ(diagram.tables()[0].place.x, 5);
    const std::u16string placed = diagram.layoutText();
    const char16_t* bad[] = {u"", u"orders\t300\n", u"orders\tx\t4\n", u"orders\t1\t2\t3\n", u"nowhere\t1\t1\n",
        u"orders\t-1\t4\n", u"orders\t32001\t4\n", u"orders\t1\t2\nnotes 3 4\n"};
    for (size_t index = 0; index < std::size(bad); ++index) {
        SCOPED_TRACE(index);
        const char16_t* text = bad[index];
        EXPECT_FALSE(diagram.setLayout(text));
        EXPECT_EQ(diagram.layoutText(), placed);
    }
    // What one diagram writes, another of the same tables reads back.
    VLEDiagram other = fourTables();
    ASSERT_TRUE(other.setLayout(placed));
    EXPECT_EQ(other.layoutText(), placed);
    EXPECT_NE(placed, arranged);
}

TEST(VLEDiagramTest, AutoArrangeFillsRowsAsWideAsItIsGiven)
{
    struct Case {
        int width;
        int perRow;
    };
    const int step = VLEDiagram::BoxWidth + VLEDiagram::Gap;
    for (const Case& each : {Case{0, 1}, Case{VLEDiagram::Margin + 2 * step - VLEDiagram::Gap, 2},
             Case{VLEDiagram::Margin + 2 * step - VLEDiagram::Gap - 1, 1}, Case{2000, 4}}) {
        SCOPED_TRACE(each.width);
        VLEDiagram diagram = fourTables();
        diagram.autoArrange(each.width);
        for (size_t index = 0; index < diagram.tables().size(); ++index) {
            const auto column = static_cast<int>(index) % each.perRow;
            EXPECT_EQ(diagram.tables()[index].place.x, VLEDiagram::Margin + column * step);
        }
        // A second row starts below the tallest box of the first.
        if (each.perRow < 4) {
            const RECT first = diagram.boxRect(0);
            EXPECT_GE(diagram.tables()[static_cast<size_t>(each.perRow)].place.y, first.bottom + VLEDiagram::Gap);
        }
    }
}

TEST(VLEDiagramTest, APointHitsAFieldRowATitleOrALine)
{
    VLEDiagram diagram = fourTables();
    diagram.autoArrange(2000);
    ASSERT_TRUE(diagram.addLink({1, 1, 0, 0, 4, 1}));
    const RECT row = diagram.fieldRect(1, 3);
    const VLEFieldPlace field = diagram.fieldAt(POINT{row.left + 3, row.top + 2});
    EXPECT_EQ(field.table, 1);
    EXPECT_EQ(field.field, 3);
    const RECT box = diagram.boxRect(2);
    EXPECT_EQ(diagram.titleAt(POINT{box.left + 5, box.top + 5}), 2);
    EXPECT_EQ(diagram.fieldAt(POINT{box.left + 5, box.top + 5}).table, -1);
    EXPECT_EQ(diagram.titleAt(POINT{box.left + 5, box.top + VLEDiagram::TitleHeight + 2}), -1);
    // Below the last field and between the boxes nothing is hit.
    EXPECT_EQ(diagram.fieldAt(POINT{box.left + 5, box.bottom + 3}).table, -1);
    POINT from;
    POINT to;
    diagram.linkEnds(diagram.links()[0], from, to);
    // orders is right of customers: its row's left edge meets customers' right one.
    EXPECT_EQ(from.x, diagram.boxRect(1).left);
    EXPECT_EQ(to.x, diagram.boxRect(0).right);
    const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    EXPECT_EQ(diagram.linkAt(middle), 0);
    EXPECT_EQ(diagram.linkAt(POINT{middle.x, middle.y + VLEDiagram::LinkSlop + 6}), -1);
}

TEST(VLEDiagramTest, AMovedBoxStaysWithinTheLayoutsBounds)
{
    VLEDiagram diagram = fourTables();
    diagram.autoArrange(2000);
    diagram.moveTable(0, -500, 30);
    EXPECT_EQ(diagram.tables()[0].place.x, 0);
    EXPECT_EQ(diagram.tables()[0].place.y, VLEDiagram::Margin + 30);
    diagram.moveTable(0, 0, 100000);
    EXPECT_EQ(diagram.tables()[0].place.y, VLEDiagram::MaxCoordinate);
    EXPECT_TRUE(diagram.setLayout(diagram.layoutText()));
}

} // namespace
