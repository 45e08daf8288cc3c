#pragma once
// What the data-source manager needs of a data source: the object that
// reads a document's records for one parameter set, keeps them as saved
// data and writes itself into the "DataSourceManager" stream. The reading
// itself belongs to the implementations; the manager creates them through
// an installed maker (DSDataSourceMaker.h) and owns every one it holds.
//
// A data source is shared by use counts (its users) and holds (objects
// that must keep it); releasing the last use while nothing holds it hands
// it back to its manager, which deletes it. Observers registered with
// addDependent hear hint 2 when it is destroyed.
#include "foundation/containers/CSObjectWithDependencies.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSRecordArchive;
class DSDataSet;
class DSDataSourceParameters;
class DSEngineDataSourceManager;
struct DSLinkFieldRange;

// The current group value of a data source at one level of a parameter
// path, as a linked data source asks its parent for it: the field's value
// type (9 date, 10 time, 15 date-time; any other is one value), the date
// and time parts, the group's period condition and the value's bytes for
// the other types.
struct DSLinkGroupValue {
    int32_t type = -1;
    bool isNull = true;
    int32_t date = -1;
    int32_t time = -1;
    int32_t condition = 0;
    std::vector<uint8_t> bytes;
};

class DSDataSource : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(DSDataSource)
public:
    // The packed kinds of record 54.
    static constexpr uint16_t KindDataSource = 1;
    static constexpr uint16_t KindDrillDown = 2;
    // The record that opens a data source's own records.
    static constexpr uint16_t KindRecordTag = 54;
    static constexpr uint16_t RecordVersion = 0x0701;
    // The observer hint of a destroyed data source.
    static constexpr int32_t DestroyedHint = 2;

    // Takes `parameters` (may be none); `base` is the data source this one
    // reads through (none: itself).
    DSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base);
    ~DSDataSource() override;
    DSDataSource(const DSDataSource&) = delete;
    DSDataSource& operator=(const DSDataSource&) = delete;

    uint16_t getKind() const { return m_kind; }
    DSDataSourceParameters* getParameters() const { return m_parameters.get(); }
    // The length of the parameters' group path.
    uint16_t getLevel() const;
    DSDataSource* getBaseDataSource() { return m_base ? m_base : this; }
    void setBaseDataSource(DSDataSource* base) { m_base = base == this ? nullptr : base; }
    bool isOwnBase() const { return m_base == nullptr; }
    // Parameters with values in use, or a drill-down.
    bool hasActiveParameters() const;

    DSEngineDataSourceManager* getManager() const { return m_manager; }
    void setManager(DSEngineDataSourceManager* manager) { m_manager = manager; }

    uint16_t getUseCount() const { return m_useCount; }
    uint16_t getHoldCount() const { return m_holdCount; }
    void addUse() { ++m_useCount; }
    // One use less; the last use with no hold left gives the data source
    // back to its manager, which deletes it: do not touch it afterwards.
    void releaseUse();
    void hold() { ++m_holdCount; }
    void releaseHold()
    {
        if (m_holdCount > 0)
            --m_holdCount;
    }

    // ---- what an implementation supplies ----
    // Whether it holds data: its records, its saved data, or with
    // `includePending` data still being read.
    virtual bool hasData(bool includePending) const = 0;
    virtual bool isReadComplete() const = 0;
    // Reads (or goes on reading) its records; a status.
    [[nodiscard]] virtual uint32_t startBackgroundProcessing() = 0;
    // Whether the last read ended at a reading limit rather than at the end
    // of the data.
    virtual bool wasEndedByLimit() const = 0;
    // Forgets its data (`regenerate`: it is to be read again).
    virtual void invalidate(bool regenerate) = 0;
    virtual void setDropTotals(bool drop) = 0;
    virtual void setDropRecords(bool drop) = 0;
    virtual uint32_t getNumberOfSavedRecords() const = 0;
    // Whether its saved data has been converted to Unicode.
    virtual bool isUnicodeConverted() const { return true; }
    // The set's check of its data sources after the report was compared
    // with what the data was made for (`changed`: it was not the same).
    [[nodiscard]] virtual uint32_t checkForChanges(bool changed) = 0;
    // Its current group value at `level` of a linked data source's path.
    [[nodiscard]] virtual uint32_t getLinkValue(uint16_t level, DSLinkGroupValue& value) = 0;
    // Takes the ranges its parent's current groups impose on a linked
    // read, outermost first.
    virtual void setLinkFieldRanges(std::vector<DSLinkFieldRange> ranges) { (void)ranges; }
    // Writes its records, opening with record 54 (writeKindRecord).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override = 0;
    // Reads what store wrote after record 54 (whose 16-bit value is
    // `value`), for the data set `set`.
    [[nodiscard]] virtual uint32_t loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value) = 0;
    // The work the manager passes on to every data source; each a status.
    // Makes the saved data it wrote with the file its own.
    [[nodiscard]] virtual uint32_t commitSavedData() { return 0; }
    // Its saved data is to be written anew at the next store.
    [[nodiscard]] virtual uint32_t markForRewrite() { return 0; }
    // Before the document stores with data.
    [[nodiscard]] virtual uint32_t prepareForStore() { return 0; }
    // The totals it read no longer hold.
    [[nodiscard]] virtual uint32_t notifyTotalsChanged() { return 0; }
    // Where its saved data lies in the file's saved data as a whole: an
    // offset and a length, a shift to apply when the data before it moved,
    // and whether it is already in place.
    virtual uint32_t getSavedDataOffset() const { return 0; }
    virtual uint32_t getSavedDataLength() const { return 0; }
    virtual void setSavedDataShift(uint32_t shift) { (void)shift; }
    virtual bool isSavedDataPlaced() const { return true; }
    // The saved data it keeps, for listings: how many streams of saved data
    // it has (0: none).
    virtual int32_t getSavedStreamCount() const { return 0; }

    // Record 54: the packed kind and the 16-bit value.
    [[nodiscard]] static uint32_t writeKindRecord(CSRecordArchive& archive, uint16_t kind, uint16_t value);

private:
    uint16_t m_kind;
    std::unique_ptr<DSDataSourceParameters> m_parameters;
    DSDataSource* m_base;
    DSEngineDataSourceManager* m_manager = nullptr;
    uint16_t m_useCount = 0;
    uint16_t m_holdCount = 0;
};

// A short-lived observer of one data source: it loses the data source when
// that one announces its destruction.
class DSDataSourceWatcher : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(DSDataSourceWatcher)
public:
    explicit DSDataSourceWatcher(DSDataSource* dataSource);
    ~DSDataSourceWatcher() override;
    DSDataSourceWatcher(const DSDataSourceWatcher&) = delete;
    DSDataSourceWatcher& operator=(const DSDataSourceWatcher&) = delete;

    bool isArmed() const { return m_armed != 0; }
    // None once the watched data source was destroyed.
    DSDataSource* getDataSource() const { return m_dataSource; }
    void update(CSObject* sender, int32_t hint, void* data) override;

private:
    uint16_t m_armed;
    DSDataSource* m_dataSource;
};

// Makes the data source of `kind` (KindDataSource or KindDrillDown) for
// the data set `set`, taking `parameters`; none when memory runs out or the
// kind is unknown. The data engine's reader installs its maker; until then
// the stored data source (DSStoredDataSource.h) serves, which reads
// nothing and keeps the saved data a file brought.
using DSDataSourceMaker = DSDataSource* (*)(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet& set);
// Installs `maker` (none: the stored data source); returns the previous one.
DSDataSourceMaker SetDSDataSourceMaker(DSDataSourceMaker maker);
// Through the installed maker; `parameters` is deleted when none is made.
DSDataSource* MakeDSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet& set);
