#pragma once
// The records of a data source, one manager per part of a record: the
// database part (the values read) and the formula part (the results
// computed while reading). Each record part is one item of fixed length; a
// batch holds at most 1000 of them and, with a byte limit, no more than the
// limit's bytes. String values too long for their place are written to the
// manager's spill stream, and the place keeps a slot that says where.
//
// A spill slot, in native byte order: 0 (2 bytes), 0xFFFFFFFF, the offset
// of the value in the spilled data of its batch, its length in bytes (even).
// Only string fields of more than 512 bytes take one, in their place of
// 512 bytes (a record keeps no more of a string); the slot's first six
// bytes are the long-string marker that batches never cut.
//
// The last byte of a database part is the manager's: its bit 0x80 is the
// flag a record carries until its batch is made (then the batch's bitmap).
//
// Every batch records the manager's records per batch as its capacity, even
// when the fill buffer had to be made smaller: the capacity is part of the
// cipher's vector of a saved batch, and the header of a saved batch does not
// hold it, so a reader must be able to take it from the manager alone.
#include "data/saved/SRBatchManager.h"

#include <cstdint>
#include <functional>
#include <vector>

class SRSavedRecords;

// A string value of a record part that is written outside it: the place of
// the field in the part and the value's bytes (UTF-16, no terminator).
struct SRSpilledValue {
    uint32_t fieldOffset = 0;
    uint32_t fieldSize = 0;
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
};

class SRRecordBatchManager : public SRPointerBatchManager {
    DECLARE_DYNAMIC(SRRecordBatchManager)
public:
    static constexpr uint32_t RecordsPerBatch = 1000;
    static constexpr uint32_t DefaultBatchBytes = 0x80000;
    // The place a record keeps of a longer string; only a place this wide
    // may hold a spill slot.
    static constexpr uint32_t LongestKeptString = 512;
    static constexpr uint32_t SpillSlotSize = 14;
    static constexpr uint32_t DatabaseSpillKind = 9;
    static constexpr uint32_t FormulaSpillKind = 10;
    static constexpr uint8_t DuplicateFlag = 0x80;

    // Called with the manager index and the batch number of every batch
    // closed; a failure is the close's failure.
    using CompressionQueue = std::function<uint32_t(uint32_t managerIndex, uint32_t batchNumber)>;

    ~SRRecordBatchManager() override;

    // Stores one record part of item size bytes: closes the open batch when
    // it is full, spills `spilled` into the spill stream with a slot at each
    // field's place, then appends a copy. 29604 with the cause (29617, 29616
    // without a spill stream, 14594 without memory).
    [[nodiscard]] uint32_t addRecordPart(const uint8_t* part, const std::vector<SRSpilledValue>& spilled);
    // Makes the open records a batch carrying the spilled data of the
    // batch, and queues it. 29609 with the cause (29593: no batch).
    [[nodiscard]] uint32_t closeOpenBatch();
    // Reads the spilled value whose slot is in `record` (a part of batch
    // `batchNumber`; the batch count: the open batch) at `fieldOffset` of a
    // place of `fieldSize` bytes. 29605 with the cause: 29611 when there is
    // no slot there or the value lies outside the batch's spilled data.
    [[nodiscard]] uint32_t readSpilledValue(uint32_t batchNumber, const uint8_t* record, uint32_t fieldOffset,
        uint32_t fieldSize, std::vector<uint8_t>& value);
    // Copies `count` records of batch `batchNumber`, the one at stored
    // position `storedPosition(n)` n-th, to `target` one after another: a
    // batch paged out to its stream is read and expanded once into
    // `scratch`, a batch in memory is copied record by record.
    [[nodiscard]] uint32_t readBatchRecords(uint32_t batchNumber, uint32_t count,
        const std::function<uint32_t(uint32_t)>& storedPosition, uint8_t* target, std::vector<uint8_t>& scratch,
        SRBatchReadBufferManager* readBuffers);
    // Whether the place at `fieldOffset` (of `fieldSize` bytes) of `record`
    // holds a spill slot.
    static bool holdsSpillSlot(const uint8_t* record, uint32_t recordLength, uint32_t fieldOffset,
        uint32_t fieldSize);

    // Open records in their current order; moving one shifts those between.
    uint8_t* openRecord(uint32_t item) const;
    void moveOpenRecord(uint32_t from, uint32_t to);
    // Takes back the last open record (its partner part could not be
    // stored); its spilled bytes stay unused in the spill stream.
    void dropLastOpenRecord();

    // The full check: a record batch is never paged out by the base's
    // memory check; its batches go to the compression worker.
    bool isOverMemoryLimit() override;
    // Full at 1000 records, or when one more would pass the byte limit.
    bool isFillBufferFull() const override;
    // The records a full fill buffer holds (at least one).
    uint32_t recordsPerBatch() const;
    uint32_t itemBlockSlots() const override { return recordsPerBatch(); }
    bool allowsManyReadBuffers() const override;
    const SRItemLayout* getItemLayout() const override;
    const CSRecordArchiveDocument* getProtectionDocument() const override;
    SRBatch* createBatchFromHeader(uint32_t index, const SRBatchHeader* header) override;
    SRBatch* createBatchInStream(uint32_t count, uint32_t offset) override;
    // The item length; refused (false) once records are held.
    bool setRecordLength(uint32_t length);

    void setOwner(SRSavedRecords* owner) { m_owner = owner; }
    void setLayout(const SRItemLayout& layout) { m_layout = layout; }
    void setProtectionDocument(const CSRecordArchiveDocument* document) { m_document = document; }
    void setCompressionQueue(CompressionQueue queue) { m_queue = std::move(queue); }
    void setManagerIndex(uint32_t index) { m_managerIndex = index; }
    void setByteLimit(uint32_t limit) { m_byteLimit = limit; }
    // The stream spilled values go to, given in place of the batch file
    // manager's (not owned).
    void setSpillStream(CSFileBase* stream) { m_spillStream = stream; }

    uint32_t getRecordLength() const { return m_recordLength; }
    uint32_t getByteLimit() const { return m_byteLimit; }
    uint32_t getSpillKind() const { return m_spillKind; }
    uint32_t getManagerIndex() const { return m_managerIndex; }
    uint32_t getSpilledBytes() const { return m_spilledBytes; }
    uint32_t getSpillBase() const { return m_spillBase; }
    uint32_t getFirstSpilledFieldCount() const { return m_firstSpilledFieldCount; }
    CSFileBase* getSpillStream() const { return m_spillStream; }
    // The records of batch `batchNumber` (the batch count: the open batch).
    uint32_t getBatchRecordCount(uint32_t batchNumber) const;

protected:
    // `byteLimit` 0: the default of 512 KB.
    SRRecordBatchManager(uint32_t kind, uint32_t spillKind, uint32_t recordLength, uint32_t byteLimit);
    SRBatch* createFillBatch(const SRBatch::Creation& creation) override;
    [[nodiscard]] uint32_t openSpillStream();
    [[nodiscard]] uint32_t spillValues(uint8_t* item, const std::vector<SRSpilledValue>& spilled);

    SRSavedRecords* m_owner = nullptr;
    uint32_t m_recordLength;
    SRItemLayout m_layout;
    const CSRecordArchiveDocument* m_document = nullptr;
    CSFileBase* m_spillStream = nullptr;
    uint32_t m_spillBase = 0;
    uint32_t m_spilledBytes = 0;
    uint32_t m_spilledFieldCount = 0;
    uint32_t m_spillKind;
    uint32_t m_firstSpilledFieldCount = 0;
    uint32_t m_byteLimit;
    uint32_t m_managerIndex = 0;
    CompressionQueue m_queue;
};

// The database part: kind 2, its values spilled under kind 9.
class SRDatabaseRecordBatchManager : public SRRecordBatchManager {
    DECLARE_DYNAMIC(SRDatabaseRecordBatchManager)
public:
    SRDatabaseRecordBatchManager(uint32_t recordLength, uint32_t byteLimit = 0);
};

// The formula part: kind 5, its values spilled under kind 10.
class SRFormulaRecordBatchManager : public SRRecordBatchManager {
    DECLARE_DYNAMIC(SRFormulaRecordBatchManager)
public:
    SRFormulaRecordBatchManager(uint32_t recordLength, uint32_t byteLimit = 0);
};
