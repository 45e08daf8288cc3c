#pragma once
// A totaller tree as a data source reaches it: its group counters, its
// groups by key path and the group of an output position. Keys are the
// groups' indices among their parents' children. The tree has no streamed
// form of its totals: writing them answers 14596 "Not supported.".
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
    [[nodiscard]] uint32_t writeTotals(const GroupPath* path, CSRecordArchive& archive) override;

private:
    const DSTotaller& m_totaller;
};
