#pragma once
// What the value-grid infos read of the definition an analysis object is
// computed into, until the grid definitions live in the report: its kind
// (0 detail, 1 group, 2 cross-tab, 3 OLAP), its grouping conditions and
// summarized fields, and what each kind adds. A definition answers only
// for its own kind; the defaults answer "none".
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSObject;
class DSCrossTabSource;
class RDFieldDefinition;
class RDGroupOptions;
class RDSortFieldList;

class DSValueGridDefinition {
public:
    static constexpr uint32_t DetailKind = 0;
    static constexpr uint32_t GroupKind = 1;
    static constexpr uint32_t CrossTabKind = 2;
    static constexpr uint32_t OlapKind = 3;

    virtual ~DSValueGridDefinition() = default;
    virtual uint32_t getKind() const = 0;

    // ---- standard (detail and group) ----
    virtual int32_t getConditionCount() const { return 0; }
    virtual const RDGroupOptions* getCondition(int32_t) const { return nullptr; }
    virtual int32_t getSummaryCount() const { return 0; }
    virtual RDFieldDefinition* getSummaryField(int32_t) const { return nullptr; }
    virtual bool asksForRegrouping() const { return false; }

    // ---- detail ----
    virtual int16_t getDetailOption() const { return 0; }
    virtual std::vector<uint16_t> getDetailValues() const { return {}; }
    // List 0 or 1.
    virtual const RDSortFieldList* getSortFields(int32_t) const { return nullptr; }
    virtual int16_t getDetailFlag() const { return 0; }
    virtual RDFieldDefinition* getDetailField() const { return nullptr; }

    // ---- cross-tab ----
    virtual uint32_t getGridOption() const { return 0; }
    virtual DSCrossTabSource* getCrossTab() const { return nullptr; }
    virtual int16_t getCrossTabOption() const { return 0; }
    // The cross-tab's summarized fields and the one the grid shows (-1
    // none), which the info may set.
    virtual int32_t getCrossTabSummaryCount() const { return 0; }
    virtual RDFieldDefinition* getCrossTabSummary(int32_t) const { return nullptr; }
    virtual int32_t getCurrentSummaryIndex() const { return -1; }
    virtual void setCurrentSummaryIndex(int32_t) {}

    // ---- OLAP ----
    virtual CSObject* getOlapGrid() const { return nullptr; }
    // The OLAP grid's index among the report's OLAP grids; -1 none.
    virtual int32_t getOlapGridIndex() const { return -1; }
    virtual uint32_t getFirstValue() const { return 0; }
    virtual int16_t getSecondValue() const { return 0; }
    virtual std::vector<uint32_t> getValueList() const { return {}; }
    virtual std::vector<CString> getStrings() const { return {}; }
    virtual std::vector<CString> getSecondStrings() const { return {}; }
    virtual int32_t getOlapSummaryCount() const { return 0; }
    virtual RDFieldDefinition* getOlapSummary(int32_t) const { return nullptr; }
    // The second comparison of the grid's layout, and the setting cleared
    // when it answers changed.
    virtual bool hasLayoutChanged() const { return false; }
    virtual void clearLayoutSetting() {}
};
