// Reads arbitrary bytes as the group tree records a viewer receives: the
// tree header, the levels with their groups, the identification and the
// end record. Every input must end with a status, never a crash or a read
// past its bytes; a tree that reads must hold what the reader promises
// (levels once each and in order, at most 25, each group as deep as its
// level and in path order, every group index within its parent's count).
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/tree/DSGroupTreeReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkGroupTree(const DSGroupTreeContents& contents)
{
    if (contents.levelCount > DSGroupPath::MaxDepth || (contents.levelMask & 1u) == 0)
        std::abort();
    uint16_t previous = 0;
    for (const DSGroupTreeLevel& level : contents.levels) {
        if (level.level <= previous || level.level > contents.levelCount)
            std::abort();
        previous = level.level;
        for (size_t i = 0; i < level.groups.size(); ++i) {
            const DSGroupTreeGroup& group = level.groups[i];
            if (group.path.depth != level.level)
                std::abort();
            if (level.level == 1 && group.path.indices[0] >= contents.rootChildCount)
                std::abort();
            if (i > 0 &&
                !std::lexicographical_compare(level.groups[i - 1].path.indices.begin(),
                    level.groups[i - 1].path.indices.begin() + level.level, group.path.indices.begin(),
                    group.path.indices.begin() + level.level))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto* file = new CSMemFile(4096);
    if (size != 0 && file->write(data, static_cast<uint32_t>(size)) != 0) {
        delete file;
        return 0;
    }
    if (file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    CSRecordArchive archive(file, 0x700, 0);
    DSGroupTreeContents contents;
    // Tight limits on odd sizes, so that running into them is tried too.
    DSGroupTreeReadLimits limits;
    if (size % 2 == 1)
        limits = DSGroupTreeReadLimits{6, 4};
    if (readGroupTree(archive, contents, limits) == 0)
        checkGroupTree(contents);
    return 0;
}
