#pragma once
// A long sequence of fixed-size items kept as a list of batches: items are
// appended to a fill buffer, a full buffer becomes a batch, and when memory
// use passes the limit the batches are paged out to the temporary stream of
// the manager's kind. Items are found by number: the first batch whose
// summed counts pass the number holds it, so batches of any size (a
// capacity lowered while memory was short) are found alike.
//
// The concrete managers (records, record-number indexes, sort indexes,
// memo tables) configure kind, capacity, item size and limit, and answer
// the memory check.
#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRItemLayout.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSFileBase;
class SRBatchFileManager;
class SRBatchReadBufferManager;
class SRZCompressorState;
struct CSRecordArchiveDocument;

class SRBatchManager : public CSObject {
    DECLARE_DYNAMIC(SRBatchManager)
public:
    // The fill buffer holds at least this many items before it is paged out
    // on its own to free memory.
    static constexpr uint32_t LeastItemsWorthPaging = 20;
    static constexpr uint32_t CapacityStep = 100;

    ~SRBatchManager() override;
    SRBatchManager(const SRBatchManager&) = delete;
    SRBatchManager& operator=(const SRBatchManager&) = delete;

    // Item `item` of batch `batchNumber` (the batch count: the fill buffer).
    // With a null `buffer`, or one smaller than the item, the scratch item is
    // used: a null `buffer` receives it to keep (std::free), a buffer too
    // small is replaced by it, lent until the next call; `size` then
    // receives the item size.
    [[nodiscard]] virtual uint32_t getItemAt(uint32_t batchNumber, uint32_t item, uint8_t*& buffer, uint32_t& size,
        SRBatchReadBufferManager* readBuffers);
    [[nodiscard]] virtual uint32_t getItemByNumber(uint32_t number, uint8_t*& buffer, uint32_t& size,
        SRBatchReadBufferManager* readBuffers);
    [[nodiscard]] virtual uint32_t getItemAtNoSize(uint32_t batchNumber, uint32_t item, uint8_t*& buffer,
        SRBatchReadBufferManager* readBuffers);
    [[nodiscard]] virtual uint32_t getItemByNumberNoSize(uint32_t number, uint8_t*& buffer,
        SRBatchReadBufferManager* readBuffers);
    // Copies the item (item size bytes); with `takeOver` it is freed
    // (std::free) and nulled. After a failure the item stays the caller's.
    [[nodiscard]] virtual uint32_t appendItem(uint8_t*& item, bool takeOver);
    virtual uint32_t getItemSize() const;
    [[nodiscard]] virtual uint32_t spillAll();
    // Rebuilds the batch list from the region of the kind's stream that
    // older saved data filled with the images of several managers (all of
    // the stream for a manager given its stream without a file manager).
    [[nodiscard]] virtual uint32_t loadFromStream();
    virtual bool isFillBufferFull() const;
    [[nodiscard]] virtual uint32_t flushFillBuffer();
    virtual bool isOverMemoryLimit() = 0;
    [[nodiscard]] virtual uint32_t pageOutAll();
    virtual bool allowsManyReadBuffers() const;
    virtual uint32_t memoryInUse() const;
    // The images of all batches one after another, from the cursor.
    virtual uint32_t readImageBytes(uint8_t* target, uint32_t length, bool squeezed, SRZCompressorState& cursor);
    virtual bool keepBatchesInMemory(uint32_t value) const;
    [[nodiscard]] virtual uint32_t ensureStream();
    [[nodiscard]] virtual uint32_t prepareBatchForCompression(uint32_t batchNumber);
    virtual bool hasItem(uint32_t batchNumber, uint32_t item);
    virtual const SRItemLayout* getItemLayout() const;
    virtual const CSRecordArchiveDocument* getProtectionDocument() const;
    virtual void freeFillBuffer();
    [[nodiscard]] virtual uint32_t allocateFillBuffer();
    virtual void deleteAllBatches();
    virtual SRBatch* createBatchFromHeader(uint32_t index, const SRBatchHeader* header);
    virtual SRBatch* createBatchInStream(uint32_t count, uint32_t offset);

    void setItemSize(uint32_t size) { m_itemSize = size; }
    void setCapacity(uint32_t capacity) { m_capacity = capacity; }
    void setMemoryLimit(uint32_t limit) { m_memoryLimit = limit; }
    void setBatchFileManager(SRBatchFileManager* files) { m_fileManager = files; }
    void setSingleReadBuffer(bool single) { m_singleReadBuffer = single ? 1 : 0; }
    // Set while items are read in stored order, batch after batch, rather
    // than in a sorted order that jumps between batches; the read buffers
    // are sized by it.
    void setInReadingOrder(bool inOrder) { m_inReadingOrder = inOrder ? 1 : 0; }
    bool isInReadingOrder() const { return m_inReadingOrder != 0; }
    uint16_t getBatchCount() const { return static_cast<uint16_t>(m_batches.size()); }
    SRBatch* getBatch(uint32_t batchNumber) const;
    SRBatch* getBatchUnchecked(uint32_t batchNumber) const { return m_batches[batchNumber].get(); }
    bool isBatchImageReady(uint32_t batchNumber) const;
    [[nodiscard]] uint32_t flushAndFreeFillBuffer();
    void releaseReadBuffers();
    // Pages one batch out; the compression worker's call, under the
    // stream's lock.
    [[nodiscard]] uint32_t pageOutBatch(uint32_t batchNumber, uint32_t keepValue);
    // Writes the image of `batch`, one of this manager's, to the batch
    // stream under its lock, touching neither the batch list nor the batch
    // file manager, so that the compression worker may call it while the
    // engine's thread appends; `fresh` tells whether the image is new to
    // the stream (its region then grows by noteBatchWritten).
    [[nodiscard]] uint32_t writeBatchImage(SRBatch& batch, uint32_t keepValue, bool& fresh);
    void noteBatchWritten(const SRBatch& batch);
    [[nodiscard]] uint32_t markBatchPaged(uint32_t batchNumber);
    uint32_t getTotalImageSize(bool squeezed) const;
    uint32_t getBatchImageSize(uint32_t batchNumber, bool squeezed) const;
    bool hasUnevenBatches(bool leaveLastOut) const;
    [[nodiscard]] uint32_t loadFromHeaders(const SRBatchHeaderCollection& headers);
    void setCompressedLocations(const SRBatchHeaderCollection& headers);
    SRBatchReadBufferManager* getReadBufferManager();
    void setStream(CSFileBase* stream) { m_stream = stream; }
    [[nodiscard]] uint32_t ensureStreamQuietly();
    // Which batch holds item `number`, and where in it: by the summed
    // counts; past the last batch, the fill buffer (batch = batch count).
    void locateItem(uint32_t number, uint32_t& batchNumber, uint32_t& item) const;

    uint32_t getCapacity() const { return m_capacity; }
    uint32_t getKind() const { return m_kind; }
    uint32_t getMemoryLimit() const { return m_memoryLimit; }
    uint32_t getItemsInFillBuffer() const { return m_itemsInFillBuffer; }
    uint32_t getTotalItems() const { return m_totalItems; }
    uint16_t getBatchesInStream() const { return m_batchesInStream; }
    CSFileBase* getStream() const { return m_stream; }
    bool hasFillBuffer() const { return m_fillBuffer != nullptr; }

protected:
    SRBatchManager(uint32_t kind, uint32_t capacity, uint32_t itemSize, uint32_t memoryLimit);

    // The scratch item, made on first need; null without memory.
    uint8_t* scratchItem();
    // getItemAt, failures reported under `failure`.
    [[nodiscard]] uint32_t getItemAtReporting(uint32_t batchNumber, uint32_t item, uint8_t*& buffer, uint32_t& size,
        SRBatchReadBufferManager* readBuffers, uint32_t failure);
    // The address of item `item` of the fill buffer.
    virtual uint8_t* fillItemAddress(uint32_t item) const;
    // The batch a full or flushed fill buffer becomes.
    virtual SRBatch* createFillBatch(const SRBatch::Creation& creation);
    // Allocates the fill buffer of capacity entries of `entrySize` bytes,
    // paging out and lowering the capacity while memory is short.
    [[nodiscard]] uint32_t allocateFillEntries(uint32_t entrySize, uint32_t failure);
    // Adds a batch made here; false (batch deleted) without memory.
    bool addBatch(SRBatch* batch);
    // The creation arguments every batch of this manager shares.
    SRBatch::Creation baseCreation() const;

    std::vector<std::unique_ptr<SRBatch>> m_batches;
    // The item number each batch starts at.
    std::vector<uint32_t> m_batchStarts;
    uint16_t m_batchesInStream = 0;
    uint32_t m_memoryLimit;
    // Capacity items of item size bytes (pointer managers: capacity item
    // pointers); std::malloc.
    void* m_fillBuffer = nullptr;
    void* m_secondBuffer = nullptr;
    uint8_t* m_scratchItem = nullptr;
    uint32_t m_capacity;
    // The capacity every batch records (in its image and in the cipher's
    // vector, which a reader rebuilds from the manager it makes): the
    // manager's own, even after short memory lowered m_capacity, the fill
    // buffer's.
    uint32_t m_nominalCapacity;
    uint32_t m_itemSize;
    uint32_t m_itemsInFillBuffer = 0;
    uint32_t m_totalItems = 0;
    CSFileBase* m_stream = nullptr;
    SRBatchFileManager* m_fileManager = nullptr;
    uint16_t m_singleReadBuffer = 0;
    uint16_t m_inReadingOrder = 0;
    uint32_t m_kind;
    uint16_t m_checkCounter = 0;
    uint16_t m_autoPage = 1;
    std::unique_ptr<SRBatchReadBufferManager> m_readBuffers;
};

// Items allocated one by one (the records of a data source): the fill
// buffer holds item pointers, and appending takes the item over.
class SRPointerBatchManager : public SRBatchManager {
    DECLARE_DYNAMIC(SRPointerBatchManager)
public:
    ~SRPointerBatchManager() override;

    [[nodiscard]] uint32_t getItemAt(uint32_t batchNumber, uint32_t item, uint8_t*& buffer, uint32_t& size,
        SRBatchReadBufferManager* readBuffers) override;
    [[nodiscard]] uint32_t getItemByNumber(uint32_t number, uint8_t*& buffer, uint32_t& size,
        SRBatchReadBufferManager* readBuffers) override;
    // Stores the pointer itself and nulls the reference.
    [[nodiscard]] uint32_t appendItem(uint8_t*& item, bool takeOver) override;
    uint32_t memoryInUse() const override;
    void freeFillBuffer() override;
    [[nodiscard]] uint32_t allocateFillBuffer() override;
    void deleteAllBatches() override;
    // Makes a pointer batch of the fill buffer; record managers make record
    // batches.
    [[nodiscard]] uint32_t flushFillBuffer() override;

protected:
    SRPointerBatchManager(uint32_t kind, uint32_t capacity, uint32_t itemSize, uint32_t memoryLimit);
    // Frees the items the fill buffer points at.
    void freeFillItems();
    // A place for one item of the fill buffer, from a block of
    // itemBlockSlots() places made when the first is taken; nullptr when
    // the block is used up or cannot be had (the caller mallocs the item).
    // Every place taken belongs to an item of the current fill buffer until
    // the block goes with those items to their batch.
    uint8_t* takeItemSlot()
    {
        if (m_itemBlock && m_itemBlockBytes - m_itemBlockUsed >= m_itemSize) {
            uint8_t* slot = m_itemBlock + m_itemBlockUsed;
            m_itemBlockUsed += m_itemSize;
            return slot;
        }
        return m_itemBlock ? nullptr : takeSlotOfNewBlock();
    }
    // The places of a block: 0, no block (each item is malloced).
    virtual uint32_t itemBlockSlots() const { return 0; }
    // Frees an item of the fill buffer or, when it lies in the block, gives
    // its place back if it was the last taken (else the place stays unused).
    void releaseItem(uint8_t* item);
    // Gives the block to the batch just made of the fill buffer's items.
    void handItemBlockTo(SRPointerBatch& batch);
    uint8_t* fillItemAddress(uint32_t item) const override;
    SRBatch* createFillBatch(const SRBatch::Creation& creation) override;

private:
    bool liesInItemBlock(const uint8_t* item) const;
    uint8_t* takeSlotOfNewBlock();

    uint8_t* m_itemBlock = nullptr;
    size_t m_itemBlockBytes = 0;
    // The bytes of the block places were taken from, from its start.
    size_t m_itemBlockUsed = 0;
    bool m_madeItemBlock = false;
};

// Whether the memory left to the process is low: below 750,000 bytes, by
// the cgroup limit when one is set, else the system's available memory. A
// test may force the answer.
bool IsVirtualMemoryLow();
// The bytes of memory left to the process, as IsVirtualMemoryLow reads them.
uint64_t AvailableProcessMemory();
// -1: read the system (the default); 0 or 1: the answer IsVirtualMemoryLow
// gives from now on.
void SetVirtualMemoryLowForTesting(int32_t answer);
