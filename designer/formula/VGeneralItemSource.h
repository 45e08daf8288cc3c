#pragma once
// An item source of one group of the formula workshop's tree: besides
// filling the tree it names the field an item stands for and rebuilds its
// group when the report's formulas changed.
#include "designer/formula/VItemSource.h"

class RDFieldDefinitionInterface;

class VGeneralItemSource : public VItemSource {
    DECLARE_DYNAMIC(VGeneralItemSource)
public:
    // The field the item stands for; none for a root or a category.
    virtual RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) = 0;
    // Rebuilds the group's items from the report.
    virtual void refresh(CSTreeCtrl& tree) = 0;
};
