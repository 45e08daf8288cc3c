// Reads arbitrary bytes as a totaller stream within small limits. Every
// length, count, depth and group number comes from the input; the reader
// must refuse what does not fit, never read past the bytes, and what it
// accepts must be a tree: each node one level below the node it follows or
// below one of that node's parents, its path its parent's and its own
// group number, every level within the root's 25 and the levels the header
// gives.
#include "data/totals/DSTotallerStream.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module;
    // A copy of exactly the input's size, so that a read past it is seen.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    DSTotallerStreamLimits limits;
    limits.maxNodes = 4096;
    limits.maxNameUnits = 256;
    limits.maxBytes = size_t(1) << 20;
    DSTotallerStreamContent content;
    const uint32_t status = ReadTotallerStream(bytes.get(), size, content, limits);
    if (status != Status::Ok) {
        if (!content.nodes.empty())
            std::abort();
        return 0;
    }
    if (content.nodes.empty() || content.nodes.size() > limits.maxNodes)
        std::abort();
    const uint16_t rootDepth = content.rootPath.depth;
    if (rootDepth > DSGroupPath::MaxDepth || content.pastRootLevels > DSGroupPath::MaxDepth - rootDepth)
        std::abort();
    for (size_t i = 0; i < content.nodes.size(); ++i) {
        const DSTotallerStreamNode& node = content.nodes[i];
        if (node.depth > content.pastRootLevels || node.path.depth != rootDepth + node.depth)
            std::abort();
        if (node.childrenWritten > node.childCount || static_cast<size_t>(node.name.GetLength()) > limits.maxNameUnits)
            std::abort();
        if (i == 0) {
            if (node.depth != 0)
                std::abort();
            continue;
        }
        if (node.depth == 0 || node.depth > content.nodes[i - 1].depth + 1)
            std::abort();
        if (node.path.getLevel(node.path.depth) != node.groupNumber)
            std::abort();
    }
    return 0;
}
