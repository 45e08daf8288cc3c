#pragma once
// Reads back the group tree records a data source writes for a viewer
// (DSGroupTree.h): the tree header, then each level's groups between its
// level header and level end, then whatever follows (the identification)
// up to the end record. The bytes come from outside, so every count,
// level, depth, index and length is checked before it is used, and the
// number of groups and the length of a name are bounded.
#include "data/totals/DSGroupPath.h"

#include <cstdint>
#include <string>
#include <vector>

class CSRecordArchive;

struct DSGroupTreeGroup {
    DSGroupPath path;
    std::u16string name;
    uint32_t childCount = 0;
    uint16_t hierarchyLevel = 0;
    uint32_t hierarchyChildCount = 0;

    bool operator==(const DSGroupTreeGroup& other) const
    {
        return path.depth == other.path.depth &&
            std::equal(path.indices.begin(), path.indices.begin() + path.depth, other.path.indices.begin()) &&
            name == other.name && childCount == other.childCount && hierarchyLevel == other.hierarchyLevel &&
            hierarchyChildCount == other.hierarchyChildCount;
    }
};

struct DSGroupTreeLevel {
    uint16_t level = 0;
    uint8_t flags = 0;
    std::vector<DSGroupTreeGroup> groups;

    bool operator==(const DSGroupTreeLevel& other) const = default;
};

struct DSGroupTreeContents {
    uint16_t levelCount = 0;
    uint32_t levelMask = 0;
    uint32_t rootChildCount = 0;
    std::vector<DSGroupTreeLevel> levels;

    bool operator==(const DSGroupTreeContents& other) const = default;
};

struct DSGroupTreeReadLimits {
    // Groups of all levels together.
    uint32_t maxGroups = 1u << 20;
    // UTF-16 units of one group name.
    uint32_t maxNameLength = 1u << 16;
};

// 14563 for records that do not form a group tree (a wrong tag, version or
// length, a level or depth out of range, a path index past its parent's
// children, groups out of order, more groups than the limits allow, no end
// record); 14594 when memory is short; the archive's own failures are
// passed on. On failure `contents` is left empty.
[[nodiscard]] uint32_t readGroupTree(CSRecordArchive& archive, DSGroupTreeContents& contents,
    const DSGroupTreeReadLimits& limits = {});
