#pragma once
// The highlighting conditions of a field object in priority order: the
// first condition that holds decides each attribute. The field object owns
// the items; the font and colour format and the border turn them into
// highlighting formulas.
#include "fields/objects/HighlightingItem.h"
#include "fields/objects/HighlightingValue.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class HighlightingItemList : public CSObjectArray {
    DECLARE_DYNAMIC(HighlightingItemList)
public:
    HighlightingItemList() = default;
    HighlightingItem* item(int32_t index) const;
};
