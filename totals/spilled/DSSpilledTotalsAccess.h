#pragma once
// A spilled totaller as a data source reaches its totals: the same group
// counters, groups by key path with their summary information, the group
// of an output position and the groups' cross-tab grids as the in-memory
// tree gives them (DSTotallerAccess), answered from the spilled image.
// Keys are the groups' indices among their parents' children.
#include "data/totals/DSTotalsAccess.h"

class DSSpilledTotaller;

class DSSpilledTotalsAccess : public DSTotalsAccess {
public:
    // Over `totaller`, which must outlive the access.
    explicit DSSpilledTotalsAccess(DSSpilledTotaller& totaller) : m_totaller(totaller) {}

    // The groups of `level` (level 0 the report).
    uint32_t getRecordCounter(uint16_t level) const override;
    // The number of summaries of `level`.
    uint32_t getLevelSize(uint16_t level) const override;
    // Stands on the first group of `level` below `path` (none, status 0,
    // when there is none); `level` must lie below the path.
    [[nodiscard]] uint32_t createGroupIterator(uint16_t level, const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) override;
    // Stands on the group `path` names; the totaller's failure for a path
    // past its levels, none past its groups.
    [[nodiscard]] uint32_t getGroupIterator(const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) override;
    [[nodiscard]] uint32_t getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path) override;
    // The group tree records are written from an in-memory tree: 14596.
    [[nodiscard]] uint32_t writeTotals(const GroupPath* path, CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info) override;
    // The grid the image keeps for the group; none, status 0, when no group
    // of the level holds one.
    [[nodiscard]] uint32_t getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* crossTab,
        CSObject*& grid) override;
    // From the totaller info's cross-tabs, level by level.
    bool findCrossTabLevel(const RDReportObject* crossTab, uint16_t& level) const override;

private:
    DSSpilledTotaller& m_totaller;
};
