// Loads arbitrary bytes as a spilled totaller image: the header, the level
// headers, the group, range and hierarchy records and the level-1 name
// table, then reads every group's summary values and every stored name,
// and walks the groups through spilled nodes.
// Every input must end with a status, never a crash, a read past its bytes
// or an allocation its length does not pay for; an image that loads must
// hold what its level headers say.
#include "foundation/files/CSMemFile.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledSummaryValues.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryUnion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every answer of a node over a loaded image is a value or a status; a
// node it makes lies one level deeper, on the same level or one up, and
// names a group record of its level. At most `budget` nodes are looked at.
void walkSpilledNode(const DSSpilledTotallerNode& node, DSSpilledImage& image, uint32_t& budget)
{
    if (budget == 0)
        return;
    --budget;
    const auto checkMade = [&](const std::unique_ptr<DSSpilledTotallerNode>& made, int levelChange) {
        if (!made)
            return;
        if (made->getLevel() != node.getLevel() + levelChange || made->getLevel() >= image.getLevelCount() ||
            made->getIndex() >= image.level(made->getLevel()).groups.getCount())
            std::abort();
    };
    (void)node.getFirstPosition();
    (void)node.getFirstRecordNumber();
    (void)node.isMergedGroup();
    (void)node.getHierarchyLevel();
    (void)node.getHierarchyChildCount();
    const uint32_t ranges = node.getRangeCount();
    for (uint32_t r = 0; r < ranges && r < 8; ++r) {
        uint32_t first = 0;
        uint32_t count = 0;
        (void)node.getRange(r, first, count);
    }
    std::u16string name;
    if (node.getGroupName(name) == 0 && name.size() > 49)
        std::abort();
    std::unique_ptr<DSSummaryUnion> summaries;
    (void)node.copySummaryUnion(summaries);
    std::unique_ptr<DSSpilledTotallerNode> made;
    (void)node.getNextSibling(made);
    checkMade(made, 0);
    (void)node.getPreviousSibling(made);
    checkMade(made, 0);
    (void)node.getNextGroup(made);
    checkMade(made, 0);
    (void)node.getPreviousGroup(made);
    checkMade(made, 0);
    (void)node.getParentNode(made);
    checkMade(made, -1);
    (void)node.getChildNodeForPosition(node.getFirstPosition(), made);
    checkMade(made, 1);
    const uint32_t children = node.getChildCount();
    for (uint32_t c = 0; c < children && budget != 0; ++c) {
        std::unique_ptr<DSSpilledTotallerNode> child;
        if (node.getChildNode(c, child) != 0)
            continue;
        checkMade(child, 1);
        walkSpilledNode(*child, image, budget);
    }
}

void checkSpilledImage(DSSpilledImage& image, CSFileBase& file)
{
    const std::vector<DSSpilledSummaryType> types = {{6, 0}, {5, 0}, {11, 0}, {9, 4}};
    for (uint16_t l = 0; l < image.getLevelCount(); ++l) {
        const DSSpilledImageLevel& level = image.level(l);
        if (level.groups.getCount() != level.header.groupCount || level.ranges.getCount() != level.header.rangeCount)
            std::abort();
        if (uint64_t{level.header.summaryBase} + level.header.summaryLength > image.getLength())
            std::abort();
        for (uint32_t g = 0; g < level.groups.getCount(); ++g) {
            std::vector<uint8_t> bytes;
            if (image.readSummaryBytes(file, l, g, bytes, 4096) != 0)
                continue;
            if (bytes.size() > level.header.summaryLength)
                std::abort();
            std::vector<DSSpilledSummaryValue> values;
            uint32_t used = 0;
            const auto stored = static_cast<uint32_t>(g % 5);
            const auto available = static_cast<uint32_t>(bytes.size());
            const uint32_t status =
                image.holdsFixedBlocks()
                    ? DSSpilledSummaryValues::decodeFixedBlock(types, stored, bytes.data(), available, g % 2 == 0,
                                                               values, used)
                    : DSSpilledSummaryValues::decode(types, stored, bytes.data(), available, values, used);
            if (status == 0 && (used > bytes.size() || values.size() != stored))
                std::abort();
        }
    }
    // Positions walked in order and one far out: every answer is a group
    // holding the position or a status.
    const uint8_t* report = image.level(0).groups.getAt(0);
    uint32_t records = 0;
    if (report)
        std::memcpy(&records, report + 8, 4);
    for (uint32_t position = 0; position < 64 && position <= records; ++position) {
        uint32_t number = 0;
        (void)image.locateRecord(position, number);
        for (uint16_t l = 0; l <= image.getLevelCount(); ++l) {
            DSGroupPath path;
            uint32_t index = 0;
            if (image.findGroupPath(l, position, path, index) == 0 &&
                (path.depth != l || (l != 0 && index >= image.level(l).groups.getCount())))
                std::abort();
        }
    }
    uint32_t number = 0;
    (void)image.locateRecord(0xFFFFFFF0, number);
    std::unique_ptr<DSSpilledTotallerNode> root;
    if (DSSpilledTotallerNode::makeRoot(image, file, nullptr, root) == 0) {
        uint32_t budget = 256;
        walkSpilledNode(*root, image, budget);
    }
    if (image.getLevelCount() < 2)
        return;
    for (uint32_t g = 0; g < image.level(1).groups.getCount(); ++g) {
        std::u16string name;
        bool stored = false;
        if (image.readName(file, g, name, stored) == 0 && name.size() > 49)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CSMemFile file(4096);
    if (size != 0 && file.write(data, static_cast<uint32_t>(size)) != 0)
        return 0;
    // The level count the loader expects comes from the input, so that
    // images of every depth are tried; odd sizes make the deepest level
    // hierarchical.
    const uint16_t levels =
        size > 4 ? static_cast<uint16_t>(data[4] >= 1 && data[4] <= 26 ? data[4] : 1 + data[4] % 26) : 1;
    DSSpilledImage image(levels);
    if (size % 2 == 1)
        image.level(static_cast<uint16_t>(levels - 1)).hierarchical = true;
    if (image.load(file, 0, static_cast<uint32_t>(size)) == 0)
        checkSpilledImage(image, file);
    return 0;
}
