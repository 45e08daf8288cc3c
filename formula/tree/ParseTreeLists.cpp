/*
 * Reads lists both as right-nested list cells and as a lone node standing for a list of one item.
 * The functions step along second children until they meet a null or a node that is no cell, so
 * nothing here recurses or takes ownership. The item pointers handed out belong to the tree.
 */
#include "formula/tree/ParseTreeLists.h"

namespace {

bool isListCell(const FLParseTreeNode* node)
{
    return node && node->getKind() == NK_List;
}

constexpr size_t MaxSplitItems = 9;

} // namespace

std::vector<FLParseTreeNode*> ListItems(FLParseTreeNode* list)
{
    std::vector<FLParseTreeNode*> items;
    while (list) {
        const bool cell = isListCell(list);
        items.push_back(cell ? list->getFirst() : list);
        list = cell ? list->getSecond() : nullptr;
    }
    return items;
}

uint32_t CountListItems(const FLParseTreeNode* list)
{
    if (!list)
        return 0;
    uint32_t count = 1;
    // For a, b, c there are two cells, the second holding b and c, so the count is 1 + 2 = 3. A
    // last cell with no second child still adds one: that list counts 2 where ListItems returns a
    // single item.
    for (const FLParseTreeNode* cell = list; isListCell(cell); cell = cell->getSecond())
        ++count;
    return count;
}

bool GetListItem(FLParseTreeNode* list, uint32_t index, FLParseTreeNode*& item)
{
    FLParseTreeNode* node = list;
    for (uint32_t passed = 0; passed < index; ++passed) {
        if (!isListCell(node))
            return false;
        node = node->getSecond();
    }
    // Null here means the index points just past a last cell that has no second child.
    if (!node)
        return false;
    item = isListCell(node) ? node->getFirst() : node;
    return true;
}

FLParseTreeNode* ListItemAt(FLParseTreeNode* list, uint32_t index)
{
    FLParseTreeNode* item = nullptr;
    return GetListItem(list, index, item) ? item : nullptr;
}

bool SplitList(FLParseTreeNode* list, std::span<FLParseTreeNode*> items)
{
    if (items.empty() || items.size() > MaxSplitItems)
        return false;
    for (FLParseTreeNode*& item : items)
        item = nullptr;
    // Checked before any slot is filled, so a refused list leaves the slots null.
    if (CountListItems(list) > items.size())
        return false;
    FLParseTreeNode* node = list;
    for (size_t i = 0; node && i < items.size(); ++i) {
        if (isListCell(node)) {
            items[i] = node->getFirst();
            node = node->getSecond();
        } else {
            items[i] = node;
            node = nullptr;
        }
    }
    return true;
}

void SetListEndOffsets(FLParseTreeNode* list)
{
    FLParseTreeNode* last = list;
    while (isListCell(last))
        last = last->getSecond();
    // A last cell without a second child ends the walk at null, and the offsets then stay as they
    // are.
    if (!last)
        return;
    for (FLParseTreeNode* cell = list; isListCell(cell); cell = cell->getSecond())
        cell->setEnd(last->getEnd());
}
