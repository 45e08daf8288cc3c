#pragma once
// The first pass of a totaller whose records arrive in group order, kept
// spilled as it goes: the records go to an in-memory partner tree, which
// closes each group as the next begins; every first-level group that
// closes is appended with everything below it to the spilled levels, with
// the record numbers and output positions it has then (in group order the
// two are the same), and its child groups are freed. Each level's summary
// values move out to a temporary file of the level's own once they fill a
// buffer. At the end of the pass the partner's remainder is appended, the
// image is written and the partner deleted; the result is the image a
// finished tree of the same records spills into.
//
// A percentage of the report's own total is complete only at the end of
// the pass: a totaller with one keeps the whole tree until then.
//
// While the pass runs it answers for the groups of the records taken so
// far as one tree: the groups spilled so far from the spilled levels, the
// others from the partner, whose nodes count the spilled groups among their
// children (it is the partner's spilled partner). Nodes handed out must not
// outlive the pass, and are stale once another record is taken.
#include "foundation/files/CSFile.h"
#include "foundation/files/CSMemFile.h"
#include "totals/spilled/DSSpilledGridPart.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/tree/DSSpilledPartner.h"
#include "totals/tree/DSTotaller.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSCrossTabGrid;
class DSRecord;
class DSSpilledTotaller;
class RDReportObject;

class DSSpilledFirstPass final : public DSSpilledPartner {
public:
    // A pass over `info` (one use taken for the partner). 14596 when the
    // info cannot spill (groups sorted or cut, kept in original order, or
    // hierarchical), 14594 when memory is short, else the partner's status.
    [[nodiscard]] static uint32_t create(DSTotallerInfo* info, std::unique_ptr<DSSpilledFirstPass>& made);
    ~DSSpilledFirstPass();
    DSSpilledFirstPass(const DSSpilledFirstPass&) = delete;
    DSSpilledFirstPass& operator=(const DSSpilledFirstPass&) = delete;

    // 14596 once the pass has finished; else the partner's or the spilling
    // status.
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record);
    // Closes the open groups, appends them, writes the image and makes the
    // totaller answering from it; 14596 when called twice.
    [[nodiscard]] uint32_t finishPass(std::unique_ptr<DSSpilledTotaller>& made);

    // The partner while the pass runs, none after it.
    DSTotaller* getPartner() const { return m_partner.get(); }
    // Groups the partner holds in memory now, the report's included.
    uint32_t getHeldGroupCount() const;
    // Summary bytes of all levels held in memory now.
    uint64_t getHeldSummaryBytes() const;
    // Whether the pass keeps the whole tree to the end (a percentage of the
    // report's total).
    bool holdsWholeTree() const { return m_holdAll; }
    void setRecordReader(DSTotallerRecordReader reader);

    // The answers over the records taken so far.
    uint32_t getRecordCount() const { return m_partner ? m_partner->getRecordCount() : 0; }
    // Where the spilled records end: the end of the deepest level's last
    // spilled group; the positions from there on are in memory.
    uint32_t getSpilledExtent() const;
    // The record number at output position `position`; 30367 past the
    // records taken or once the pass has finished.
    [[nodiscard]] uint32_t locateRecord(uint32_t position, uint32_t& number);
    // As the tree answers them (DSTotaller).
    bool isPositionInGroup(uint16_t level, uint32_t position, DSGroupPath* path, std::u16string* name);
    bool hasFollowingGroup(uint32_t position, uint16_t level);
    // A node of the mixed tree for `path`; none when the path leads past
    // the groups, 30350 with cause 30347 for a path deeper than the levels,
    // 14596 once the pass has finished.
    [[nodiscard]] uint32_t getNodeForPath(const DSGroupPath& path, std::unique_ptr<DSTotallerNodeBase>& node) override;
    // A node for the group of `level` holding `position`; none without
    // records, 30350 with cause 30347 for a level past the levels, with
    // cause 30392 for a position past the records.
    [[nodiscard]] uint32_t getNodeForRecord(uint16_t level, uint32_t position,
                                            std::unique_ptr<DSTotallerNodeBase>& node) override;

    // The grid the group of `level` holding `position` computed for the
    // cross-tab `object`: from the grid part for a group already spilled,
    // from the partner's groups for one still in memory. None, status 0,
    // for a group still open or totalling no such cross-tab.
    [[nodiscard]] uint32_t getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* object,
                                                DSCrossTabGrid*& grid);

    void countSpilledGroups(uint16_t level, uint32_t start, uint32_t end, uint32_t& first, uint32_t& count) override;
    bool findSpilledGroup(uint16_t level, uint32_t position, uint32_t& index) override;
    [[nodiscard]] uint32_t makeSpilledNode(uint16_t level, uint32_t index, const DSGroupPath& path,
                                           std::unique_ptr<DSTotallerNodeBase>& node) override;

private:
    explicit DSSpilledFirstPass(uint16_t levelCount) : m_image(levelCount) {}
    [[nodiscard]] uint32_t groupClosed(DSSubtotaller& group);
    [[nodiscard]] uint32_t moveSummariesOut(uint16_t level, bool always);
    // After a record: the first-level groups spilled are dropped from the
    // tree, and the open groups learn where they start.
    void afterRecord();
    [[nodiscard]] uint32_t makeRootNode(std::unique_ptr<DSTotallerNodeBase>& node) const;

    std::unique_ptr<DSTotaller> m_partner;
    DSSpilledImage m_image;
    // The grids of the cross-tabs in groups, stored as each group closes.
    std::unique_ptr<DSSpilledGridPart> m_gridPart;
    // Entry L: level L's temporary file, made on first need.
    std::vector<std::unique_ptr<CSFile>> m_streams;
    DSTotallerRecordReader m_reader;
    // What spilled nodes read through; nothing is read from it while the
    // image is being filled.
    CSMemFile m_noStream;
    // The records taken before the one being routed now.
    uint32_t m_taken = 0;
    bool m_namesLost = false;
    bool m_holdAll = false;
    bool m_finished = false;
};
