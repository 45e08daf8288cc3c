#pragma once
// The totals of a data source as formatting, export and the automation
// model reach them: through the data source, which makes sure its totaller
// is in memory first and, for a drill-down, turns the caller's group paths
// into paths of its base's totaller and back.
//
// DSTotalsAccess is the totaller's side, DSTotalsForwarder the data
// source's: a data source derives from the forwarder and tells it how to
// get its totaller and its base path.
#include "data/parameters/GroupPath.h"
#include "data/totals/DSGroupPath.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CSObject;
class CSRecordArchive;
class DSFieldDataValue;
class RDReportObject;

// The index path of a totaller tree and the key path of a group, level for
// level (tree index n - 1 is key n).
DSGroupPath ToTreePath(const GroupPath& path);
GroupPath ToKeyPath(const DSGroupPath& path);

// What names one group to a caller: its key path, its name and its
// records.
struct DSGroupDescriptor {
    GroupPath path;
    CString name;
    uint32_t firstRecord = 0;
    uint32_t recordCount = 0;
};

// An iterator of the totaller over groups; its path is the group's.
class DSTotalsGroupIterator {
public:
    virtual ~DSTotalsGroupIterator() = default;
    const GroupPath& getPath() const { return m_path; }
    void setPath(const GroupPath& path) { m_path = path; }
    // The group's first record and its record count; a status.
    [[nodiscard]] virtual uint32_t getRecordRange(uint32_t& firstRecord, uint32_t& recordCount) = 0;
    // The group's name as the totaller makes it; empty when it has none.
    [[nodiscard]] virtual uint32_t getGroupName(CString& name)
    {
        name.Empty();
        return 0;
    }
    // The group at `index` among the groups of this one's level under the
    // same parent; none (status 0) past the last. A totaller that cannot
    // step sideways answers 14596.
    [[nodiscard]] virtual uint32_t getGroupAt(uint32_t index, std::unique_ptr<DSTotalsGroupIterator>& group);
    // The group directly below this one whose group value equals `value`;
    // none (status 0) when no such group was made. A totaller that keeps no
    // group values answers 14596.
    [[nodiscard]] virtual uint32_t findSubgroup(DSFieldDataValue& value,
        std::unique_ptr<DSTotalsGroupIterator>& subgroup);
    // The group's path, name and records; the first failure.
    [[nodiscard]] uint32_t getDescriptor(DSGroupDescriptor& descriptor);

private:
    GroupPath m_path;
};

// The summary information of one group: its name, its first record (an
// output position), its record count and the groups directly below it.
struct DSGroupSummaryInfo {
    CString name;
    uint32_t firstRecord = 0;
    uint32_t recordCount = 0;
    uint32_t childCount = 0;
};

class DSTotalsAccess {
public:
    // Record counters of levels 0 (the report) to 25.
    static constexpr uint16_t CounterCount = 26;

    virtual ~DSTotalsAccess() = default;
    // The records counted at `level` (0 to 25).
    virtual uint32_t getRecordCounter(uint16_t level) const = 0;
    // The size the records of `level` weigh.
    virtual uint32_t getLevelSize(uint16_t level) const = 0;
    [[nodiscard]] virtual uint32_t createGroupIterator(uint16_t level, const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) = 0;
    [[nodiscard]] virtual uint32_t getGroupIterator(const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator) = 0;
    [[nodiscard]] virtual uint32_t getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path) = 0;
    // Writes the totals below `path` (none: all of them) into `archive`.
    [[nodiscard]] virtual uint32_t writeTotals(const GroupPath* path, CSRecordArchive& archive) = 0;
    // The group `path` names; a totals view that keeps no group
    // information answers 14596.
    [[nodiscard]] virtual uint32_t getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info);
    // The grid the group of `level` holding output position `position`
    // computed for the cross-tab `crossTab` (the totaller keeps it); none,
    // status 0, when the group totals no such cross-tab. A totals view that
    // keeps no grids answers 14596.
    [[nodiscard]] virtual uint32_t getGroupCrossTabGrid(uint16_t level, uint32_t position,
        const RDReportObject* crossTab, CSObject*& grid);
    // The level whose sections hold the cross-tab `crossTab`; false when
    // no level totals it.
    virtual bool findCrossTabLevel(const RDReportObject* crossTab, uint16_t& level) const;
    // A count that is never the same for two states of the groups: while
    // it stays, each group keeps its records, positions and counters, and
    // what was read of them may be kept. False when the totals keep none.
    virtual bool getGroupsChangeCount(uint64_t& count) const
    {
        count = 0;
        return false;
    }
};

class DSTotalsForwarder {
public:
    // The data source's failures of these operations.
    static constexpr uint32_t ExportTotalsFailed = 31636;
    static constexpr uint32_t GroupAccessFailed = 31641;
    // exportTotals' targets.
    static constexpr uint32_t TargetFile = 0;
    static constexpr uint32_t TargetMemory = 1;
    // The memory file of an export grows by this much.
    static constexpr uint32_t MemoryGrowBytes = 1024;
    // The archive version of exported totals.
    static constexpr uint16_t ExportVersion = 0x0701;

    virtual ~DSTotalsForwarder() = default;

    // The totaller, loaded from its stream when it is stored; none when
    // the data source has none.
    virtual DSTotalsAccess* getTotaller() = 0;
    // The base path of the data source's parameters; none without.
    virtual const GroupPath* getBaseGroupPath() const = 0;

    // The caller's path for the totaller, and the totaller's for the caller.
    GroupPath toTotallerPath(const GroupPath& path) const;
    GroupPath fromTotallerPath(const GroupPath& path) const;

    // Loads the totaller; 0.
    uint32_t ensureTotaller()
    {
        (void)getTotaller();
        return 0;
    }
    // Without a totaller: 0 and no iterator. The iterator's path is the
    // caller's.
    [[nodiscard]] uint32_t createGroupIterator(uint16_t level, const GroupPath& path,
        std::unique_ptr<DSTotalsGroupIterator>& iterator);
    [[nodiscard]] uint32_t getGroupIterator(const GroupPath& path, std::unique_ptr<DSTotalsGroupIterator>& iterator);
    [[nodiscard]] uint32_t getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path);
    // The sum of the 26 counters; 0 without a totaller.
    uint32_t getTotalRecordCount();
    // The counter of `level` (0 outside 0 to 25 or without a totaller).
    uint32_t getRecordCount(uint16_t level);
    // The totaller's groups change count; false without a totaller or
    // when it keeps none.
    bool getGroupsChangeCount(uint64_t& count);
    // The sum of the counters and that of each counter times its level's
    // size.
    void getCountTotals(uint32_t& records, uint32_t& weighted);
    // The summary information of the group at the caller's `path`; 0 and
    // an empty information without a totaller.
    [[nodiscard]] uint32_t getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info);
    // The grid of the cross-tab `crossTab` in a section of `level`, as the
    // group holding output position `position` computed it; 0 and none
    // without a totaller.
    [[nodiscard]] uint32_t getCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* crossTab,
        CSObject*& grid);
    // The same at the level whose sections hold `crossTab`; 0 and none
    // without a totaller or when no level totals it.
    [[nodiscard]] uint32_t getCrossTabGridAt(uint32_t position, const RDReportObject* crossTab, CSObject*& grid);
    // The value grid of a chart or map at a record: not built yet, 14596
    // and none.
    [[nodiscard]] uint32_t getValueGrid(CSObject* analysisObject, uint32_t recordIndex, CSObject*& grid);
    // The first record and record count of the group at `path`; 31641 with
    // the cause when the group cannot be had.
    [[nodiscard]] uint32_t getGroupRecordRange(const GroupPath& path, uint32_t& firstRecord, uint32_t& recordCount);

    // Writes the totals below `path` (none: all) into a file on
    // `descriptor` (target 0) or into a block of memory (target 1) that
    // `memory` and `size` then give; the caller frees the block with
    // FreeExportedTotals. 31636 without a totaller, with cause 14535 for
    // descriptor -1, with cause 14594 for another target or when the
    // archive cannot be made, and with the totaller's failure as cause;
    // 14594 when the block cannot be had. Both out values stay 0 on any
    // failure.
    [[nodiscard]] uint32_t exportTotals(const GroupPath* path, uint32_t target, int descriptor, void*& memory,
        size_t& size);
};

// Frees a block exportTotals gave.
void FreeExportedTotals(void* memory, size_t size);

// Where the blocks of exported totals come from: anonymous read-write
// pages of DSMapExportBlock, unless another source is installed (one that
// gives such pages or none, as a test does to run out of memory). Returns
// the one before; none installs DSMapExportBlock.
using DSExportBlockAllocator = void* (*)(size_t size);
void* DSMapExportBlock(size_t size);
DSExportBlockAllocator SetDSExportBlockAllocator(DSExportBlockAllocator allocator);
