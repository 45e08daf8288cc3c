// Order Links' model and the diagram's reordering: the selected link moves
// with its text and stays selected, not past either end; the diagram takes
// only a reordering of its own links, and its selection follows the link.
#include "engines/linkingcontrol/VLEDiagram.h"
#include "engines/linkingcontrol/VLEOrderLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VLEOrderLinksTest, TheSelectedLinkMovesWithItsTextAndStopsAtTheEnds)
{
    VLEOrderLinks order({u"a", u"b", u"c"});
    EXPECT_FALSE(order.moveUp()) << "nothing selected";
    order.select(2);
    EXPECT_FALSE(order.canMoveDown());
    EXPECT_TRUE(order.moveUp());
    EXPECT_TRUE(order.moveUp());
    EXPECT_FALSE(order.moveUp());
    EXPECT_EQ(order.selected(), 0);
    EXPECT_EQ(order.texts(), (std::vector<std::u16string>{u"c", u"a", u"b"}));
    EXPECT_EQ(order.order(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_TRUE(order.moveDown());
    EXPECT_EQ(order.order(), (std::vector<int32_t>{0, 2, 1}));
    order.select(3);
    EXPECT_EQ(order.selected(), -1) << "a place out of range selects nothing";
}

TEST(VLEOrderLinksTest, TheDiagramTakesOnlyAReorderingOfItsLinks)
{
    VLEDiagram diagram;
    for (const char16_t* alias : {u"a", u"b", u"c"})
        diagram.addTable(VLETable{alias, {{u"id", 4}}, {0, 0}});
    ASSERT_TRUE(diagram.addLink(VLELink{1, 0, 0, 0, 4, 1}));
    ASSERT_TRUE(diagram.addLink(VLELink{2, 0, 1, 0, 4, 1}));
    diagram.selectLink(1);
    for (const std::vector<int32_t>& refused : {std::vector<int32_t>{0}, {1, 1}, {0, 2}, {0, 1, 2}})
        EXPECT_FALSE(diagram.reorderLinks(refused));
    EXPECT_EQ(diagram.linkText(0), u"b.id --> a.id") << "a refused order moves nothing";
    ASSERT_TRUE(diagram.reorderLinks({1, 0}));
    EXPECT_EQ(diagram.linkText(0), u"c.id --> b.id");
    EXPECT_EQ(diagram.linkText(1), u"b.id --> a.id");
    EXPECT_EQ(diagram.selectedLink(), 0) << "the selection follows its link";
}

} // namespace
