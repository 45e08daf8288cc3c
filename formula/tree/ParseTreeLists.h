#pragma once
// Argument and element lists: right-nested list cells (kind 35), each
// holding an item as its first child and the rest of the list as its
// second; the last cell's second child is the last item itself.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>
#include <span>
#include <vector>

// 0 for no list; else 1 plus the list cells along the second children (a
// single node that is no list cell counts 1).
uint32_t CountListItems(const FLParseTreeNode* list);
// The items in order; a parameter list's last cell may have no item after
// it. None for no list.
std::vector<FLParseTreeNode*> ListItems(FLParseTreeNode* list);
// The 0-based item `index`: false when a node that is no list cell is met
// before `index` cells were passed.
bool GetListItem(FLParseTreeNode* list, uint32_t index, FLParseTreeNode*& item);
// The same item, or null.
FLParseTreeNode* ListItemAt(FLParseTreeNode* list, uint32_t index);
// Fills 1 to 9 slots with the items in order and the missing ones with
// null; false when the list has more items than slots (or the slots are
// not 1 to 9).
bool SplitList(FLParseTreeNode* list, std::span<FLParseTreeNode*> items);
// After a list is built: sets the end offset of every list cell to the
// end offset of the list's last item.
void SetListEndOffsets(FLParseTreeNode* list);
