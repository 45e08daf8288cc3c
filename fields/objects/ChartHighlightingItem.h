#pragma once
// A chart's colour condition: it compares the value a riser shows for one
// chart field with one or two constants and yields the riser colour when
// the comparison holds. The border, colour and font style of the base stay
// unused.
#include "fields/objects/HighlightingItemList.h"

#include <cstdint>

class ChartHighlightingItem : public RDHighlightingItem {
    DECLARE_DYNAMIC(ChartHighlightingItem)
public:
    // The answer of getColourFor when the condition does not hold.
    static constexpr uint32_t NoRiserColour = 0xFF000000;

    // An item comparing the values of `field`, which it holds while it
    // refers to it.
    explicit ChartHighlightingItem(RDFieldDefinitionInterface* field) : RDHighlightingItem(field) {}

    uint32_t riserColour = 0;

    bool isChartItem() const { return true; }
    // Whether the totalling can evaluate the item as records are read: its
    // field is known by then, or it is a summary of fields that are (a
    // summary's own total always waits for the printing).
    bool isEvaluableWhileReading() const;
    // Exchanges the two values (the colour dialog orders each range so).
    void swapValues();
    // The riser colour when `rawValue` (of internal value type `valueType`,
    // the engine's raw form) of `field` satisfies the condition, else
    // NoRiserColour. `field` must be the item's field, or a summary the same
    // as the item's; `caseSensitive` is the report's option for texts. A
    // value that shows as an empty text matches only "is equal to" and "is
    // not equal to".
    uint32_t getColourFor(const RDFieldDefinitionInterface* field, const void* rawValue, int32_t valueType,
        bool caseSensitive) const;

private:
    bool comparesField(const RDFieldDefinitionInterface* field) const;
    bool holdsFor(const RDHighlightingValue& value) const;
};
