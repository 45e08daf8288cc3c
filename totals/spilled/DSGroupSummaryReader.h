#pragma once
// Reads the summaries of the group that holds a record, wherever the data
// source's totals live: in the in-memory tree, or spilled to their image
// once the spilled first pass ended (then there is no tree at all). The
// values handed out point into what the reader keeps: they stay valid
// until release().
#include <cstdint>
#include <memory>
#include <vector>

class DSDataSourceTotaller;
class DSSummaryUnion;
class DSTotallerNode;
class RDFieldDefinition;

class DSGroupSummaryReader {
public:
    DSGroupSummaryReader();
    ~DSGroupSummaryReader();
    DSGroupSummaryReader(const DSGroupSummaryReader&) = delete;
    DSGroupSummaryReader& operator=(const DSGroupSummaryReader&) = delete;

    // The value of `summary` in the group of `level` (0 the report) that
    // holds output position `position` of `totaller`'s records; none, with
    // status 0, when the totaller is neither kind, no group holds the
    // position or the group does not total the summary. 14594 without
    // memory; the node's failures as they are.
    [[nodiscard]] uint32_t read(DSDataSourceTotaller* totaller, uint16_t level, uint32_t position,
        const RDFieldDefinition* summary, const void*& value);
    // Lets go of every group read since the last release.
    void release();

private:
    std::vector<std::unique_ptr<DSTotallerNode>> m_nodes;
    std::vector<std::unique_ptr<DSSummaryUnion>> m_spilledSummaries;
};
