#pragma once
// What every totaller of a data source is: the in-memory tree of groups
// (DSTotaller) and the same groups kept in a spilled image
// (DSSpilledTotaller). Both are made over a totaller info, of which the
// totaller holds one use, and answer the same questions about their
// groups; the data source's adapters ask them through these operations.
#include "foundation/object/CSObject.h"
#include "totals/summaries/DSSummaryUnion.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSStatusSink;
class CString;
class DSCachedDataValue;
class DSCrossTabGrid;
class DSRecord;
class DSTotallerInfo;
class DSTotallerNode;
class RDReportObject;

// What the totaller of a drill-down data source takes from its parent's:
// entry L of each for level L of the drilled group's path (0 the report).
// The summaries stand in for the levels above the drilled group, which are
// not summarised from records; a set merge flag makes its level a single
// merged group.
struct DSDrillDownSummaries {
    std::vector<std::unique_ptr<DSSummaryUnion>> summaries;
    std::vector<uint16_t> mergeFlags;
};

class DSTotallerBase : public CSObject {
public:
    ~DSTotallerBase() override;
    DSTotallerBase(const DSTotallerBase&) = delete;
    DSTotallerBase& operator=(const DSTotallerBase&) = delete;

    // Folds one selected record of the first pass into the groups.
    [[nodiscard]] virtual uint32_t accumulateRecord(DSRecord& record) = 0;
    // Ends the first pass, with `sink` attached while it runs.
    [[nodiscard]] virtual uint32_t finishPass(CSStatusSink* sink = nullptr) = 0;
    // The grid that the group of `level` holding output position
    // `position` computed for the cross-tab `object`; none, status 0, when
    // the group keeps no such grid.
    [[nodiscard]] virtual uint32_t getGroupCrossTabGrid(uint16_t level, uint32_t position,
        const RDReportObject* object, DSCrossTabGrid*& grid) const = 0;
    // The groups of all levels and the report.
    virtual uint32_t getTotalGroupCount() const = 0;
    // The groups of `level` (1 for the report); 0 past the levels.
    virtual uint32_t getGroupCount(uint16_t level) const = 0;
    // The groups, and the summary values they hold: each level's groups
    // times its number of summaries.
    virtual void getGroupAndSummaryCounts(uint32_t& groups, uint32_t& summaryValues) const = 0;
    // A group of `level` was made; only a tree that makes groups counts.
    virtual void countGroup(uint16_t level) { (void)level; }
    // Drops what look-ups remember; answers stay the same.
    virtual void releaseCaches() {}
    // The data source's own totaller, not one of a chart or grid of detail
    // data: only it writes group indices into the records.
    virtual bool isMainTotaller() const { return true; }
    // Whether another group of `level`, under the same parent, follows the
    // one holding output position `position`; false for the report.
    virtual bool hasFollowingGroup(uint32_t position, uint16_t level) const = 0;
    // The records accumulated.
    virtual uint32_t getRecordCount() const = 0;
    // The records arrive in group order.
    virtual bool isSequential() const { return m_sequential; }
    // Groups close as soon as the next group of their level starts.
    virtual bool closesGroupsEarly() const { return m_closesEarly; }
    // The bytes of the stream the groups are spilled to; 0 in memory.
    virtual uint32_t getSpillStreamLength() const { return 0; }
    // Before the records under the totaller change.
    virtual void prepareForStateChange() {}
    // The text of `node`'s group value and, on a group level, a new value
    // the caller releases; the totaller itself plays no part.
    [[nodiscard]] virtual uint32_t getNodeGroupValue(CString& text, DSCachedDataValue*& value,
        const DSTotallerNode& node) const;

    DSTotallerInfo* getTotallerInfo() const { return m_info; }
    // The sink of the pass that runs now: a different one is taken (one
    // reference) and the one held before given up.
    void setStatusSink(CSStatusSink* sink);
    CSStatusSink* getStatusSink() const { return m_statusSink; }
    // For a drill-down totaller: the parent's summaries of `level`, and
    // whether the level is one merged group; none and 0 otherwise.
    const DSSummaryUnion* getDrillDownSummaries(uint16_t level) const;
    uint16_t getDrillDownMergeFlag(uint16_t level) const;

protected:
    // Over `info` (one use taken; none for a spilled totaller still to be
    // loaded).
    DSTotallerBase(DSTotallerInfo* info, bool sequential, bool closesEarly);

    DSTotallerInfo* m_info;
    CSStatusSink* m_statusSink = nullptr;
    // Not owned; it outlives the totaller.
    const DSDrillDownSummaries* m_drillDown = nullptr;
    bool m_sequential;
    bool m_closesEarly;
};
