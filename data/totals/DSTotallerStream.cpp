/*
 * Turns a tree of group summaries into a flat byte stream and back. WriteTotallerStream writes a
 * header, walks the groups parent first through TreeWriter, and closes with the node count and a
 * second magic. ReadTotallerStream takes the bytes in the same order and rebuilds a list of nodes
 * with full paths, checking each node against its parent. The layout is spelled out in the writer,
 * the reader and NodeFixedBytes, which have to change together. On failure the writer cuts the
 * output back to its old length and the reader leaves the content empty.
 */
#include "data/totals/DSTotallerStream.h"

#include "data/totals/DSTotalsAccess.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr char HeaderMagic[DSTotallerStream::HeaderMagicSize] = {'L', 'E', 'T', 'F'};
constexpr char TrailerMagic[DSTotallerStream::HeaderMagicSize] = {'E', 'T', 'F', 'E'};
// A node's fixed fields: depth, then six 32-bit words, then the name length.
constexpr size_t NodeFixedBytes = 2 + 6 * 4 + 2;

// Appends to the caller's vector without checking the limit on the way. The writing code asks
// tooLong after a whole node, so the output can run over by that node before the walk stops.
class StreamBytes {
public:
    StreamBytes(std::vector<uint8_t>& out, size_t maxBytes) : m_out(out), m_maxBytes(maxBytes) {}
    void u16(uint16_t value)
    {
        // Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12.
        m_out.push_back(static_cast<uint8_t>(value));
        m_out.push_back(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_out.push_back(static_cast<uint8_t>(value >> shift));
    }
    void magic(const char (&text)[DSTotallerStream::HeaderMagicSize])
    {
        m_out.insert(m_out.end(), text, text + DSTotallerStream::HeaderMagicSize);
    }
    bool tooLong() const { return m_out.size() > m_maxBytes; }

private:
    std::vector<uint8_t>& m_out;
    size_t m_maxBytes;
};

// Holds what the whole walk shares: the limits, the output and the running node count. Path and
// depth are passed down instead, as they differ from group to group.
struct TreeWriter {
    DSTotalsForwarder& totals;
    const DSTotallerStream::NodeLimits& limits;
    const DSTotallerStreamLimits& streamLimits;
    uint16_t pastRootLevels;
    uint32_t firstChildIndex;
    StreamBytes& bytes;
    uint32_t nodes = 0;

    // The group at `path` (tree indexes) `depth` levels below the root and,
    // as far as the levels and limits go, its children.
    uint32_t writeNode(const DSGroupPath& path, uint16_t depth)
    {
        DSGroupSummaryInfo info;
        if (const uint32_t status = totals.getGroupSummaryInfo(ToKeyPath(path), info))
            return status;
        if (++nodes > streamLimits.maxNodes)
            return ReportError(Status::MemoryFull);
        const std::u16string_view name = info.name.view();
        if (name.size() > streamLimits.maxNameUnits)
            return ReportError(Status::MemoryFull);
        // Only the root's children start past the first.
        const uint32_t first = depth == 0 ? firstChildIndex : 0;
        uint32_t written = 0;
        // Children are written only above the last level asked for and while the path can take
        // another index. The test on `first` keeps the subtraction from wrapping. With 10
        // children, a first of 3 and a limit of 4, 7 remain and 4 are written, numbers 3 to 6. A
        // limit of 0 means no limit.
        if (depth < pastRootLevels && path.depth < DSGroupPath::MaxDepth && first < info.childCount) {
            written = info.childCount - first;
            if (const uint16_t limit = limits[depth]; limit != 0 && written > limit)
                written = limit;
        }
        bytes.u16(depth);
        // The group's index among its parent's children; the report itself has no parent and gets
        // 0.
        bytes.u32(path.depth ? path.indices[path.depth - 1] : 0);
        bytes.u32(info.firstRecord);
        bytes.u32(info.recordCount);
        // The full child count stands beside the range written, so a reader can tell that children
        // were left out.
        bytes.u32(info.childCount);
        bytes.u32(written ? first : 0);
        bytes.u32(written);
        bytes.u16(static_cast<uint16_t>(name.size()));
        for (const char16_t unit : name)
            bytes.u16(static_cast<uint16_t>(unit));
        if (bytes.tooLong())
            return ReportError(Status::MemoryFull);
        for (uint32_t i = 0; i < written; ++i) {
            // Each child gets its own copy, which leaves `path` unchanged for the next one. The
            // push cannot fail, because children are written only when the path is below its
            // greatest depth.
            DSGroupPath child = path;
            (void)child.push(first + i);
            if (const uint32_t status = writeNode(child, static_cast<uint16_t>(depth + 1)))
                return status;
        }
        return Status::Ok;
    }
};

} // namespace

uint32_t WriteTotallerStream(DSTotalsForwarder& totals, const DSGroupPath& rootPath, uint32_t firstChildIndex,
    uint16_t pastRootLevels, const DSTotallerStream::NodeLimits& limits, std::vector<uint8_t>& out,
    const DSTotallerStreamLimits& streamLimits)
{
    // Bytes already in `out` are kept: the size limit counts from here, and a failure cuts back to
    // here.
    const size_t start = out.size();
    try {
        DSGroupPath root;
        // Copied level by level, so that a path claiming more than 25 levels is cut to 25.
        for (uint16_t level = 1; level <= rootPath.depth && level <= DSGroupPath::MaxDepth; ++level)
            (void)root.push(rootPath.getLevel(level));
        StreamBytes bytes(out, start + streamLimits.maxBytes);
        bytes.magic(HeaderMagic);
        bytes.u16(DSTotallerStream::Version);
        // The flags word; the reader refuses anything but 0.
        bytes.u16(0);
        bytes.u16(root.depth);
        for (uint16_t level = 1; level <= root.depth; ++level)
            bytes.u32(root.getLevel(level));
        bytes.u32(firstChildIndex);
        // No tree goes deeper than 25 levels from the report's top.
        const uint16_t levels = std::min<uint16_t>(pastRootLevels, DSGroupPath::MaxDepth - root.depth);
        // The clamped count is what goes out: a root at depth 23 with 5 levels asked for gives 2.
        // The reader refuses a larger one.
        bytes.u16(levels);
        TreeWriter writer{totals, limits, streamLimits, levels, firstChildIndex, bytes};
        uint32_t status = writer.writeNode(root, 0);
        if (!status) {
            // The count is known only after the walk, which is why it follows the nodes instead of
            // standing in the header.
            bytes.u32(writer.nodes);
            bytes.magic(TrailerMagic);
            if (bytes.tooLong())
                status = ReportError(Status::MemoryFull);
        }
        if (status)
            out.resize(start);
        return status;
    } catch (const std::bad_alloc&) {
        // Shrinking to the old length allocates nothing, so it works even when memory has run out.
        out.resize(start);
        return ReportError(Status::MemoryFull);
    }
}

namespace {

// The position never passes the size, so the subtraction in the length tests cannot wrap. A read
// that comes up short answers false and moves nothing.
class StreamReader {
public:
    StreamReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    bool u16(uint16_t& value)
    {
        if (m_size - m_at < 2)
            return false;
        value = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool u32(uint32_t& value)
    {
        if (m_size - m_at < 4)
            return false;
        value = 0;
        // Runs from the highest byte down, so 78 56 34 12 becomes 0x12345678.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | m_bytes[m_at + i];
        m_at += 4;
        return true;
    }
    bool magic(const char (&text)[DSTotallerStream::HeaderMagicSize])
    {
        if (m_size - m_at < DSTotallerStream::HeaderMagicSize
            || std::memcmp(m_bytes + m_at, text, DSTotallerStream::HeaderMagicSize) != 0)
            return false;
        m_at += DSTotallerStream::HeaderMagicSize;
        return true;
    }
    size_t remaining() const { return m_size - m_at; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
};

uint32_t damaged(DSTotallerStreamContent& content, const char* why)
{
    // Nodes read so far are dropped, so the caller is not left with part of a tree.
    content = DSTotallerStreamContent();
    return ReportError(Status::InvalidTlvRecord, 0, CString::FromUtf8(std::string("totaller stream: ") + why));
}

// A node whose written children are still to come.
struct OpenNode {
    // An index and not a pointer, because the node list may move its elements as it grows.
    size_t index;
    uint32_t childrenLeft;
};

} // namespace

uint32_t ReadTotallerStream(const uint8_t* bytes, size_t size, DSTotallerStreamContent& content,
    const DSTotallerStreamLimits& limits)
{
    content = DSTotallerStreamContent();
    // A null pointer with size 0 passes here and fails at the magic test without being read.
    if (!bytes && size)
        return damaged(content, "no bytes");
    // Going over one of the caller's limits is answered with MemoryFull and not as a damaged
    // stream, here as for the node count and the name length.
    if (size > limits.maxBytes) {
        content = DSTotallerStreamContent();
        return ReportError(Status::MemoryFull);
    }
    try {
        StreamReader reader(bytes, size);
        uint16_t version = 0;
        uint16_t flags = 0;
        uint16_t rootDepth = 0;
        if (!reader.magic(HeaderMagic))
            return damaged(content, "not a totaller stream");
        if (!reader.u16(version) || !reader.u16(flags))
            return damaged(content, "cut in its header");
        // Tested before the flags and the rest of the header, so a stream of another version
        // answers BadVersion whatever follows.
        if (version != DSTotallerStream::Version) {
            content = DSTotallerStreamContent();
            return ReportError(Status::BadVersion);
        }
        if (flags != 0)
            return damaged(content, "unknown flags");
        if (!reader.u16(rootDepth))
            return damaged(content, "cut in its header");
        if (rootDepth > DSGroupPath::MaxDepth)
            return damaged(content, "a root deeper than 25 levels");
        for (uint16_t level = 0; level < rootDepth; ++level) {
            uint32_t number = 0;
            if (!reader.u32(number))
                return damaged(content, "cut in its root path");
            (void)content.rootPath.push(number);
        }
        if (!reader.u32(content.firstChildIndex) || !reader.u16(content.pastRootLevels))
            return damaged(content, "cut in its header");
        // The root depth is known to be at most 25 here, so the difference is not negative. A root
        // at depth 20 allows 5 levels, which also leaves room for the path pushes below.
        if (content.pastRootLevels > DSGroupPath::MaxDepth - rootDepth)
            return damaged(content, "more levels than a tree has");
        // The nodes are read without recursion: a stack of the parents
        // whose written children are still to come, at most 25 deep.
        std::vector<OpenNode> open;
        bool rootRead = false;
        // `rootRead` lets the first round run while the stack is still empty; after that an empty
        // stack means that no promised child is outstanding.
        while (!rootRead || !open.empty()) {
            // With the 28 fixed bytes at hand the field reads below cannot fail, so their answers
            // are ignored.
            if (reader.remaining() < NodeFixedBytes)
                return damaged(content, "cut in a node");
            if (content.nodes.size() >= limits.maxNodes) {
                content = DSTotallerStreamContent();
                return ReportError(Status::MemoryFull);
            }
            DSTotallerStreamNode node;
            uint16_t nameUnits = 0;
            (void)reader.u16(node.depth);
            (void)reader.u32(node.groupNumber);
            (void)reader.u32(node.firstRecord);
            (void)reader.u32(node.recordCount);
            (void)reader.u32(node.childCount);
            (void)reader.u32(node.firstChildWritten);
            (void)reader.u32(node.childrenWritten);
            (void)reader.u16(nameUnits);
            // A parent leaves the stack with its last child, before that
            // child's own children come.
            const uint16_t expectedDepth
                = open.empty() ? 0 : static_cast<uint16_t>(content.nodes[open.back().index].depth + 1);
            // The first node has to be at depth 0, and a child one below the parent on top of the
            // stack.
            if (node.depth != expectedDepth)
                return damaged(content, "a node out of its place");
            // Subtracting after the first test avoids a sum of two stream values that could
            // overflow. With 10 children and 4 written, the first may be at most 6.
            if (node.childrenWritten > node.childCount || node.firstChildWritten > node.childCount - node.childrenWritten)
                return damaged(content, "more children written than a group has");
            if (node.childrenWritten && node.depth >= content.pastRootLevels)
                return damaged(content, "children below the last level");
            if (nameUnits > limits.maxNameUnits) {
                content = DSTotallerStreamContent();
                return ReportError(Status::MemoryFull);
            }
            // Tested before the name is allocated; a unit takes two bytes, so 9 bytes left hold at
            // most 4 units.
            if (reader.remaining() / 2 < nameUnits)
                return damaged(content, "cut in a name");
            std::u16string name(nameUnits, u'\0');
            for (char16_t& unit : name) {
                uint16_t value = 0;
                (void)reader.u16(value);
                unit = static_cast<char16_t>(value);
            }
            node.name = CString(std::u16string_view(name));
            if (open.empty()) {
                // The root's own number has to repeat the last index of the header's path, or be 0
                // when the root is the report.
                if (node.groupNumber != (rootDepth ? content.rootPath.getLevel(rootDepth) : 0))
                    return damaged(content, "a root that is not the root path's group");
                node.path = content.rootPath;
                rootRead = true;
            } else {
                const DSTotallerStreamNode& parent = content.nodes[open.back().index];
                // With children written from 3 and 4 of them, childrenLeft goes 4, 3, 2, 1 and the
                // numbers expected are 3, 4, 5, 6.
                const uint32_t expected = parent.firstChildWritten + (parent.childrenWritten - open.back().childrenLeft);
                if (node.groupNumber != expected)
                    return damaged(content, "a child out of its order");
                node.path = parent.path;
                (void)node.path.push(node.groupNumber);
                if (--open.back().childrenLeft == 0)
                    open.pop_back();
            }
            // This may move the nodes in memory, so the reference `parent` must not be kept beyond
            // it.
            content.nodes.push_back(std::move(node));
            // A node with written children goes on top of the stack, so the next node read is
            // taken as its first child. After a leaf the turn passes to whichever parent is then
            // on top.
            if (content.nodes.back().childrenWritten)
                open.push_back(OpenNode{content.nodes.size() - 1, content.nodes.back().childrenWritten});
        }
        uint32_t count = 0;
        if (!reader.u32(count) || !reader.magic(TrailerMagic))
            return damaged(content, "cut before its end");
        // Compares the writer's own count with the nodes the child ranges led to.
        if (count != content.nodes.size())
            return damaged(content, "a node count that is not the nodes'");
        // The stream has to fill the given bytes exactly, so a caller must pass its size without
        // padding.
        if (reader.remaining() != 0)
            return damaged(content, "bytes after its end");
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        content = DSTotallerStreamContent();
        return ReportError(Status::MemoryFull);
    }
}
