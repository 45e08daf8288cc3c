#pragma once
// The bursting indexes of one data source's saved records: one list for
// database record batches and one for formula record batches. Every
// closed batch is indexed (indexBatch, on the compression worker while the
// engine's thread reads on); the end of the first pass completes the
// indexes (completeAll); store copies the finished temporary streams,
// deflated, into four permanent streams of the report file and writes the
// records 110, 115 (four times), the indexes (112 to 114) and 111; load
// reads them back as complete indexes.
//
// Temporary-stream kinds (from the data source): 8 database entries, 9
// database merged entries, 10 database values, 11 database run values,
// 12 to 15 the same for formula indexes. Permanent streams:
// "DBBatchIndexStream" (kind 8), "DBBurstValueStream" (kind 10),
// "FormulaBatchIndexStream" (kind 12), "FormulaBurstValueStream" (kind
// 14), each with format word 0x800; a group stored under a higher word is
// dropped on load rather than misread.
//
// A failure while a batch is indexed marks the indexes it touched failed
// (or, when the batch cannot be read at all, every index of its group): a
// failed index never answers, and the caller evaluates the selection.
#include "data/bursting/SRFieldBurstingIndex.h"
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSPmtStreamInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

class CSFileBase;
class CSRecordArchive;
class DSTempStreamMgr;
class RDBurstingFieldList;
class SRBatch;

// Where a field's value lies in a record.
struct SRBurstingFieldPlace {
    uint32_t offset = 0;
    // The value's bit in the record's presence bitmap (bit n mod 8 of byte
    // n / 8); -1: always present.
    int32_t presenceBit = -1;
    // The slot's width; for a string the text ends at its terminator or at
    // the slot's end. 0: the field's value length.
    uint32_t slotSize = 0;
};

// One closed record batch as the indexes read it.
class SRBurstingBatch {
public:
    virtual ~SRBurstingBatch() = default;
    virtual uint16_t getBatchNumber() const = 0;
    virtual uint32_t getRecordCount() const = 0;
    // The bytes of record `record` (valid until the next call).
    [[nodiscard]] virtual uint32_t getRecord(uint32_t record, const uint8_t*& bytes, uint32_t& size) = 0;
};

// A saved-record batch whose items are still in memory (the worker indexes
// it before paging it out). A record batch with spilled values cannot be
// read: its long values lie elsewhere, so its group's indexes fail.
class SRSavedBurstingBatch : public SRBurstingBatch {
public:
    explicit SRSavedBurstingBatch(SRBatch& batch) : m_batch(batch) {}
    uint16_t getBatchNumber() const override;
    uint32_t getRecordCount() const override;
    [[nodiscard]] uint32_t getRecord(uint32_t record, const uint8_t*& bytes, uint32_t& size) override;

private:
    SRBatch& m_batch;
};

// What the manager needs of its data source; the data source implements it.
class SRBurstingDataSource {
public:
    virtual ~SRBurstingDataSource() = default;
    // The report definition's bursting fields; none or an empty list: no
    // index is built.
    virtual const RDBurstingFieldList* getBurstingFields() = 0;
    // Where `field` lies in records of `group`; a failure's status when it
    // does not (14596 for a field without an offset).
    [[nodiscard]] virtual uint32_t locateField(SRBursting::Group group, RDFieldDefinitionInterface* field,
        SRBurstingFieldPlace& place) = 0;
    // The temporary stream of kind `kind` and the start of its region; null
    // when none can be had.
    virtual CSFileBase* getTempStream(uint32_t kind, uint32_t& regionStart) = 0;
    virtual void releaseTempStream(uint32_t kind, CSFileBase* stream) = 0;
    // A field reference in the field manager's form (by default through the
    // field manager of the field and of the archive's report).
    [[nodiscard]] virtual uint32_t storeFieldReference(const RDFieldDefinitionInterface* field,
        CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t loadFieldReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field);
    // The report's string comparison for string values.
    virtual SRFieldBurstingIndex::StringSettings getStringSettings() const { return {}; }
    // Whether indexes read from saved data are kept (else load drops them).
    virtual bool keepsLoadedIndexes() const { return true; }
};

// The temporary streams of the bursting files from a data set's shared
// streams, for a data source's getTempStream and releaseTempStream: one
// stream per kind (index 0), its region after whatever the stream held.
class SRBurstingTempStreams {
public:
    // Over `streams` (not owned; none: no stream can be had).
    explicit SRBurstingTempStreams(DSTempStreamMgr* streams) : m_streams(streams) {}
    CSFileBase* getTempStream(uint32_t kind, uint32_t& regionStart);
    // With `destroy` the stream's last user gives it back to be deleted.
    void releaseTempStream(CSFileBase* stream, bool destroy);

private:
    DSTempStreamMgr* m_streams;
};

class SRBurstingIndexManager : public SRBurstingFiles, public SRSavedRecordsIndexes {
public:
    static constexpr uint16_t HeaderTag = SRSavedRecordsIndexes::HeaderTag;
    static constexpr uint16_t EndTag = 111;
    static constexpr uint16_t RecordVersion = 0x701;
    static constexpr uint16_t StreamFormat = 0x800;
    static constexpr uint32_t KindCount = 8;
    static constexpr uint32_t StreamCount = 4;
    // By description: database entries, database values, formula entries,
    // formula values.
    static const char16_t* const StreamNames[StreamCount];

    // `dataSource` outlives the manager.
    explicit SRBurstingIndexManager(SRBurstingDataSource& dataSource);
    // Drops every index and gives back every stream.
    ~SRBurstingIndexManager() override;
    SRBurstingIndexManager(const SRBurstingIndexManager&) = delete;
    SRBurstingIndexManager& operator=(const SRBurstingIndexManager&) = delete;

    // Indexes one closed batch of `group` (database batches: manager kind 2;
    // formula batches: kind 5). Safe to call from the compression worker.
    // A failure is returned and leaves the affected indexes failed; the
    // worker pages the batch out all the same.
    [[nodiscard]] uint32_t indexBatch(SRBursting::Group group, SRBurstingBatch& batch);
    // The end of the first pass: merges every index into one run. An index
    // that fails here stays failed; the first failure is returned.
    [[nodiscard]] uint32_t completeAll();
    [[nodiscard]] uint32_t checkAllMemory();

    // The index of a field (database indexes for database and SQL-expression
    // fields, formula indexes for the others); null when none. It may have
    // failed: ask isUsable.
    SRFieldBurstingIndex* findIndex(const RDFieldDefinitionInterface* field) const;
    const SRFieldBurstingIndexList& getIndexes(SRBursting::Group group) const { return m_indexes[group]; }

    // Writes the permanent streams into `target` and the records. Without
    // a permanent-stream manager only the records are written, every
    // stream described as none.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive, const SRPermanentStreams& target) override;
    // Reads the records and inflates the permanent streams of `source`.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive, const SRPermanentStreams& source) override;
    // indexBatch for a batch the saved records' worker is about to page
    // out (manager kinds 2 and 5).
    void indexClosedBatch(uint32_t kind, SRBatch& batch) override;

    void resetDatabaseIndexes() { resetGroup(SRBursting::DatabaseGroup); }
    void resetFormulaIndexes() { resetGroup(SRBursting::FormulaGroup); }
    void resetAll();
    uint32_t getBurstingFieldCount() const override;
    const DSPmtStreamInfo& getStreamInfo(uint32_t description) const { return m_permanent[description]; }
    // Whether the index answers `field`, for the caller that decides between
    // an index and evaluating the selection.
    bool isUsableFor(const RDFieldDefinitionInterface* field) const;

    // The n-th value added from now on (counting from 1) fails as if memory
    // ran out; 0 switches it off. For tests of the fallback.
    void failValueForTesting(uint64_t ordinal) { m_failAt = ordinal; m_valuesSeen = 0; }

    // Writes what the buffered files hold to their streams.
    [[nodiscard]] uint32_t flushFiles();
    // Smaller budgets make a test spill early.
    void setBudgets(const SRBurstingBudgets& budgets) { m_budgets = budgets; }

    // SRBurstingFiles.
    SRBurstingBudgets getBudgets() const override { return m_budgets; }
    CSFileBuffer* getFile(uint32_t kind) override;
    uint32_t getRegionStart(uint32_t kind) const override;
    void setRegionLength(uint32_t kind, uint32_t length) override;
    uint32_t getRegionLength(uint32_t kind) const;
    bool hasSpilledEntries(SRBursting::Group group) const override { return m_spilled[group]; }
    void setSpilledEntries(SRBursting::Group group) override { m_spilled[group] = true; }
    [[nodiscard]] uint32_t storeFieldReference(const RDFieldDefinitionInterface* field,
        CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadFieldReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field) override;

private:
    struct TempStream {
        CSFileBase* stream = nullptr;
        std::unique_ptr<CSFileBuffer> file;
        uint32_t start = 0;
        uint32_t length = 0;
    };

    void resetGroup(SRBursting::Group group);
    void releaseKind(uint32_t kind);
    [[nodiscard]] uint32_t makeIndexes(SRBursting::Group group);
    [[nodiscard]] uint32_t indexRecords(SRBursting::Group group, SRBurstingBatch& batch);
    [[nodiscard]] uint32_t readValue(const uint8_t* record, uint32_t size, const SRBurstingFieldPlace& place,
        const SRFieldBurstingIndex& index, SRBurstingValue& value) const;
    [[nodiscard]] uint32_t storeStream(uint32_t description, DSPmtStreamInfo& info, const SRPermanentStreams& target);
    [[nodiscard]] uint32_t loadStream(uint32_t description, const SRPermanentStreams& source);
    [[nodiscard]] uint32_t loadIndexes(CSRecordArchive& archive, SRBursting::Group group, uint16_t count);

    SRBurstingDataSource& m_dataSource;
    std::array<bool, 2> m_spilled{};
    std::array<SRFieldBurstingIndexList, 2> m_indexes;
    std::array<DSPmtStreamInfo, StreamCount> m_permanent;
    std::array<TempStream, KindCount> m_temp;
    SRBurstingBudgets m_budgets;
    uint64_t m_failAt = 0;
    uint64_t m_valuesSeen = 0;
    // indexBatch runs on the worker; the other operations after it drained,
    // but the lock keeps a late batch from meeting them.
    mutable std::mutex m_mutex;
};
