#pragma once
// What the totals read of a chart's or map's analysis definition while
// they fill its value grid: the kind of grid, its value fields and its
// "on change of" fields, the grand total, the highlighting items and the
// conditions that keep records to their specified groups. The analysis
// layer, above this one, installs the maker of these views.
#include "platform/mfc/core/CString.h"
#include "totals/tree/DSDetailTotallerInfo.h"

#include <cstdint>
#include <memory>

class CSObject;
class DSRecord;
class RDFieldDefinition;

class DSValueGridDefinitionView {
public:
    static constexpr uint32_t DetailKind = 0;
    static constexpr uint32_t GroupKind = 1;
    static constexpr uint32_t CrossTabKind = 2;
    // A highlighting item's answer when it does not match.
    static constexpr uint32_t NoColour = 0xFF000000;

    virtual ~DSValueGridDefinitionView() = default;

    virtual uint32_t getKind() const = 0;
    // The object is a map (else a chart).
    virtual bool isMap() const = 0;
    // The group level of the area the object sits in (0 the report).
    virtual uint16_t getGroupLevel() const = 0;
    // Each record becomes a grid row, without grouping.
    virtual bool isOneRowPerRecord() const = 0;
    virtual bool hasGrandTotal() const = 0;
    // The values charted: summaries of the report's groups for a group
    // chart, summaries over the chart's own groups or the record fields of
    // a chart of each record for a detail chart; none ends the list.
    virtual uint16_t getValueFieldCount() const = 0;
    virtual RDFieldDefinition* getValueField(uint16_t index) const = 0;
    // The name a value's column takes.
    virtual CString getValueName(uint16_t index) const = 0;
    // The "on change of" fields (0, 1 or 2; with 2 the grid has columns).
    virtual uint16_t getConditionFieldCount() const = 0;
    virtual RDFieldDefinition* getConditionField(uint16_t index) const = 0;
    // The name the others of a specified-order condition take.
    virtual CString getOthersName(uint16_t index) const = 0;

    virtual uint16_t getHighlightingCount() const = 0;
    // The field an item compares (none: the value it is given).
    virtual RDFieldDefinition* getHighlightingField(uint16_t item) const = 0;
    // The item's colour for `value` of `valueType`; NoColour when it does
    // not match.
    virtual uint32_t testHighlighting(uint16_t item, const void* value, int32_t valueType) const = 0;

    // The conditions that keep only the records of their specified groups
    // (specified order that discards the others).
    virtual uint16_t getFilterConditionCount() const = 0;
    // Whether the record falls into one of the condition's specified
    // groups.
    [[nodiscard]] virtual uint32_t isInSpecifiedGroups(uint16_t condition, DSRecord& record, bool& inGroups) const = 0;
    // What the detail totaller of a chart of the records' groups totals
    // (summaries, groupings, sort fields); false for other kinds.
    virtual bool describeDetailTotals(DSDetailTotallerInfo::Description& description) const = 0;
    // A cross-tab chart names its cross-tab.
    virtual bool hasCrossTabSource() const { return false; }
};

using DSValueGridDefinitionViewMaker = std::unique_ptr<DSValueGridDefinitionView> (*)(const CSObject& analysisObject);
// Returns the previous maker.
DSValueGridDefinitionViewMaker SetDSValueGridDefinitionViewMaker(DSValueGridDefinitionViewMaker maker);
// The view of the object's definition; none without a maker or for an
// object that is no chart or map.
std::unique_ptr<DSValueGridDefinitionView> MakeValueGridDefinitionView(const CSObject& analysisObject);
