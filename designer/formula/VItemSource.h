#pragma once
// What fills an item tree: the top level when the tree's window is made,
// and an item's children when the item is first expanded. A source inserts
// an item that has children with the children mark and no child items, so
// that the tree asks for them only when they are wanted.
#include "foundation/object/CSObject.h"
#include "platform/controls/TreeView.h"

#include <cstdint>

class CSTreeCtrl;

class VItemSource : public CSObject {
    DECLARE_DYNAMIC(VItemSource)
public:
    // 0, or the status the tree shows to the user.
    [[nodiscard]] virtual uint32_t insertRootItems(CSTreeCtrl& tree) = 0;
    [[nodiscard]] virtual uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) = 0;
};
