#pragma once
// What the database explorer's tree items need of the host's tree control:
// its display mode, its image list, and inserting, finding, expanding and
// re-imaging items. The tree owns the item objects it is given as data.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DBTVItem;
class DbItem;

// A tree item; 0 is none.
using DbTreeItemHandle = uintptr_t;

class DbTreeControl {
public:
    // What the tree shows of a node: 0 its name, 1 its description, 2 both.
    static constexpr uint16_t ShowName = 0;
    static constexpr uint16_t ShowDescription = 1;
    static constexpr uint16_t ShowNameAndDescription = 2;

    virtual ~DbTreeControl() = default;

    virtual uint16_t getDisplayMode() const = 0;
    // The item the top items hang under.
    virtual DbTreeItemHandle getRootItem() const = 0;
    // The image list's index for an image identifier.
    virtual int32_t getImageIndex(int32_t imageId) const = 0;
    // Inserts an item after the last child of `parent`; the tree owns
    // `data` from then on. 0, with `data` still the caller's, when it
    // cannot.
    virtual DbTreeItemHandle insertItem(DbTreeItemHandle parent, const CString& text, int32_t image,
        bool hasChildren, DBTVItem* data) = 0;
    virtual void expandItem(DbTreeItemHandle item) = 0;
    // The first child of `item` and the sibling after `item`; 0 for none.
    virtual DbTreeItemHandle getChildItem(DbTreeItemHandle item) const = 0;
    virtual DbTreeItemHandle getNextSiblingItem(DbTreeItemHandle item) const = 0;
    // The object an item was inserted with.
    virtual DBTVItem* getItemData(DbTreeItemHandle item) const = 0;
    virtual void setItemImage(DbTreeItemHandle item, int32_t image) = 0;
    // Deletes the placeholder children of `node` and their tree items.
    virtual void removePlaceholderChildren(DbItem& node) = 0;
};
