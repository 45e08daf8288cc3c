#pragma once
// The grid part of a spilled totaller over the cross-tabs of a report's
// totaller info: the groups' grids kept by a first-pass grid manager. A
// grid is named by the index of its cross-tab among the info's cross-tabs
// (levels in order, each level's in section order); a grid group's value
// by the cross-tab (kind: index + 1) and the grouping level (index) whose
// first group field it is.
#include "totals/crosstab/DSSpilledValueGridManager.h"
#include "totals/spilled/DSSpilledGridPart.h"

#include <cstdint>
#include <vector>

class DSCrossTabTotallerInfo;
class DSTotallerInfo;

class DSSpilledCrossTabGridPart final : public DSSpilledGridPart, private DSGridStreamContext {
public:
    // `info` must outlive the part.
    explicit DSSpilledCrossTabGridPart(const DSTotallerInfo& info);
    DSSpilledCrossTabGridPart(const DSSpilledCrossTabGridPart&) = delete;
    DSSpilledCrossTabGridPart& operator=(const DSSpilledCrossTabGridPart&) = delete;

    [[nodiscard]] uint32_t storeGroupGrids(const DSSubtotaller& group) override;
    uint32_t getEntryCount() const override { return m_grids.getEntryCount(); }
    uint32_t getLoadedCount() const { return m_grids.getLoadedCount(); }
    [[nodiscard]] uint32_t writeGridPart(CSFileBase& stream, DSSpilledGridPlace& place) override;
    [[nodiscard]] uint32_t readGridPart(CSFileBase& stream, const DSSpilledGridPlace& place,
        uint16_t formatWord, DSSpilledSummaryForm form) override;
    [[nodiscard]] uint32_t findGroupGrid(uint16_t level, uint32_t position, const RDReportObject* object,
        DSCrossTabGrid*& grid) override;
    [[nodiscard]] uint32_t findGroupGridObject(uint16_t level, uint32_t position, const RDReportObject* object,
        CSObject*& grid) override;

private:
    // ---- DSGridStreamContext ----
    bool referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const override;
    RDFieldDefinition* fieldOf(uint16_t kind, uint16_t index) const override;
    const DSGridObjectView* gridObjectOf(uint16_t gridNumber) const override;
    DSSummaryInfoList* summaryInfosOf(uint16_t gridNumber) const override;
    // The index of `object`'s cross-tab; false for none.
    bool gridNumberOf(const RDReportObject* object, uint16_t& number) const;

    std::vector<const DSCrossTabTotallerInfo*> m_crossTabs;
    DSSpilledFirstPassCrossTabManager m_grids;
};

// Lets spilled totallers keep the grids of the cross-tabs in groups, and
// hand themselves to their document's cross-tab grid store.
void InstallDSSpilledCrossTabGridPart();
