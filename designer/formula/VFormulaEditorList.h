#pragma once
// The items of a function or operator tree in tree order; the list owns
// them.
#include "fields/lists/VFormulaExampleListItem.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class VFormulaEditorList : public CSObjectArray {
    DECLARE_DYNAMIC(VFormulaEditorList)
public:
    VFormulaEditorList() = default;
    ~VFormulaEditorList() override { deleteAll(); }

    VFormulaExampleListItem* getItem(int32_t index) const
    {
        return static_cast<VFormulaExampleListItem*>(getAt(index));
    }
};
