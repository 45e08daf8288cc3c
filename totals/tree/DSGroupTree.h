#pragma once
// The group tree a viewer shows beside a report: a header, then for each
// group level its groups as records, written into a tagged record archive.
// A caller may name a group (a path) whose surroundings it wants, ask for a
// few levels below it, and cap how many groups of each level it receives.
#include "data/totals/DSGroupPath.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSRecordArchive;
class DSTotaller;
class DSTotallerNode;

namespace DSGroupTreeRecord {
constexpr uint16_t Version = 0x550;
constexpr uint16_t TreeHeader = 400;
constexpr uint16_t Group = 401;
constexpr uint16_t LevelHeader = 402;
constexpr uint16_t LevelEnd = 403;
constexpr uint16_t End = 0;
// Level header flags.
constexpr uint8_t LastLevelOfManySources = 0x01;
constexpr uint8_t MarkedLevel = 0x02;
} // namespace DSGroupTreeRecord

// What the data source knows that the totaller does not.
struct DSGroupTreeSource {
    // The report keeps group tree data.
    bool keepsTree = true;
    // The data source manager has more than one data source.
    bool manySources = false;
    // Bit L: the report marks group level L.
    uint32_t markedLevels = 0;
    // The name a group shows; none gives an empty name.
    std::function<uint32_t(const DSTotallerNode& node, std::u16string& name)> groupName;
    // Writes the identification record that closes the tree; none writes
    // nothing there.
    std::function<uint32_t(CSRecordArchive& archive)> writeIdentification;
};

struct DSGroupTreeRequest {
    // The group whose surroundings are asked for (depth 0: none).
    DSGroupPath path;
    // The first child shown below the group `path` names when its level is
    // capped.
    uint32_t windowStart = 0;
    // Levels below `path` wanted; 0: all.
    uint16_t extraLevels = 0;
    // Entry L - 1 caps the groups of level L; 0 or absent: no cap.
    std::vector<uint32_t> levelLimits;
};

// 30347 for a path that leads past the tree; the archive's failures are
// passed on.
[[nodiscard]] uint32_t writeGroupTree(const DSTotaller& totaller, CSRecordArchive& archive,
    const DSGroupTreeRequest& request, const DSGroupTreeSource& source);
