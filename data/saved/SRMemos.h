#pragma once
// The memo values of one part of the saved records (the database part or
// the formula part): long texts, memo fields and binary values, which do
// not fit the fixed-length record.
//
// The bytes of every value go to the memo data stream, each as a u32 length
// (little-endian) and that many bytes. Per record, a block of one 12-byte
// entry per memo field says where its values lie: the field's index in the
// data source's field list (2 bytes), 2 reserved bytes, the offset of the
// value's length word (4 bytes) and the value's length (4 bytes). The
// blocks are the items of an SRMemoBatches manager, batched and compressed
// like records. While a pass stores them, the offsets of a batch are
// relative to that batch's base, the smallest offset of its first block, so
// that a batch's memo data can be moved as one piece; batches of older
// saved data hold offsets from the stream's start.
#include "data/saved/SRBatchManager.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CSFileBase;
class DSMemoValue;
class SRBatchFileManager;
class SRMemoBatches;
class SRSavedRecords;

namespace SRStatus {
// Appending a record's entry block failed.
constexpr uint32_t MemoAddBlockFailed = 29595;
// Reading a record's entry block failed.
constexpr uint32_t MemoReadBlockFailed = 29596;
// Reading a record's memo values failed.
constexpr uint32_t MemoReadFailed = 29597;
// Storing a record's memo values failed.
constexpr uint32_t MemoStoreFailed = 29598;
// Preparing the entry batches for saving, or loading them, failed.
constexpr uint32_t MemoBatchesFailed = 29599;
} // namespace SRStatus

class SRMemos : public CSObject {
    DECLARE_DYNAMIC(SRMemos)
public:
    static constexpr uint32_t EntrySize = 12;
    // The batch file kind of the memo data stream.
    static constexpr uint32_t DataKind = 7;
    // The manager kinds of the entry blocks.
    static constexpr uint32_t DatabaseMemoKind = 3;
    static constexpr uint32_t FormulaMemoKind = 6;
    // The store word of a value that is the same as in the previous record.
    static constexpr uint32_t UnchangedValue = 1;
    // The base of a batch that has none yet.
    static constexpr uint32_t NoBase = 0xFFFFFFFF;

    // A store of `memoCount` values per record (1 to 5461, so that a block
    // fits 16 bits) whose blocks are of manager kind `kind`; null when the
    // count is out of range or memory is short.
    static SRMemos* createMemos(SRBatchFileManager* batchFiles, uint16_t memoCount, uint32_t kind,
        SRSavedRecords* owner);
    // The entry blocks of `blockSize` bytes one batch holds.
    static uint32_t itemsPerBatch(uint32_t blockSize);

    ~SRMemos() override;
    SRMemos(const SRMemos&) = delete;
    SRMemos& operator=(const SRMemos&) = delete;

    // The memo data stream's length, and the bytes this store wrote to it.
    virtual uint32_t getDataStreamLength();
    virtual uint32_t getDataBytesWritten() const;
    // Turns the offsets of batch `batchNumber` relative to its base (or back
    // from it); nothing when they are so already. 14596 for a batch that
    // does not exist. The engine's thread's call: the bases and the states
    // it changes are not guarded.
    [[nodiscard]] virtual uint32_t relocateBatch(uint32_t batchNumber, bool toRelative);

    // Stores the `count` memo values (memoCount of them, in field order) of
    // the next record. A value whose store word says UnchangedValue keeps
    // the entry of the previous record while that record's batch stays open.
    // 29598 with the cause (29616 or 29617 when the data stream cannot be
    // had).
    [[nodiscard]] uint32_t addRecordMemos(DSMemoValue* const* values, uint32_t count);
    // Loads the memo values of record `recordNumber` into `values`, each
    // found by its memo index (the field index its entry carries): a BLOB
    // field's bytes as global memory, others as a terminated text buffer.
    // A batch without a base has the saved records place its data first.
    // 29597 with the cause; an entry whose place is not inside the data
    // stream, or whose length word disagrees, is damage (14543 or 14563).
    [[nodiscard]] uint32_t readRecordMemos(uint32_t recordNumber, DSMemoValue* const* values, uint32_t count);
    // Makes the open batch a batch for saving; 29599 with the cause.
    [[nodiscard]] uint32_t flush();
    // Rebuilds the batches from the entry stream after a load (offsets from
    // the stream's start); 29599 with the cause.
    [[nodiscard]] uint32_t loadBatches();
    // Rebuilds the batches from loaded headers (offsets relative to bases
    // still to be placed); 29599 with the cause.
    [[nodiscard]] uint32_t setBatchHeaders(const SRBatchHeaderCollection& headers);
    // The bytes of memo data batch `batchNumber` covers: from the smallest
    // offset of its first block to the largest end of its last; 0 when it
    // cannot be read.
    uint32_t getBatchDataSize(uint32_t batchNumber);
    // The memo data of batch `batchNumber` (relative, with a base):
    // getBatchDataSize bytes from its base, as saved data keeps a batch's
    // values. 14596 without a base; 14543 when the stream ends before.
    [[nodiscard]] uint32_t readBatchData(uint32_t batchNumber, std::vector<uint8_t>& bytes);
    // Appends such memo data of batch `batchNumber` to the data stream and
    // takes its start as the batch's base.
    [[nodiscard]] uint32_t placeBatchData(uint32_t batchNumber, const uint8_t* bytes, uint32_t length);
    void setInReadingOrder(bool inOrder);

    // The base of a batch's offsets in the data stream, NoBase when none;
    // and setting it (the memo data of a loaded batch placed in the stream).
    uint32_t getBatchBase(uint32_t batchNumber) const;
    [[nodiscard]] uint32_t setBatchBase(uint32_t batchNumber, uint32_t base);
    bool isBatchRelative(uint32_t batchNumber) const;

    // Opens the data stream when it is not; 29616 or 29617.
    [[nodiscard]] uint32_t ensureDataStream();
    // A stream of the caller's as the data stream (saved data read back).
    void setDataStream(CSFileBase* stream) { m_dataStream = stream; }
    CSFileBase* getDataStream() const { return m_dataStream; }

    SRMemoBatches& getBatches() { return *m_batches; }
    uint16_t getMemoCount() const { return m_memoCount; }
    uint16_t getEntryBlockSize() const { return m_entryBlockSize; }
    uint32_t getRecordCount() const { return m_recordCount; }
    uint32_t getKind() const;

protected:
    SRMemos(SRBatchFileManager* batchFiles, uint16_t memoCount, SRSavedRecords* owner);

private:
    // Appends a u32 length and the value's bytes to the data stream;
    // `offset` receives where the length word went.
    [[nodiscard]] uint32_t writeValue(DSMemoValue& value, uint32_t& offset, uint32_t& length);
    [[nodiscard]] uint32_t readBytes(uint32_t position, void* target, uint32_t count);
    [[nodiscard]] uint32_t loadInto(DSMemoValue& value, uint32_t position, uint32_t length);
    bool buildFieldOrder(const uint8_t* block);
    // The slot of field `field` in a block; the memo count when none.
    uint32_t findSlot(uint16_t field) const;
    void clearBases(bool relative);
    // Subtracts `base` from (or adds it to) every offset of the blocks of
    // `batch`, whose items are in memory; 14563 for an offset it would take
    // below 0 or past 32 bits.
    [[nodiscard]] uint32_t adjustOffsets(SRBatch& batch, uint32_t base, bool subtract);

    std::unique_ptr<SRMemoBatches> m_batches;
    SRBatchFileManager* m_batchFiles;
    uint16_t m_memoCount;
    uint16_t m_entryBlockSize;
    CSFileBase* m_dataStream = nullptr;
    uint32_t m_dataKind = DataKind;
    uint32_t m_recordCount = 0;
    SRSavedRecords* m_owner;
    // The previous record's block, its offsets from the stream's start.
    std::vector<uint8_t> m_previousEntries;
    std::vector<uint32_t> m_batchBases;
    uint16_t m_relative = 1;
    // Per batch, whether its offsets are relative; past its end, m_relative.
    std::vector<uint8_t> m_batchRelative;
    // (field index, slot), by field index.
    std::vector<std::pair<uint16_t, uint16_t>> m_fieldOrder;
    uint32_t m_bytesWritten = 0;
};

// The entry blocks of one memo store.
class SRMemoBatches : public SRBatchManager {
    DECLARE_DYNAMIC(SRMemoBatches)
public:
    SRMemoBatches(uint32_t kind, uint32_t itemsPerBatch, uint32_t blockSize, SRSavedRecords* owner, SRMemos* memos);

    // Full at the items per batch or at the batch byte limit.
    bool isFillBufferFull() const override;
    // The base closes the open batch, which then goes to the compression.
    [[nodiscard]] uint32_t flushFillBuffer() override;
    // Memory is watched by the saved records, not here.
    bool isOverMemoryLimit() override { return false; }
    // A batch is compressed with its offsets relative to its base.
    [[nodiscard]] uint32_t prepareBatchForCompression(uint32_t batchNumber) override;

    SRMemos* getMemos() const { return m_memos; }
    SRSavedRecords* getOwner() const { return m_owner; }

private:
    SRSavedRecords* m_owner;
    SRMemos* m_memos;
};
