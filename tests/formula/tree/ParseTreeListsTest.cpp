// Lists of items, and the constant tests and conversions of nodes.
#include "formula/tree/ParseTreeLists.h"

#include "formula/tree/ParseTreeConstants.h"
#include "tests/formula/tree/ParseTreeBuilding.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace treetest;

// Item i holds the amount i and spans i * 10 to i * 10 + 2, so three items sit at 10-12, 20-22 and
// 30-32 and read back as 100, 200 and 300, since numberNode stores hundredths. A count of 1 gives
// the bare number without a list cell.
FLNodePtr numbersList(int count)
{
    std::vector<FLNodePtr> items;
    for (int i = 1; i <= count; ++i) {
        FLNodePtr item = numberNode(i);
        // The span has to be set before listOf runs, because inner copies the offsets of its
        // children into each cell as it builds it.
        item->setSpan(static_cast<uint32_t>(i * 10), static_cast<uint32_t>(i * 10 + 2));
        items.push_back(std::move(item));
    }
    return listOf(std::move(items));
}

TEST(ParseTreeListsTest, ItemsAreCountedAlongTheSecondChildren)
{
    // No list counts as no items, and a node that is not a list cell counts as a list of one.
    EXPECT_EQ(CountListItems(nullptr), 0u);
    EXPECT_EQ(CountListItems(numberNode(7).get()), 1u);
    EXPECT_EQ(CountListItems(numbersList(2).get()), 2u);
    EXPECT_EQ(CountListItems(numbersList(4).get()), 4u);
}

TEST(ParseTreeListsTest, TheNthItemIsFoundOrRefused)
{
    FLNodePtr list = numbersList(4);
    // Indexes start at 0 while the amounts start at 1, so index 3 finds the amount 4, stored as
    // 400.
    for (uint32_t i = 0; i < 4; ++i) {
        FLParseTreeNode* item = nullptr;
        ASSERT_TRUE(GetListItem(list.get(), i, item)) << i;
        EXPECT_EQ(item->getNumber(), (i + 1) * 100.0);
        EXPECT_EQ(ListItemAt(list.get(), i), item);
    }
    FLParseTreeNode* item = nullptr;
    // Index 4 is the first past the end: GetListItem answers false where ListItemAt answers null.
    EXPECT_FALSE(GetListItem(list.get(), 4, item));
    EXPECT_EQ(ListItemAt(list.get(), 9), nullptr);
    EXPECT_EQ(ListItemAt(nullptr, 0), nullptr);
    FLNodePtr single = numberNode(5);
    EXPECT_EQ(ListItemAt(single.get(), 0), single.get());
}

TEST(ParseTreeListsTest, SplittingFillsTheSlotsOrFailsWhenTheyAreTooFew)
{
    FLNodePtr list = numbersList(4);
    // Four items do not fit three slots, while six slots take them in order and leave the last two
    // null.
    std::array<FLParseTreeNode*, 3> three{};
    EXPECT_FALSE(SplitList(list.get(), three));
    std::array<FLParseTreeNode*, 6> six{};
    ASSERT_TRUE(SplitList(list.get(), six));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(six[i]->getNumber(), (i + 1) * 100.0);
    EXPECT_EQ(six[4], nullptr);
    EXPECT_EQ(six[5], nullptr);
    // The limit is on the slots and not on the items: four items would fit here.
    std::array<FLParseTreeNode*, 10> ten{};
    EXPECT_FALSE(SplitList(list.get(), ten)) << "at most nine slots";
    std::array<FLParseTreeNode*, 1> one{};
    EXPECT_TRUE(SplitList(nullptr, one));
    EXPECT_EQ(one[0], nullptr);
}

TEST(ParseTreeListsTest, EveryListCellEndsWhereTheLastItemEnds)
{
    FLNodePtr list = numbersList(3);
    // Three items make two cells. The walk ends at the last item, which is the second child of the
    // last cell and no list itself; its end, 3 * 10 + 2, is the end of both cells.
    for (FLParseTreeNode* cell = list.get(); cell->getKind() == NK_List; cell = cell->getSecond())
        EXPECT_EQ(cell->getEnd(), 32u);
    EXPECT_EQ(list->getStart(), 10u);
}

TEST(ParseTreeConstantsTest, ConstantListsArraysAndLeaves)
{
    FLNodePtr constants = numbersList(3);
    EXPECT_TRUE(IsConstantList(constants.get()));
    // One operator among the items is enough to refuse the list, even though the negation stands
    // over a constant.
    FLNodePtr mixed = listOf(nodes(numberNode(1), inner(NK_Negate, numberNode(2))));
    EXPECT_FALSE(IsConstantList(mixed.get()));
    FLNodePtr array = inner(NK_Array, numbersList(2));
    EXPECT_TRUE(IsConstantOrConstantArray(array.get()));
    // An array of constants passes only the wider test: the array node has a child, so it is
    // neither a constant nor a leaf.
    EXPECT_FALSE(IsConstantNode(array.get()));
    EXPECT_FALSE(IsLeafNode(array.get()));
    FLNodePtr notConstant = inner(NK_Array, std::move(mixed));
    EXPECT_FALSE(IsConstantOrConstantArray(notConstant.get()));
    FLNodePtr name;
    ASSERT_EQ(FLParseTreeNode::makeEmpty(0, 1, name), 0u);
    name->setKind(NK_Identifier);
    EXPECT_TRUE(IsLeafNode(name.get()));
    EXPECT_FALSE(IsConstantNode(name.get()));
    EXPECT_FALSE(IsConstantList(nullptr));
}

TEST(ParseTreeConstantsTest, OnlyWholeNumbersBecomeWholeNumberConstants)
{
    FLNodePtr half = numberNode(2.5);
    // 2.5 is held as 250 hundredths, which is no whole number, and the refused node keeps its
    // kind.
    EXPECT_FALSE(ConvertToIntegerConstant(*half));
    EXPECT_EQ(half->getKind(), NK_NumberConst);
    FLNodePtr three = numberNode(3);
    ASSERT_TRUE(ConvertToIntegerConstant(*three));
    EXPECT_EQ(three->getKind(), NK_IntegerConst);
    EXPECT_EQ(three->getWord(), 3u);
    EXPECT_EQ(three->getValueType(), FLType::Number);
    FLNodePtr negative = numberNode(-12);
    ASSERT_TRUE(ConvertToIntegerConstant(*negative));
    // The word is unsigned, so a negative number has to be read back through a signed cast.
    EXPECT_EQ(static_cast<int32_t>(negative->getWord()), -12);
    // 3e9 is whole but larger than INT32_MAX, 2147483647.
    FLNodePtr huge = numberNode(3e9);
    EXPECT_FALSE(ConvertToIntegerConstant(*huge));
    int32_t number = 0;
    // The argument is in hundredths: -214748364800 is -2147483648, the lowest value that fits,
    // while the same amount above zero is one past the highest.
    EXPECT_TRUE(WholeNumberFromNumber(-214748364800.0, number));
    EXPECT_EQ(number, INT32_MIN);
    EXPECT_FALSE(WholeNumberFromNumber(214748364800.0, number));
}

TEST(ParseTreeConstantsTest, AToBetweenWholeNumbersBecomesAWholeNumberRange)
{
    FLNodePtr range = inner(NK_RangeTo, numberNode(1), numberNode(5));
    ASSERT_TRUE(ConvertToIntegerRange(*range));
    EXPECT_EQ(range->getKind(), NK_IntegerRangeConst);
    EXPECT_EQ(range->getValueType(), FLType::NumberRange);
    // The bounds move into the node's two words, and the child nodes are dropped.
    EXPECT_EQ(range->getWord(0), 1u);
    EXPECT_EQ(range->getWord(1), 5u);
    EXPECT_EQ(range->getBoundByte(), 0x03);
    EXPECT_EQ(range->getFirst(), nullptr);
    EXPECT_EQ(range->getSecond(), nullptr);

    // One fractional bound refuses the whole range, and the children stay in place.
    FLNodePtr fraction = inner(NK_RangeTo, numberNode(1), numberNode(5.5));
    EXPECT_FALSE(ConvertToIntegerRange(*fraction));
    EXPECT_NE(fraction->getSecond(), nullptr);
    // Both bounds are whole here; the kind with its low end excluded is what is refused.
    FLNodePtr excluded = inner(NK_RangeTo_ExclLow, numberNode(1), numberNode(5));
    EXPECT_FALSE(ConvertToIntegerRange(*excluded));
}

} // namespace
