#pragma once
// The totaller of a data source: the root of a tree of groups mirroring the
// report's grouping. Each selected record of the first pass is routed down
// the tree, making groups as new group values appear, and folded into the
// summaries of every group on its way; the end of the pass closes the open
// groups and gives every record its number and output position.
#include "data/totals/DSGroupPath.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSRecordFieldReads.h"
#include "totals/summaries/DSSummaryReadPlan.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSGroupSorting.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotallerBase.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSStatusSink;
class CString;
class DSCachedDataValue;
class DSCrossTabGrid;
class DSGridObjectView;
class DSGridRecordSource;
class DSGridValueBase;
class DSLevelCrossTab;
class DSRecord;
class DSSpilledPartner;
class DSGroupSubtotalInfo;
class DSSubtotalInfo;
class DSTotallerNode;
class DSTotallerInfo;
class DSValueGridDefinitionView;
class RDReportObject;

// What the totaller reads again from the data source's records after the
// pass, by record number.
struct DSTotallerRecordReader {
    // The group name the record interface makes for the record numbered
    // `number` with the group options of `level`.
    std::function<uint32_t(uint16_t level, uint32_t number, CString& name)> groupName;
    // The numeric result of `level`'s specified-order formula for the
    // record numbered `number`.
    std::function<uint32_t(uint16_t level, uint32_t number, double& value)> specifiedOrderValue;
};

class DSTotaller : public DSTotallerBase {
public:
    static constexpr uint16_t LevelCount = 26;

    // A totaller over `info` (one use taken). `sequential`: the records
    // arrive in group order, so each level matches only its last group and,
    // when the info needs no group sort, a group closes as soon as the next
    // one starts. 14594 when memory is short, 30338 with the cause when the
    // tree cannot be initialized.
    // A drill-down data source passes what its parent's totaller gave for
    // the drilled group (not owned; it outlives the totaller).
    [[nodiscard]] static uint32_t create(DSTotallerInfo* info, bool sequential, std::unique_ptr<DSTotaller>& made,
        const DSDrillDownSummaries* drillDown = nullptr);
    ~DSTotaller() override;
    DSTotaller(const DSTotaller&) = delete;
    DSTotaller& operator=(const DSTotaller&) = delete;

    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record) override;
    // A totaller of a group's detail data: `record`, the record numbered
    // `rowIndex` within the group.
    [[nodiscard]] virtual uint32_t accumulateDetail(DSRecord& record, uint32_t rowIndex)
    {
        (void)rowIndex;
        return accumulateRecord(record);
    }
    // A totaller of a group's detail data, when `group` closes with
    // records: finishes its pass (a chart's also hands its value grid on).
    [[nodiscard]] virtual uint32_t finishDetail(const DSSubtotaller& group)
    {
        (void)group;
        return finishPass();
    }
    // Closes the open groups, numbers the records in group order, sorts,
    // cuts and arranges the groups and completes the percentages, with
    // `sink` attached while it runs.
    [[nodiscard]] uint32_t finishPass(CSStatusSink* sink = nullptr) override;

    // Groups made at `level` (1 for the report); 0 past the levels.
    uint32_t getGroupCount(uint16_t level) const override { return level < LevelCount ? m_groupCounts[level] : 0; }
    void countGroup(uint16_t level) override
    {
        if (level < LevelCount) {
            ++m_groupCounts[level];
            ++m_groupsMade;
        }
    }
    // A count that moves with every group counted at any level and that no
    // other totaller has had: while it stays, every level's counter does.
    uint64_t getGroupsMadeCount() const { return m_groupsMade; }
    // The records accumulated.
    uint32_t getRecordCount() const override { return m_root ? m_root->getRecordCount() : 0; }
    // The groups of all levels and the report: the sum of the counters.
    uint32_t getTotalGroupCount() const override;
    // The groups, and the summary values they hold: each level's counter
    // times its number of summaries.
    void getGroupAndSummaryCounts(uint32_t& groups, uint32_t& summaryValues) const override;
    // Whether another group of `level` follows, under the same parent, the
    // one holding output position `position`; false for the report.
    bool hasFollowingGroup(uint32_t position, uint16_t level) const override;
    // Whether a group of `level` holds output position `position`: true for
    // the report; else `path` (when asked) names the group and `name`
    // (when asked) receives its name, false when that fails.
    bool isPositionInGroup(uint16_t level, uint32_t position, DSGroupPath* path, CString* name) const;
    // How the levels read the record being accumulated: started on it for
    // the length of accumulateRecord.
    DSRecordFieldReads& getFieldReads() { return m_fieldReads; }
    // What a level asks of the totaller info for each record, taken once
    // when the first record arrives: the infos stay while records are
    // accumulated.
    struct LevelPlan {
        DSSubtotalInfo* info = nullptr;
        // Only on a group level.
        const DSGroupSubtotalInfo* group = nullptr;
        bool summarised = false;
        // The level's accumulated summaries.
        DSSummaryReadPlan summaries;
        // The level writes each record's group index into the record.
        bool writesGroupIndex = false;
    };
    // The plan of `level`; 14596 past the levels, 14594 when memory is
    // short.
    [[nodiscard]] uint32_t getLevelPlan(uint16_t level, const LevelPlan*& plan)
    {
        if (level < m_levelPlans.size() && m_levelPlans[level].info) {
            plan = &m_levelPlans[level];
            return Status::Ok;
        }
        return makeLevelPlans(level, plan);
    }
    DSReportSubtotaller* getRoot() const { return m_root.get(); }
    // A count that changes with every record taken and every pass closed,
    // and that no other totaller has had: while it stays, the groups keep
    // their records, positions and counts. False while a spilled partner
    // shares the groups (it frees them as it goes).
    bool getGroupsChangeCount(uint64_t& count) const;
    // Whether groups are reordered after the pass: they then close once
    // their places are known.
    bool sortsGroups() const { return m_sortsGroups; }
    // The pass is closed: its groups are sorted, cut and given their
    // output positions.
    bool isFinished() const { return m_finished; }
    // How the groups of `level` are sorted and cut after the pass: made
    // from the level's group options; a caller that knows more (ties kept)
    // sets it before the first record. False past the group levels or once
    // records have arrived.
    bool setGroupSelection(uint16_t level, const DSGroupSelection& selection);
    const DSGroupSelection* getGroupSelection(uint16_t level) const;

    // A level's hierarchy had a cycle of parents, cut at the end of the
    // pass.
    bool brokeHierarchyCycle() const { return m_brokeCycle; }

    // Whether the first pass is to be kept spilled as its groups close
    // (a spilled first pass wraps the tree): the records arrive in group
    // order, the info allows spilling and so does the data source's view
    // (`viewAllows`). No size threshold is involved. The process setting
    // can force it off, or on whenever the records and the info allow it,
    // whatever the view says.
    bool mustSpillTotaller(bool viewAllows = true) const;
    // While a spilled first pass wraps the tree: the pass (not owned),
    // which holds the groups closed so far. Its nodes then answer for the
    // spilled groups too (DSTotallerNodeBase).
    void setSpilledPartner(DSSpilledPartner* partner) { m_spilledPartner = partner; }
    DSSpilledPartner* getSpilledPartner() const { return m_spilledPartner; }
    bool hasSpilledPartner() const { return m_spilledPartner != nullptr; }

    enum class Spilling : uint8_t { whenAllowed, always, never };
    static void setSpilling(Spilling spilling);
    static Spilling getSpilling();

    // Called with every group once it has closed (its summaries finished):
    // a spilling first pass takes the group from here. A failure ends the
    // accumulation with that status.
    using GroupClosedHandler = std::function<uint32_t(DSSubtotaller& group)>;
    void setGroupClosedHandler(GroupClosedHandler handler) { m_closedHandler = std::move(handler); }
    const GroupClosedHandler& getGroupClosedHandler() const { return m_closedHandler; }

    void setRecordReader(DSTotallerRecordReader reader) { m_recordReader = std::move(reader); }
    const DSTotallerRecordReader& getRecordReader() const { return m_recordReader; }

    // With a spilled partner, the look-ups below answer only for groups in
    // memory, named by their paths in the whole tree (the spilled groups
    // counted); the partner answers for all.
    // The group `path` names; 14596 for a path that leads past the tree.
    [[nodiscard]] uint32_t findGroup(const DSGroupPath& path, DSSubtotaller*& group) const;
    // A node for the group `path` names; 30350 with cause 30347 for a path
    // past the tree or deeper than its levels.
    [[nodiscard]] uint32_t getNodeForPath(const DSGroupPath& path, std::unique_ptr<DSTotallerNode>& node) const;
    // A node for the group of `level` holding output position `position`
    // (`byPosition`) or record number `position`. With no records none;
    // 30350 with cause 30347 for a level past the info's, with cause 30392
    // for a position past the records, without a cause when no group of a
    // level holds it.
    [[nodiscard]] uint32_t getNodeForRecord(uint16_t level, uint32_t position,
        std::unique_ptr<DSTotallerNode>& node, bool byPosition = true) const;
    // The first child of `node` whose group name is `name` exactly, with
    // trailing white space taken off each name when `trim` is set; none
    // with status 0.
    [[nodiscard]] uint32_t findChildByName(const DSTotallerNode& node, const CString& name,
        std::unique_ptr<DSTotallerNode>& child, bool trim) const;
    // For a drill-down into the group `path` names: a copy of the summaries
    // of the group and of each of its ancestors, the report's first. 30347
    // for a path past the tree, 14594 when a copy cannot be made.
    [[nodiscard]] uint32_t copyDrillDownSummaries(const DSGroupPath& path,
        std::vector<std::unique_ptr<DSSummaryUnion>>& copies) const;
    // What a drill-down into the group `path` names takes: the copies
    // above and each level's merge flag; nothing for the report itself.
    [[nodiscard]] uint32_t getGroupPathSummaries(const DSGroupPath& path, DSDrillDownSummaries& out) const;
    [[nodiscard]] uint32_t locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const;
    // The grid that the group of `level` holding output position
    // `position` computed for the cross-tab `object` when it closed (the
    // group keeps it). None, status 0, when the group totals no such
    // cross-tab or the position lies at or past the records; 14596 when no
    // group of the level holds the position.
    [[nodiscard]] uint32_t getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* object,
        DSCrossTabGrid*& grid) const override;
    // The cross-tab totaller behind that grid; none as above.
    [[nodiscard]] uint32_t getGroupCrossTab(uint16_t level, uint32_t position, const RDReportObject* object,
        const DSLevelCrossTab*& crossTab) const;

    // The chart and map grids filled from the tree when formatting needs
    // them, and a group's cross-tab computed on demand (DSChartGridFilling
    // and DSGroupCrossTab of the chart grids).
    // By the kind of the grid's definition: a detail chart of each record or
    // of its own groups, a group chart from the summaries; 14596 for other
    // kinds. Every failure is 30358 with the cause.
    [[nodiscard]] uint32_t fillValueGrid(uint32_t position, DSGridValueBase& grid, DSGridRecordSource& records) const;
    // A group chart: the node of `level` at output position `position`, a
    // row per child (the first `levelOffset` levels below it are charted;
    // with two "on change of" fields the grandchildren are columns), row 0
    // the node's own totals when the definition asks for a grand total.
    [[nodiscard]] uint32_t fillGroupValueGrid(const DSValueGridDefinitionView& view, uint16_t levelOffset,
        uint16_t level, uint32_t position, DSGridValueBase& grid) const;
    // A chart of each record of the group at `position`: a row per record;
    // 14596 when no group holds the position.
    [[nodiscard]] uint32_t fillDetailRows(const DSValueGridDefinitionView& view, uint32_t position,
        DSGridValueBase& grid, DSGridRecordSource& records) const;
    // A chart of the records' own groups, totalled now for the group at
    // `position`.
    [[nodiscard]] uint32_t fillDetailChart(const DSValueGridDefinitionView& view, uint32_t position,
        DSGridValueBase& grid, DSGridRecordSource& records) const;
    // The colour of a group chart's row from a group's value and, for a
    // chart of one value, the group's summary (`node`, when given and
    // `set`). 14596 without highlighting items or without an "on change
    // of" field.
    [[nodiscard]] static uint32_t chooseSummaryColour(const DSValueGridDefinitionView& view,
        const DSTotallerNode* node, const void* value, DSGridValueBase& grid, uint32_t row, bool set);
    // The grid (one use for the caller) of the cross-tab `description`
    // names for the group of `level` holding output position `position`;
    // an empty grid when no record of the group passes. Every failure is
    // 30358 with the cause.
    [[nodiscard]] uint32_t computeGroupCrossTab(const DSCrossTabTotallerInfo::Description& description,
        uint16_t level, uint32_t position, DSGridRecordSource& records, const DSGridObjectView* gridObject,
        DSCrossTabGrid*& grid) const;

protected:
    DSTotaller(DSTotallerInfo* info, bool sequential);
    // Makes the report group and what the levels sort by.
    [[nodiscard]] uint32_t startTree();
    // Drops the groups once their results were taken.
    void releaseTree()
    {
        m_root.reset();
        m_groupsChanges.fetch_add(1, std::memory_order_release);
    }

private:
    [[nodiscard]] uint32_t closePass();
    // getLevelPlan when the plans are not yet made.
    [[nodiscard]] uint32_t makeLevelPlans(uint16_t level, const LevelPlan*& plan);
    [[nodiscard]] uint32_t takeSelections();
    [[nodiscard]] uint32_t sortGroupsBelow(DSSubtotaller& group, uint32_t& dropped);

    std::unique_ptr<DSReportSubtotaller> m_root;
    std::array<uint32_t, LevelCount> m_groupCounts{};
    bool m_finished = false;
    bool m_sortsGroups = false;
    bool m_brokeCycle = false;
    // Entry L - 1 for group level L; a level without one keeps its order.
    std::vector<std::unique_ptr<DSGroupSelection>> m_selections;
    DSTotallerRecordReader m_recordReader;
    GroupClosedHandler m_closedHandler;
    DSSpilledPartner* m_spilledPartner = nullptr;
    // The totaller's serial in the high half, its changes in the low.
    std::atomic<uint64_t> m_groupsChanges;
    // The totaller's serial in the high half, the groups counted in the low.
    uint64_t m_groupsMade;
    DSRecordFieldReads m_fieldReads;
    // Entry L for level L, made with the first plan asked.
    std::vector<LevelPlan> m_levelPlans;
};

// The totaller of a chart or grid of detail data placed at a group level:
// each group of the level has one over the detail info, fed the group's
// records and finished when the group closes. The chart and map grids
// derive their own (they build the objects' value grids).
class DSDetailTotaller : public DSTotaller {
public:
    // 14596 for an info that is not a detail one, 14594 when memory is
    // short.
    [[nodiscard]] static uint32_t create(DSTotallerInfo* info, std::unique_ptr<DSTotaller>& made);
    bool isMainTotaller() const override { return false; }

protected:
    DSDetailTotaller(DSTotallerInfo* info, bool sequential) : DSTotaller(info, sequential) {}
};

// What makes the totaller of a detail info for each group of its level:
// the chart and map layer installs one that builds the objects' value
// grids; without one (and for infos it does not take) a DSDetailTotaller.
using DSDetailTotallerMaker = uint32_t (*)(DSTotallerInfo* info, std::unique_ptr<DSTotaller>& made);
// Returns the previous maker; none restores the plain one.
DSDetailTotallerMaker SetDSDetailTotallerMaker(DSDetailTotallerMaker maker);
[[nodiscard]] uint32_t MakeDetailTotaller(DSTotallerInfo* info, std::unique_ptr<DSTotaller>& made);
