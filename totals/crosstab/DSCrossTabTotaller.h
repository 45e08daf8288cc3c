#pragma once
// The totaller of one cross-tab instance: records are folded into its
// tree of row and column groups while they are read, and when the group
// that holds the cross-tab closes the tree becomes a DSCrossTabGrid with
// one row per row group and row total, one column per column group and
// column total, the grand total last.
#include "foundation/object/CSObject.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/valuegrids/DSCrossTabGridSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CSStatusSink;
class DSCachedDataValue;
class DSCrossTabGrid;
class DSCrossTabGroupSubtotalInfo;
class DSCrossTabSubtotaller;
class DSCrossTabTotallerInfo;
class DSDataValue;
class DSGridObjectView;
class DSRecord;
class DSSummaryInfoList;
class DSTotaller;
class RDGroupOptions;

class DSCrossTabTotaller : public CSObject, public DSCrossTabGridSource, public DSLevelCrossTab {
public:
    // `info` must outlive the totaller.
    explicit DSCrossTabTotaller(const DSCrossTabTotallerInfo& info);
    ~DSCrossTabTotaller() override;
    DSCrossTabTotaller(const DSCrossTabTotaller&) = delete;
    DSCrossTabTotaller& operator=(const DSCrossTabTotaller&) = delete;

    // A new tree (an earlier one dropped); `owner` is the report's totaller
    // it belongs to (may be none). 14594.
    [[nodiscard]] uint32_t initialize(DSTotaller* owner);
    // The record in every group it belongs to; a record outside the
    // specified order of a grouping that discards the others is left out.
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record) override;
    // The grid of the tree for `gridObject` (may be none); the tree is gone
    // afterwards. No grid once cancelled.
    [[nodiscard]] uint32_t buildGrid(const DSGridObjectView* gridObject);
    // The computed grid (one use the caller takes when `clear`, else a
    // look only); none.
    DSCrossTabGrid* takeGrid(bool clear);
    // Walks stop as soon as the flag is set.
    void setCancelFlag(const std::atomic<uint32_t>* flag) { m_cancelFlag = flag; }
    bool isCancelled() const { return m_cancelFlag && m_cancelFlag->load() != 0; }
    // Told before each of the grid's passes.
    void setStatusSink(CSStatusSink* sink) { m_sink = sink; }

    const DSCrossTabTotallerInfo& getInfo() const override { return m_info; }
    // ---- DSLevelCrossTab: the totaller of a cross-tab in a group ----
    // buildGrid without a grid object; the grid stays held.
    [[nodiscard]] uint32_t finishCrossTab() override { return buildGrid(nullptr); }
    DSCrossTabGrid* getFinishedGrid() const override { return m_grid; }
    CSObject* getFinishedGridObject() const override;

    DSTotaller* getOwner() const { return m_owner; }
    DSCrossTabSubtotaller* getRoot() const { return m_root.get(); }
    uint16_t getRowLevelCount() const;
    uint16_t getLevelCount() const;
    const DSCrossTabGroupSubtotalInfo* getGroupingInfo(uint16_t level) const;
    DSSummaryInfoList* getSummaryInfos() const;
    // The level's comparison of two held values (none sorts first).
    int32_t compareValues(uint16_t level, const void* left, const void* right) const;

    // ---- DSCrossTabGridSource ----
    uint32_t countGridRows() const override;
    uint32_t countGridColumns() const override;
    [[nodiscard]] uint32_t createColumnHeaders(DSCrossTabGrid& grid) override;
    [[nodiscard]] uint32_t createRowHeaders(DSCrossTabGrid& grid) override;
    [[nodiscard]] uint32_t fillCells(DSCrossTabGrid& grid) override;
    int32_t getRowGroupingCount() const override;
    const DSCrossTabRowSorting* getRowSorting(int32_t grouping) const override;
    const RDFieldDefinition* getSortSummaryField(uint32_t number) const override;
    DSCrossTabSummaryPercentage getSummaryPercentage(uint16_t index) const override;

private:
    [[nodiscard]] uint32_t passesDiscardFilter(DSRecord& record, bool& keep) const;

    const DSCrossTabTotallerInfo& m_info;
    std::unique_ptr<DSCrossTabSubtotaller> m_root;
    DSCrossTabGrid* m_grid = nullptr;
    DSTotaller* m_owner = nullptr;
    const std::atomic<uint32_t>* m_cancelFlag = nullptr;
    CSStatusSink* m_sink = nullptr;
    std::vector<DSCrossTabRowSorting> m_sortings;
};

// Makes the report totaller's groups total the cross-tabs placed at their
// levels with DSCrossTabTotallers.
void InstallDSCrossTabTotaller();

// The value a cross-tab heading shows for a group: in specified order the
// named group's (`second`), else the group-name value or, without one, the
// first value; a new value with one use the caller releases (none when
// there is no value). 14594.
[[nodiscard]] uint32_t GetGridCellDataValue(const RDGroupOptions& options, DSDataValue* first, DSDataValue* second,
    DSDataValue* groupName, DSCachedDataValue*& value);
