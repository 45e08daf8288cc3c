#pragma once
// The record filter of a data view: one bit per saved record, set when the
// record passes. The bits of batch b lie in block b / batchesPerBlock, at
// byte (b mod batchesPerBlock) x bytesPerBatch, the record at stored
// position p in byte p / 8 under mask 1 << (p mod 8). A block holds whole
// batches and at most 64 KB; with batches of 1000 records a batch takes
// 125 bytes and a block 524 batches (65,500 bytes).
//
// Stored as record 96 (its counts and sizes); the blocks themselves go one
// after another into the stream "DataViewRecordFilter".
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <vector>

class CSFileBase;
class CSRecordArchive;

class DSDataFilter : public CSObject {
    DECLARE_DYNAMIC(DSDataFilter)
public:
    static constexpr uint16_t RecordTag = 96;
    static constexpr uint16_t RecordVersion = 0x0801;
    // A filter record of this version is skipped: the view has no filter.
    static constexpr uint16_t SkippedVersion = 0x0800;
    static constexpr uint32_t MostBlockBytes = 65536;
    // The bytes a bit source gives per batch: 1000 records.
    static constexpr uint32_t SourceBytesPerBatch = 125;
    static constexpr uint32_t MostBatchRecords = 1000;

    DSDataFilter() = default;

    // Sizes the filter for batches of `batchCounts` records and allocates
    // zeroed blocks; every bit clear. 14594 without memory, 14596 for a
    // batch of more than 1000 records.
    [[nodiscard]] uint32_t init(const std::vector<uint16_t>& batchCounts);

    bool testBit(uint32_t batch, uint32_t position) const;
    // Both answer whether the bit changed; the pass count follows.
    bool setBit(uint32_t batch, uint32_t position);
    bool clearBit(uint32_t batch, uint32_t position);
    // The set bits among the first `count` records of `batch`.
    uint32_t countBatch(uint32_t batch, uint32_t count) const;
    // The stored position of the m-th set bit (from 0) among the first
    // `count` records of `batch`; -1 when there are fewer.
    int32_t findPassing(uint32_t batch, uint32_t m, uint32_t count) const;
    // Copies the first bytesPerBatch of `bytes` over the batch's bits; with
    // `adjustCount` the pass count follows.
    void setBatchBits(uint32_t batch, const uint8_t* bytes, bool adjustCount);
    // The pass count from the bits.
    void recount();
    void clearAll();

    // Writes the blocks in order from `offset`; `size` receives their bytes.
    [[nodiscard]] uint32_t writeBlocks(CSFileBase& stream, uint32_t offset, uint32_t& size) const;
    // Reads block i from offset + blockSize x i. A short stream is 14563.
    [[nodiscard]] uint32_t readBlocks(CSFileBase& stream, uint32_t offset);

    // Record 96.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the fields of record 96, whose header was read: the counts and
    // sizes, checked against each other. The blocks are not allocated until
    // allocateLoaded, once the sizes were found to fit the saved records.
    // 14563 for sizes that do not agree.
    [[nodiscard]] uint32_t loadFields(CSRecordArchive& archive);
    // The zeroed blocks of a loaded filter; 14594 without memory.
    [[nodiscard]] uint32_t allocateLoaded();
    // The batches the blocks hold.
    uint32_t batchCount() const;
    // Whether the sizes fit saved records of batches of `batchCounts`.
    bool fits(const std::vector<uint16_t>& batchCounts) const;
    // The sum of the block sizes.
    uint64_t totalBytes() const;

    uint32_t getRecordCount() const { return m_recordCount; }
    uint32_t getPassCount() const { return m_passCount; }
    uint32_t getBlockSize() const { return m_blockSize; }
    uint32_t getBatchesPerBlock() const { return m_batchesPerBlock; }
    uint32_t getBytesPerBatch() const { return m_bytesPerBatch; }
    uint32_t getLastBlockSize() const { return m_lastBlockSize; }
    size_t getBlockCount() const { return m_blocks.size(); }
    const std::vector<uint8_t>& getBlock(size_t index) const { return m_blocks[index]; }
    bool countsCached() const { return m_countsCached != 0; }
    void setCountsCached(bool cached) { m_countsCached = cached ? 1 : 0; }

private:
    // The byte of (batch, position) and its mask; null outside the blocks.
    uint8_t* bitByte(uint32_t batch, uint32_t position, uint8_t& mask);
    const uint8_t* batchBytes(uint32_t batch) const;
    size_t blockCountFor(uint32_t batches) const;
    // Zeroed blocks for `batches` batches of the sizes set; 14594 without
    // memory.
    [[nodiscard]] uint32_t allocateBlocks(uint32_t batches);

    uint32_t m_recordCount = 0;
    uint32_t m_passCount = 0;
    std::vector<std::vector<uint8_t>> m_blocks;
    uint32_t m_blockSize = 0;
    uint32_t m_batchesPerBlock = 0;
    uint32_t m_bytesPerBatch = 0;
    uint32_t m_lastBlockSize = 0;
    // The batches of a loaded filter whose blocks are not yet allocated.
    uint32_t m_loadedBatches = 0;
    uint16_t m_countsCached = 0;
};
