#pragma once
// A totaller tree as a data source reaches it: its group counters, its
// groups by key path with their summary information, the group of an
// output position, and its totals written as the group tree records
// (DSGroupTree.h) with each group's name. Keys are the groups' indices
// among their parents' children.
#include "data/totals/DSTotalsAccess.h"

class DSTotaller;

class DSTotallerAccess : public DSTotalsAccess {
public:
    // Over `totaller`, which must outlive the access.
    explicit DSTotallerAccess(const DSTotaller& totaller) : m_totaller(totaller) {}

    // The groups made at `level` (level 0 the report).
    uint32_t getRecordCounter(uint16_t level) const override;
    // The number of summaries of `level`.
    uint32_t getLevelSize(uint16_t level) const override;
    // Stands on the first group of `level` below `path` (none, status 0,
    // when there is none); `level` must lie below the path.
    [[nodiscard]] uint32_t createGroupIterator(uint16_t level, const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) override;
    // Stands on the group `path` names; the tree's failure for a path past
    // it.
    [[nodiscard]] uint32_t getGroupIterator(const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) override;
    [[nodiscard]] uint32_t getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path) override;
    // The group tree below `path` (none: the whole tree).
    [[nodiscard]] uint32_t writeTotals(const GroupPath* path, CSRecordArchive& archive) override;
    // The tree's failure for a path past it.
    [[nodiscard]] uint32_t getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info) override;
    // The grid the tree's group kept when it closed; the tree's failure
    // when no group of the level holds the position.
    [[nodiscard]] uint32_t getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* crossTab,
        CSObject*& grid) override;
    // From the totaller info's cross-tabs, level by level.
    bool findCrossTabLevel(const RDReportObject* crossTab, uint16_t& level) const override;
    // The totaller's.
    bool getGroupsChangeCount(uint64_t& count) const override;

private:
    const DSTotaller& m_totaller;
};
