#pragma once
// Reordering the groups of a level after a pass: sorting them by their
// summaries, keeping the first N (with the groups tied with the last kept
// one, when asked) or those that make up a percentage of the total, and
// merging the rest into one group of others or dropping them.
#include <cstdint>
#include <vector>

class DSGroupSubtotalInfo;
class DSMergedGroupSubtotaller;
class DSSubgroupNode;
class DSSubtotaller;
class RDFieldDefinition;

struct DSGroupSelection {
    struct Key {
        const RDFieldDefinition* summary = nullptr;
        bool descending = false;
    };
    // Compared in order; the first also measures the top percentage.
    std::vector<Key> keys;
    // Groups kept; 0 keeps all.
    int32_t topN = 0;
    bool discardOthers = false;
    bool keepTies = false;
    // Not 0.0: keep the groups that make up this percentage of the total
    // of the first key, in place of N groups.
    double topPercentage = 0.0;
};

// Three-way order of two groups of one level by the keys (only the first
// with `firstOnly`); equal keys keep the order the records arrived in.
int16_t CompareGroupsForSort(const DSSubtotaller& a, const DSSubtotaller& b, const DSGroupSelection& selection,
    bool firstOnly);

// Sorts and trims the children of `node`; the records of groups dropped
// without a group of others are added to `dropped`. 14594 when the group
// of others cannot be made, 30343 with the cause when merging fails.
[[nodiscard]] uint32_t SortAndSelectGroups(DSSubgroupNode& node, const DSGroupSelection& selection,
    uint32_t& dropped);

// The target takes the source's summaries, records and record ranges, and
// its child groups (MergeNodes).
[[nodiscard]] uint32_t MergeGroupInto(DSMergedGroupSubtotaller& target, DSSubtotaller& source);

// The source's child groups join the target's: one with the values of a
// target child is merged into it (a child that is not merged yet is first
// replaced by a merged group of its values), any other takes its place
// among the target's children. The source's list ends empty. 30343 with
// the cause when a merge fails.
[[nodiscard]] uint32_t MergeNodes(DSSubgroupNode& target, DSSubgroupNode& source);

// On a hierarchical level, hangs each group below the group whose identity
// equals its parent identity and rebuilds the children in tree order (each
// root in its place, then its hierarchy children depth first); deeper
// levels are arranged the same. Groups caught in a cycle of parents are
// cut loose as roots of their own, and `brokeCycle` is set.
[[nodiscard]] uint32_t BuildHierarchy(DSSubgroupNode& node, bool& brokeCycle);
