#pragma once
// A window onto one group of a master data source: it reads nothing of its
// own. Its record 0 is the group's first record, its record count the
// group's, and a read maps the number into the master's range and lets the
// master read it, marking the window's first record as starting the group
// and its last as ending it. What is not about record numbers goes to the
// master unchanged.
//
// Stored after record 54 (kind 2) as record 52 (the base record 66 and the
// values kept only to be written back), its own parameters, the master's
// parameters, and record 53. Loading finds the master among the manager's
// data sources by those parameters.
#include "data/parameters/GroupPath.h"
#include "data/sources/source/DSDataSourceArchiveRecords.h"
#include "data/sources/source/DSDataSourceBase.h"

#include <cstdint>
#include <vector>

class CSArchive;
class CSRecordArchive;
class CSStatusSink;
class DSDataSource;
class DSRecurringRecord;

// The group a drill-down shows: its level, its record count and the
// master's number of its first record, with its path.
struct DSDrillDownGroup {
    uint16_t level = 0;
    uint32_t recordCount = 0;
    uint32_t firstRecord = 0;
    GroupPath path;
};

class DSDrillDownDataSource : public DSDataSourceBase {
    DECLARE_DYNAMIC(DSDrillDownDataSource)
public:
    static constexpr uint16_t BodyTag = 52;
    static constexpr uint16_t BodyVersion = 0x0900;
    static constexpr uint16_t EndTag = 53;
    static constexpr uint16_t EndVersion = 0x0701;
    // Record 52 holds at most this many stored values (beyond: 14563).
    static constexpr uint32_t MostStoredValues = 0xFFFF;

    // What older versions stored in the object archive.
    static constexpr uint16_t OldArchiveVersion = 0x0500;
    // A failed load of that form (carrying its cause).
    static constexpr uint32_t OldLoadFailed = 29749;

    // Loading: no master, no group, until loadFromArchive.
    DSDrillDownDataSource();
    // A window onto `master` (counted: it is held until this one goes) for
    // the group that `parameters` (taken; may be none) names by its
    // drill-down's group path.
    DSDrillDownDataSource(DSDataSource* master, DSDataSourceParameters* parameters);
    // Tells the dependants that it goes away and lets the master go.
    ~DSDrillDownDataSource() override;

    DSDataSource* getMasterSource() const;
    // The group: the one given, else the master's group at the parameters'
    // path (looked up once it is found: a master that cannot answer yet is
    // asked again); none when there is no path or the lookup failed.
    const DSDrillDownGroup* getDrillDownGroup() { return knownGroup(); }
    void setDrillDownGroup(const DSDrillDownGroup& group);
    // After the master was read again: the group takes the master's first
    // record and count of its path when they moved. A status.
    [[nodiscard]] uint32_t updateDrillDownRange();
    const std::vector<uint32_t>& getStoredValues() const { return m_storedValues; }

    // Reads window record `recordNumber` through the master: the number
    // read (the master may move past rejected records, never beyond the
    // group) becomes the window's. `pastEnd` beyond the group. The record
    // starts the group when it is the group's first and ends it when it is
    // its last (at the group's level). 14596 without a group.
    [[nodiscard]] uint32_t readRecord(uint32_t& recordNumber, DSRecurringRecord& record, bool& pastEnd,
        CSStatusSink* sink, bool applyGroupSelection, bool forward);

    // ---- the answers about records ----
    uint32_t getNumberOfSavedRecords() const override;
    // Never below the master's.
    uint32_t getNumberOfRecords() const override;
    uint32_t getNumberOfSelectedRecords() const { return getNumberOfSavedRecords(); }
    uint32_t toMasterRecordNumber(uint32_t recordNumber) const override
    {
        return recordNumber + getFirstMasterRecord();
    }
    uint32_t getFirstMasterRecord() const override
    {
        const DSDrillDownGroup* group = knownGroup();
        return group ? group->firstRecord : 0;
    }

    // ---- passed on to the master ----
    bool hasData(bool includePending) const override;
    bool isReadComplete() const override;
    // The master's read, without a record limit.
    [[nodiscard]] uint32_t startBackgroundProcessing() override;
    bool wasEndedByLimit() const override;
    void invalidate(bool regenerate) override;
    void setDropTotals(bool drop) override;
    void setDropRecords(bool drop) override;
    [[nodiscard]] uint32_t checkForChanges(bool changed) override;
    [[nodiscard]] uint32_t getLinkValue(uint16_t level, DSLinkGroupValue& value) override;
    bool pollForCancel(bool force) override;
    // Its own flag, the master's, then the base's.
    void setCancelled(bool value, bool children) override;
    // Records 54, 52, the parameters, the master's parameters, 53.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // What store wrote after record 54; the master is the manager's data
    // source of equal parameters (14596 when there is none). 14563 for
    // counts that do not fit their record.
    [[nodiscard]] uint32_t loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value) override;
    // Records 52, the two parameters objects (its own taken, the master's
    // read into `masters`) and 53, without looking for the master. 14563
    // for a stored-value count beyond its record; nothing is taken on a
    // failure.
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive, DSDataSourceParameters& masters);
    // The form older versions stored in the object archive: the base's
    // part (into the parameters held, which must exist), the version word
    // (0x0500 only, else 14598) and the master's parameters when present;
    // the master is the manager's data source of equal parameters (14596
    // without a manager or such a data source). The base's part and the
    // parameters failing give 29749 with the cause.
    [[nodiscard]] uint32_t Load(CSArchive& archive);
    // The same without looking for the master: its parameters are read
    // into `masters` (left as they are when none are stored).
    [[nodiscard]] uint32_t loadOldForm(CSArchive& archive, DSDataSourceParameters& masters);

private:
    // The group given or found; the counts ask for it too, so that a
    // window the manager made answers its group's before it was read.
    const DSDrillDownGroup* knownGroup() const;
    // The manager's reading data source of parameters `masters` becomes
    // the master (14596 when there is none).
    [[nodiscard]] uint32_t takeMasterOf(const DSDataSourceParameters& masters);

    // The group given or looked up; m_group points at m_ownGroup when set.
    mutable DSDrillDownGroup m_ownGroup;
    mutable const DSDrillDownGroup* m_group = nullptr;
    mutable uint16_t m_lookedUp = 0;
    std::vector<uint32_t> m_storedValues;
    // Record 66 as it was read, written back unchanged.
    DSDataSourceBaseRecord m_savedBase;
};
