#pragma once
// A chart's colour condition: it compares the value a riser shows for one
// chart field with one or two constants and yields the riser colour when the
// comparison holds. It holds one use count on its field. The border,
// colours and font style of the base stay 0.
//
// Record (version 0x700): one record 191: operator (packed word), the first
// value record, a second-value flag (word) and the second value record when
// flagged, the riser colour (u32), a no-field flag (word: 1 for no field or
// a summary of the chart's own value grid, which no name finds again), then
// the field's name form unless flagged. Charts saved by earlier builds hold
// field-object items instead (340, 342, or 191 in its older layout); the
// reader takes both, the colour of such an item being its font colour.
//
// Legacy form: class code 191 (word), operator (word), the first value, the
// second-value flag and value, the riser colour, then the field's tail: a
// summary flag (word), for a summary its group level (short; -1 when none,
// and nothing follows), then the field's own self-describing form.
#include "fields/objects/HighlightingItem.h"

#include <cstdint>
#include <functional>

class RDSection;

class ChartHighlightingItem : public HighlightingItem {
    DECLARE_DYNAMIC(ChartHighlightingItem)
public:
    // The answer of getColourFor when the condition does not hold.
    static constexpr uint32_t NoRiserColour = 0xFF000000;
    // The class code of the legacy form (the record tag).
    static constexpr uint16_t LegacyClassCode = 191;

    // An item comparing the values of `field` (one use taken), without
    // values.
    explicit ChartHighlightingItem(RDFieldDefinitionInterface* field = nullptr);
    ~ChartHighlightingItem() override;

    uint32_t riserColour = 0;

    // The chart field; setting a new one adds a use to it first, then
    // releases the old one.
    RDFieldDefinitionInterface* getChartField() const { return m_field; }
    void setChartField(RDFieldDefinitionInterface* field);

    // The legacy form up to the riser colour, and the field's tail.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const override;
    // Up to the riser colour; the chart's loader reads the field's tail
    // with loadChartItemFieldLegacy.
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) const override;
    // The content of the chart's record 191 after its header.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint16_t tag,
        const RDFieldDefinitionInterface* objectField) override;
    // The field's formula form.
    CString getSubjectFormula() const override;
    // The field's formula name.
    CString getSubjectName() const override;
    int32_t findSubjectInList(const HighlightingSubjectList& list, RDFieldDefinitionInterface*& field) const override;
    HighlightingItem* clone() const override;
    bool isChartItem() const override { return true; }
    // Whether the totalling can evaluate the item as records are read: its
    // field is known by then, or it is a summary of fields that are (a
    // summary marked for printing waits).
    virtual bool isEvaluableWhileReading() const;
    // True for the same object; else for a chart item with an equal field,
    // operator, first value, second value (when this one has one) and
    // riser colour.
    BOOL isEqual(const CSObject* other) const override;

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

    // The next chart item record, in either form (see above; records of
    // other tags skipped, stop tag 101 ends with 14565): a new item or none
    // with the status.
    [[nodiscard]] static uint32_t loadChartHighlightingItemRecord(CSRecordArchive& archive,
        ChartHighlightingItem*& item);
    // A legacy chart item: class code 191 with the field's tail, or a field
    // object's item (340, 342) as earlier builds wrote them; 14596 for
    // another code.
    [[nodiscard]] static uint32_t loadChartHighlightingItemLegacy(CSArchive& archive, ChartHighlightingItem*& item,
        RDFieldManagerInterface* fields, const std::function<RDSection*(int32_t)>& sectionOfLevel);

private:
    bool comparesField(const RDFieldDefinitionInterface* field) const;
    bool holdsFor(const HighlightingValue& value) const;

    RDFieldDefinitionInterface* m_field = nullptr;
};

// The legacy field tail of a chart item: the summary flag; for a summary the
// group level and, when it is not negative, the field through the field
// manager's self-describing reader in the section of that level
// (`sectionOfLevel`, which may answer none: the report's); otherwise the
// field through the same reader without a group. The field found becomes
// the item's field.
[[nodiscard]] uint32_t loadChartItemFieldLegacy(CSArchive& archive, ChartHighlightingItem& item,
    RDFieldManagerInterface* fields, const std::function<RDSection*(int32_t)>& sectionOfLevel);
