#pragma once
// How the groups of a level are reordered after a pass: sorted by their
// summaries, the first N kept (with the groups tied with the last kept one,
// when asked) or those that make up a percentage of the total, and the rest
// merged into one group of others or dropped. The nodes of the tree do the
// reordering (DSSubgroupNode::sortAndSelectGroups, in DSGroupSorting.cpp).
#include <cstdint>
#include <vector>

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
