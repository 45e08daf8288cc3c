#pragma once
// The groups of a totaller tree. A subtotaller holds what one group counts
// and sums (its summary union), the place of its records in accumulation
// and in output order, and the node of its child groups, one per distinct
// value of the next level's group field. The report subtotaller is level
// 0; a merged group stands for several runs of records taken out of their
// own groups (the others of a top-N, a drilled group) and maps positions
// to record numbers through those runs.
#include "data/records/DSDataContext.h"
#include "data/values/DSDataValue.h"
#include "foundation/object/CSObject.h"
#include "totals/summaries/DSSummaryUnion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class DSGroupSubtotaller;
class DSGroupSubtotalInfo;
class CString;
class DSLevelCrossTab;
class DSRecord;
class DSGroupPositionList;
struct DSGroupSelection;
class DSSubgroupNode;
class DSSubtotalInfo;
class DSSubtotaller;
class DSTotaller;

// The child groups of a node, owned, in the node's order.
using DSGroupSubtotallerList = std::vector<std::unique_ptr<DSSubtotaller>>;

// Where a located record stands among the groups: the outermost level at
// which it starts a group and at which it ends one, and the level of an
// unnamed specified-order group (65535 for none).
struct DSRecordLocation {
    static constexpr uint16_t NoLevel = 65535;
    // What a record located in a single merged group reads as its
    // specified-order value: it belongs to no named group.
    static constexpr double MergedOrderValue = -100.0;
    DSRecordGroupMarks marks;
    uint16_t specialGroupLevel = NoLevel;
    // The position lies at or past the last record.
    bool pastEnd = false;
    // Set for a record of a single merged group (a drilled group, the
    // others) on a level with a specified-order field: the data source
    // writes `orderValue` into the record's buffer for that field.
    RDFieldDefinition* orderField = nullptr;
    double orderValue = 0.0;
};

class DSSubtotaller : public CSObject {
public:
    DSSubtotaller(DSTotaller& totaller, uint16_t level, DSSubgroupNode* parent);
    ~DSSubtotaller() override;
    DSSubtotaller(const DSSubtotaller&) = delete;
    DSSubtotaller& operator=(const DSSubtotaller&) = delete;

    // Makes the summary union and, above the deepest level, the node of
    // the child groups. 30338 with the cause.
    [[nodiscard]] uint32_t initialize();

    // Counts the record, folds it into the summaries and passes it to the
    // group of the next level; `index` is the group's among its siblings.
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record, uint32_t index = 0);
    // Closes the deepest open group first and this one last.
    [[nodiscard]] uint32_t closeOpenGroups();
    // Folds the summaries the outer levels derive from this one into the
    // open groups above, then finishes them; once.
    [[nodiscard]] uint32_t closeGroup();
    // Finishes the totallers of the group's detail data, each handing its
    // grid on; nothing for a group without records.
    [[nodiscard]] uint32_t handOverDetailGrids();
    // Merges this group's results into each ancestor that derives
    // summaries from this level, up to the level's outermost dependent
    // level (at least `lowestLevel`).
    [[nodiscard]] uint32_t rollUpToAncestors(uint16_t lowestLevel);
    // Numbers the records group by group from `next`, closing each group
    // after its children unless groups closed as they ended or are sorted.
    [[nodiscard]] uint32_t assignRecordRanges(uint32_t& next);
    // Gives the output positions group by group from `next`, closing the
    // groups of a tree whose groups are sorted.
    [[nodiscard]] uint32_t assignPositions(uint32_t& next);
    // The record number at output position `position`, with the group
    // marks of the record. 14596 when no group holds the position.
    [[nodiscard]] virtual uint32_t locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const;

    // Completes the percentage summaries of this group and, above `limit`,
    // of the groups below it: `ancestors[L]` holds the summaries of the
    // group's ancestor at level L (this group's are set here).
    [[nodiscard]] uint32_t computePercentages(DSSummaryUnion** ancestors, uint16_t limit);

    // Whether a group of `level` follows the one holding output position
    // `position` under the same parent at that level's parent.
    bool hasFollowingGroup(uint32_t position, uint16_t level) const;

    // The text of the group's value and, on a group level, a new value the
    // caller releases (a date, time or date-time turned into its period's
    // value); the report's text is empty and it has no value.
    [[nodiscard]] virtual uint32_t getGroupValueText(CString& text, DSCachedDataValue*& value) const;
    // The name the group shows: the text of its held value, or the name
    // the data source makes from the group's first record (a group without
    // held values and `keepValues`: empty). 14596 when the name needs a
    // record and there is none to read.
    [[nodiscard]] virtual uint32_t getGroupName(CString& text, bool keepValues) const;
    // 1 for the single group of a drilled level and for the others of a
    // top N, 0 for a group uniting equal groups of several parents and for
    // every group that is not merged.
    virtual uint16_t getMergeFlag() const { return 0; }
    // On a level in specified order, a group of records that match no
    // named group; the record number serves a level whose order value is
    // not held.
    bool isUnnamedSpecifiedGroup(uint32_t recordNumber) const;
    // Spilling belongs to a later stage: no group has a spilled partner
    // and no node keeps a single child yet.
    bool isSpilling() const { return false; }

    uint16_t getLevel() const { return m_level; }
    uint32_t getFirstRecordNumber() const { return m_firstNumber; }
    uint32_t getFirstPosition() const { return m_firstPosition; }
    uint32_t getRecordCount() const { return m_recordCount; }
    bool contains(uint32_t position) const
    {
        return m_recordCount != 0 && position >= m_firstPosition && position - m_firstPosition < m_recordCount;
    }
    bool isClosed() const { return m_closed; }
    DSSubgroupNode* getSubgroupNode() const { return m_node.get(); }
    // One totaller per chart or grid of detail data placed at the level,
    // fed this group's records.
    const std::vector<std::unique_ptr<DSTotaller>>& getDetailTotallers() const { return m_details; }
    // One totaller per cross-tab placed at the level, fed this group's
    // records; each holds the group's grid once the group closed.
    const std::vector<std::unique_ptr<DSLevelCrossTab>>& getCrossTabTotallers() const { return m_crossTabs; }
    // Turns each cross-tab totaller into the group's grid; nothing for a
    // merged group or one without records.
    [[nodiscard]] uint32_t finishCrossTabs();
    DSSubgroupNode* getParentNode() const { return m_parent; }
    // A group moved under another parent of its level.
    void setParentNode(DSSubgroupNode* parent) { m_parent = parent; }
    DSSummaryUnion& getSummaries() { return m_summaries; }
    const DSSummaryUnion& getSummaries() const { return m_summaries; }
    DSTotaller& getTotaller() const { return m_totaller; }
    DSSubtotalInfo* getLevelInfo() const;
    virtual bool isMerged() const { return false; }
    void addRecords(uint32_t count) { m_recordCount += count; }
    // The first record number and position of a group made with a known
    // place.
    void startAt(uint32_t number) { m_firstNumber = m_firstPosition = number; }
    void dropRecords(uint32_t count) { m_recordCount -= count < m_recordCount ? count : m_recordCount; }

protected:
    // accumulateRecord's work on this group's own: the index written, the
    // summaries, the count (`rowIndex` the record's place among the
    // group's records).
    [[nodiscard]] uint32_t takeRecord(DSRecord& record, uint32_t index, uint32_t& rowIndex);
    // accumulateRecord's work once the groups below took the record: the
    // cross-tabs and the totallers of detail data placed at the level.
    [[nodiscard]] uint32_t feedLevelTotallers(DSRecord& record, uint32_t rowIndex);
    [[nodiscard]] uint32_t takeDrillDownSummaries();
    [[nodiscard]] uint32_t makeCrossTabTotallers();
    [[nodiscard]] uint32_t finishClosedGroup();
    // On a main totaller's level of `info`.
    void writeGroupIndex(DSRecord& record, uint32_t index, const DSGroupSubtotalInfo& info) const;

    DSTotaller& m_totaller;
    uint16_t m_level;
    DSSubgroupNode* m_parent;
    std::unique_ptr<DSSubgroupNode> m_node;
    DSSummaryUnion m_summaries;
    std::vector<std::unique_ptr<DSTotaller>> m_details;
    std::vector<std::unique_ptr<DSLevelCrossTab>> m_crossTabs;
    uint32_t m_firstNumber = 0;
    uint32_t m_firstPosition = 0;
    uint32_t m_recordCount = 0;
    bool m_closed = false;
    bool m_summariesReady = false;
};

class DSReportSubtotaller final : public DSSubtotaller {
public:
    explicit DSReportSubtotaller(DSTotaller& totaller) : DSSubtotaller(totaller, 0, nullptr) {}
    // Also marks the first record as the start and the last as the end of
    // the report.
    [[nodiscard]] uint32_t locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const override;
};

class DSGroupSubtotaller : public DSSubtotaller {
public:
    // Holds a copy of `firstValue` (none for a record without a value).
    DSGroupSubtotaller(DSTotaller& totaller, uint16_t level, DSSubgroupNode* parent);
    ~DSGroupSubtotaller() override;
    // Keeps a copy of the group's value; 14594 when it cannot be made.
    [[nodiscard]] uint32_t holdValue(RDFieldDefinition* field, const void* bytes);
    // Keeps a copy of the second group value (none: no value).
    [[nodiscard]] uint32_t holdSecondValue(RDFieldDefinition* field, const void* bytes);
    // The held value's bytes, none for a group of records without one.
    const void* getFirstValue() const { return m_heldBytes; }
    const void* getSecondValue() const { return m_secondHeldBytes; }
    bool holdsValue() const { return m_held != nullptr; }
    [[nodiscard]] uint32_t getGroupValueText(CString& text, DSCachedDataValue*& value) const override;
    [[nodiscard]] uint32_t getGroupName(CString& text, bool keepValues) const override;

    // On a hierarchical level: the group's own identity and its parent's,
    // read from the group's first record; 14594 when a copy fails.
    [[nodiscard]] uint32_t captureHierarchyValues(DSRecord& record, RDFieldDefinition* identity,
        RDFieldDefinition* parentIdentity);
    const void* getIdentity() const;
    const void* getParentIdentity() const;
    // Depth in the level's hierarchy (0 a root, -1 before it is built) and
    // the number of hierarchy children.
    int16_t getHierarchyLevel() const { return m_hierarchyLevel; }
    uint32_t getHierarchyChildCount() const { return m_hierarchyChildren; }
    void placeInHierarchy(int16_t level, uint32_t children)
    {
        m_hierarchyLevel = level;
        m_hierarchyChildren = children;
    }

private:
    DSCachedDataValue* m_held = nullptr;
    DSCachedDataValue* m_secondHeld = nullptr;
    // The held values' bytes, taken as they are held: every record routed
    // to the level reads them.
    const void* m_heldBytes = nullptr;
    const void* m_secondHeldBytes = nullptr;
    DSCachedDataValue* m_identity = nullptr;
    DSCachedDataValue* m_parentIdentity = nullptr;
    int16_t m_hierarchyLevel = -1;
    uint32_t m_hierarchyChildren = 0;
};

class DSMergedGroupSubtotaller final : public DSGroupSubtotaller {
public:
    DSMergedGroupSubtotaller(DSTotaller& totaller, uint16_t level, DSSubgroupNode* parent, uint16_t mergeFlag = 1)
        : DSGroupSubtotaller(totaller, level, parent), m_mergeFlag(mergeFlag)
    {
    }
    bool isMerged() const override { return true; }
    uint16_t getMergeFlag() const override { return m_mergeFlag; }
    // The level's others name.
    [[nodiscard]] uint32_t getGroupValueText(CString& text, DSCachedDataValue*& value) const override;
    // A run of `count` records from record number `first`; runs stay in
    // order of their first numbers and runs that touch become one.
    [[nodiscard]] uint32_t addRange(uint32_t first, uint32_t count);
    const std::vector<std::pair<uint32_t, uint32_t>>& getRanges() const { return m_ranges; }
    // The group of others of a top N, named by the level's others name
    // rather than from its first record (that of a group it took in).
    void markAsOthers() { m_others = true; }
    bool isOthers() const { return m_others; }
    // Takes the source's summaries, records and record ranges, and its
    // child groups (DSSubgroupNode::mergeNodes). 30343 with the cause when
    // the summaries cannot be merged.
    [[nodiscard]] uint32_t mergeGroupInto(DSSubtotaller& source);
    // Without child groups the number comes from the runs in order.
    [[nodiscard]] uint32_t locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const override;
    void setPlace(uint32_t firstPosition, uint32_t recordCount)
    {
        m_firstPosition = firstPosition;
        m_recordCount = recordCount;
    }

private:
    uint16_t m_mergeFlag;
    bool m_others = false;
    std::vector<std::pair<uint32_t, uint32_t>> m_ranges;
};

// The child groups of one subtotaller, in ascending order of their values
// under the level's comparison (or in arrival order when the level matches
// only its last group), with the index of the child found last.
class DSSubgroupNode {
public:
    DSSubgroupNode(DSSubtotaller& owner, uint16_t childLevel) : m_owner(owner), m_level(childLevel) {}

    // Finds or makes the record's group and passes the record to it.
    [[nodiscard]] uint32_t routeRecord(DSRecord& record);
    // The group routeRecord passes the record to when the level matches
    // only its last group and the record holds that group's very value, its
    // index in `index`; none when routeRecord must decide. `status` is that
    // of the record's read, which a route would make first.
    [[nodiscard]] DSSubtotaller* lastGroupHolding(DSRecord& record, uint32_t& index, uint32_t& status);
    // The child holding output position `position`; none.
    DSSubtotaller* findChildByPosition(uint32_t position, uint32_t& index) const;
    // The child holding record number `number`: a binary search while the
    // children stay in record order, else the first child holding it or
    // the first single merged group on the way; none.
    DSSubtotaller* findChildByNumber(uint32_t number, uint32_t& index) const;
    // The child whose group value is `bytes` (none for no value); the out
    // index is where such a child belongs when there is none.
    DSGroupSubtotaller* findChildByValues(const void* bytes, uint32_t& index, const void* second = nullptr) const;
    // Below zero when the held values of `child` sort before `bytes` and
    // `second`; the second values count only when the first are equal and
    // either side has one.
    int32_t compareGroupValues(const DSGroupSubtotaller& child, const void* bytes, const void* second = nullptr) const;

    // Three-way order of two groups of this level by the selection's keys
    // (only the first with `firstOnly`); equal keys keep the order the
    // records arrived in.
    static int16_t compareForSort(const DSSubtotaller& a, const DSSubtotaller& b, const DSGroupSelection& selection,
        bool firstOnly);
    // Where `group` goes in `sorted`: after every entry that orders before
    // or with it.
    static uint32_t findSortedPosition(const DSGroupPositionList& sorted, const DSSubtotaller& group,
        const DSGroupSelection& selection);
    // Sorts and trims the children; the records of groups dropped without a
    // group of others are added to `dropped`. 14594 when the group of
    // others cannot be made, 30343 with the cause when merging fails.
    [[nodiscard]] uint32_t sortAndSelectGroups(const DSGroupSelection& selection, uint32_t& dropped);
    // After a sort by percentage: keeps the leading groups whose first-key
    // values reach the selection's percentage of the total, and removes the
    // rest (into `others`, or counted in `dropped`).
    [[nodiscard]] uint32_t selectTopPercentage(DSGroupPositionList& sorted, DSMergedGroupSubtotaller* others,
        const DSGroupSelection& selection, uint32_t& dropped);
    // After a top-N sort with ties kept: keeps the first N and the groups
    // tied with the last of them on the first key, and removes the rest.
    [[nodiscard]] uint32_t trimGroupsAfterTopN(DSGroupPositionList& sorted, DSMergedGroupSubtotaller* others,
        const DSGroupSelection& selection, uint32_t& dropped);
    // The source's child groups join these: one with the values of a child
    // here is merged into it (a child that is not merged yet is first
    // replaced by a merged group of its values), any other takes its place
    // among the children. The source's list ends empty. 30343 with the
    // cause when a merge fails.
    [[nodiscard]] uint32_t mergeNodes(DSSubgroupNode& source);
    // On a hierarchical level, hangs each group below the group whose
    // identity equals its parent identity and rebuilds the children in tree
    // order (each root in its place, then its hierarchy children depth
    // first); deeper levels are arranged the same. Groups caught in a cycle
    // of parents are cut loose as roots of their own, and `brokeCycle` is
    // set.
    [[nodiscard]] uint32_t buildHierarchy(bool& brokeCycle);

    uint16_t getLevel() const { return m_level; }
    DSSubtotaller& getOwner() const { return m_owner; }
    uint32_t getChildCount() const { return static_cast<uint32_t>(m_children.size()); }
    DSSubtotaller* getChild(uint32_t index) const
    {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }
    DSGroupSubtotallerList& children() { return m_children; }
    // Also forgets the texts already routed: the children may be about to
    // move.
    void forgetLastFound() const
    {
        m_lastFound = -1;
        m_routedTexts.clear();
    }

private:
    // What routing asks of the level, resolved with the first record
    // routed: the infos stay while the totaller accumulates.
    struct Route {
        bool resolved = false;
        bool drillDown = false;
        const DSSubtotalInfo* info = nullptr;
        const DSGroupSubtotalInfo* group = nullptr;
        RDFieldDefinition* field = nullptr;
        RDFieldDefinition* secondField = nullptr;
        uint16_t fieldPlace = 0;
        uint16_t secondPlace = 0;
        int32_t type = 0;
        bool text = false;
        // A number field whose order value 200.0 brings the second field.
        bool ordersByNumber = false;
        bool lastOnly = false;
        // Bytes of a value equal to a held value's, compared as they are,
        // are that value's group: the width of such a fixed type (0: none).
        uint32_t exactWidth = 0;
        // A record holding the last group's very bytes joins it without a
        // route (lastGroupHolding).
        bool joinsLastByBytes = false;
    };
    void resolveRoute();
    // Whether the value at `bytes` is a copy, unit for unit, of `child`'s
    // held value: its group under every condition of the level's type.
    bool holdsExactly(const DSGroupSubtotaller& child, const void* bytes) const;

    RDFieldDefinition* groupField() const;
    [[nodiscard]] uint32_t routeDrillDownRecord(DSRecord& record);

    DSSubtotaller& m_owner;
    uint16_t m_level;
    Route m_route;
    DSGroupSubtotallerList m_children;
    mutable int32_t m_lastFound = -1;
    // Each text a record routed here had, with the child it went to: a text
    // seen before needs no search, and so no collation. Exact texts only:
    // a text equal to a held one is equal under every collation.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    mutable std::unordered_map<std::u16string, DSGroupSubtotaller*, TextHash, std::equal_to<>> m_routedTexts;
};
