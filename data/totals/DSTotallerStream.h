#pragma once
// The totaller stream: part of a report's group tree as a viewer pages
// through it, written by the data side and read back by the page engine's
// HTML translator. Our own format, little-endian, field by field:
//
//   header   "LETF", version u16 (1), flags u16 (0),
//            root depth u16 (at most 25), root group numbers u32 each,
//            first child index u32, levels past the root u16
//   nodes    depth first, the root first, each:
//            depth below the root u16, group number u32 (its index among
//            its parent's children; the root's last path entry, 0 for the
//            report), first record u32, record count u32, child count u32
//            (in the tree), first child written u32, children written u32,
//            name length u16 (UTF-16 units), the name's units u16 each;
//            the children written follow their parent at once
//   trailer  node count u32, "ETFE"
//
// A node whose children are not all written (the levels or the limits
// ended them) still says how many it has, so a viewer can ask for more.
#include "data/totals/DSGroupPath.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class DSTotalsForwarder;

namespace DSTotallerStream {
constexpr uint16_t Version = 1;
constexpr size_t HeaderMagicSize = 4;
// One limit a level below the root: the most children written of each
// group of that level's parent, 0 for no limit.
using NodeLimits = std::array<uint16_t, DSGroupPath::MaxDepth>;
} // namespace DSTotallerStream

// What bounds a stream, written or read: the nodes, a name's length and the
// bytes of the whole stream.
struct DSTotallerStreamLimits {
    uint32_t maxNodes = 1u << 20;
    uint16_t maxNameUnits = 4096;
    size_t maxBytes = size_t(256) << 20;
};

struct DSTotallerStreamNode {
    // Levels below the root, 0 for the root itself.
    uint16_t depth = 0;
    // The whole group path from the report's top, the root path first.
    DSGroupPath path;
    uint32_t groupNumber = 0;
    uint32_t firstRecord = 0;
    uint32_t recordCount = 0;
    uint32_t childCount = 0;
    uint32_t firstChildWritten = 0;
    uint32_t childrenWritten = 0;
    CString name;
};

struct DSTotallerStreamContent {
    DSGroupPath rootPath;
    uint32_t firstChildIndex = 0;
    uint16_t pastRootLevels = 0;
    // Depth first, the root first.
    std::vector<DSTotallerStreamNode> nodes;
};

// The tree of `totals` below `rootPath` (root path entries are group
// numbers from 0): the root, its children from `firstChildIndex`, and
// `pastRootLevels` levels below the root, each group written with at most
// `limits[level - 1]` of its children. Appended to `out`. 14596 when the
// root names no group, 14594 when a limit of `streamLimits` is passed.
[[nodiscard]] uint32_t WriteTotallerStream(DSTotalsForwarder& totals, const DSGroupPath& rootPath,
    uint32_t firstChildIndex, uint16_t pastRootLevels, const DSTotallerStream::NodeLimits& limits,
    std::vector<uint8_t>& out, const DSTotallerStreamLimits& streamLimits = DSTotallerStreamLimits());

// Reads a whole stream. 14598 for another version, 14563 (with what is
// wrong as its text) for a stream that is damaged, cut or longer than what
// it says, 14594 when it passes `limits`; `content` is then empty.
[[nodiscard]] uint32_t ReadTotallerStream(const uint8_t* bytes, size_t size, DSTotallerStreamContent& content,
    const DSTotallerStreamLimits& limits = DSTotallerStreamLimits());
