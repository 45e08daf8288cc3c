#pragma once
// One batch of a batch manager's fixed-size items: in memory (one block, or
// for the pointer kinds one allocation per item), or paged out as an image
// in a temporary stream, or, read from saved data, as a compressed image
// that is inflated into the temporary stream on first use.
//
// The image, integers little-endian: kind (2 bytes), count, full item size,
// capacity, index count (4 bytes each; the count when the batch holds an
// index table, else 0), 2 × count bytes of index table (zeros without one),
// then the items. A squeezed image stores each item in the stored item size:
// its strings cut to the longest value the batch holds, as the squeeze list
// of (source offset, length, target offset) triples says.
//
// Item order in an image: always physical. The index table maps a logical
// item number to the physical one (logical i is physical table[i]), so an
// image written from a batch with a table and read back with that table
// gives the same logical items; every writer and reader here keeps to that.
#include "data/saved/SRItemLayout.h"
#include "foundation/object/CSObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSFileBase;
class SRBatchHeader;
class SRBatchManager;
class SRBatchReadBufferManager;
class SRBatchWriteBuffer;
class SRSavedRecords;
class SRZCompressorState;

class SRBatch : public CSObject {
    DECLARE_DYNAMIC(SRBatch)
public:
    static constexpr uint32_t ImageHeaderSize = 18;
    // A string element at least this long may hold the marker of a string
    // kept outside the record, whose 16 bytes are never cut.
    static constexpr uint32_t LongStringElementSize = 512;
    static constexpr uint32_t LongStringMarkerSize = 16;

    // Everything a batch is made from; the factories take what they need.
    struct Creation {
        SRBatchManager* manager = nullptr;
        uint32_t capacity = 0;
        uint32_t itemSize = 0;
        uint32_t count = 0;
        uint16_t batchNumber = 0;
        uint32_t kind = 0;
        uint16_t singleReadBuffer = 0;
        // The batch lives in this stream at `imageOffset` when one is given.
        CSFileBase* stream = nullptr;
        uint32_t imageOffset = 0;
        // Count entries, or empty.
        std::vector<uint16_t> indexTable;
        CSFileBase* compressedStream = nullptr;
        uint32_t compressedOffset = 0;
        uint32_t compressedLength = 0;
        uint16_t imageReady = 1;
    };

    // A batch of the items in `fillBuffer` (count × item size bytes, from
    // std::malloc), or of the image in the creation's stream. A full batch
    // takes the fill buffer over and nulls it; a partial one copies its
    // items and leaves the buffer with its owner. Null (the buffer
    // untouched, 14594 current) when memory cannot be had.
    static SRBatch* create(const Creation& creation, void*& fillBuffer);

    ~SRBatch() override;
    SRBatch(const SRBatch&) = delete;
    SRBatch& operator=(const SRBatch&) = delete;

    // Copies logical item `item` (item size bytes) into `target`. 29572 with
    // the cause: 29611 out of range, the read buffer's or stream's failure.
    [[nodiscard]] virtual uint32_t getItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item,
        bool downwards);
    // Pages the batch out to the end of `stream` (squeezed) and, unless
    // `keepInMemory`, frees its items. A batch already in a stream only
    // rewrites its index table there. 29574 with the cause.
    [[nodiscard]] virtual uint32_t writeToStream(CSFileBase* stream, bool keepInMemory,
        SRBatchWriteBuffer* writeBuffer = nullptr);
    // Frees the items and the index table; 0.
    virtual uint32_t freeItems();
    // Copies image bytes from the items in memory, starting at `position`,
    // which moves on; answers the bytes copied (fewer at the image's end).
    virtual uint32_t readImage(uint8_t* target, uint32_t length, uint32_t& position, bool squeezed);
    // All items in physical order, unsqueezed, into `target` (count × item
    // size bytes).
    [[nodiscard]] virtual uint32_t readAllItems(uint8_t* target);
    virtual void setCompressedLocation(const SRBatchHeader& header);
    // The address in memory of logical item `item`; 29577 (29614 cause)
    // without items in memory, 29611 out of range.
    [[nodiscard]] virtual uint32_t readItemAddress(uint8_t*& address, uint32_t item);
    [[nodiscard]] virtual uint32_t scanItemAddress(uint8_t*& address, uint32_t item);
    // Copies physical item `physical` from memory without the index table.
    [[nodiscard]] virtual uint32_t copyItem(uint16_t physical, uint8_t* target);
    // Settles the stored item size and the squeeze list from the manager's
    // item layout and the strings the items hold; once per batch.
    virtual void computeSqueeze();
    // Full item → stored item, in place.
    virtual void squeezeItem(uint8_t* item) const;
    // Stored item → full item (the rest of each cut string zero), in place;
    // the buffer holds full item size bytes.
    virtual void unsqueezeItem(uint8_t* item) const;
    // `buffer` holds count stored items back to back and has room for count
    // full ones: spreads and unsqueezes them.
    virtual void expandStoredItems(uint8_t* buffer) const;

    // Image bytes for a reader, whether the batch is in memory or paged out;
    // `cursor` holds the position in this batch's image and may keep a
    // scratch block. Answers the bytes delivered; 0 at the image's end or on
    // a failure (then the current error says which).
    uint32_t readImageBytes(uint8_t* target, uint32_t length, bool squeezed, SRZCompressorState& cursor);
    // Makes the image usable: inflates a compressed one into the stream and
    // reads its header (and index table) there. A failure stays: it is
    // answered again without a second try.
    [[nodiscard]] uint32_t loadImageHeader();
    // Logical item number → physical one.
    uint32_t mapItemIndex(uint32_t item) const;
    // Count entries each below the count, or empty; false (table unchanged)
    // otherwise.
    bool setIndexTable(std::vector<uint16_t> table);
    const std::vector<uint16_t>& getIndexTable() const { return m_indexTable; }
    uint32_t imageSize(bool squeezed) const;
    void setImageOffset(uint32_t offset) { m_imageOffset = offset; }
    void setStoredItemSize(uint32_t size) { m_storedItemSize = size; }
    // A squeeze list of triples that unsqueezes a stored item into a full
    // one without leaving it; false (list unchanged) otherwise.
    bool setSqueezeList(const std::vector<uint32_t>& list);
    // The four values of the initialisation vector of the batch's compressed
    // image: capacity, count, full item size, batch number.
    void describe(uint32_t values[4]) const;
    // For a paged-out batch: every stored item into a new block of items in
    // memory, and that block written back over the image's items.
    [[nodiscard]] uint32_t loadItemsFromStream();
    [[nodiscard]] uint32_t rewriteItemsInStream();
    // freeItems, a failure reported as 29574.
    [[nodiscard]] uint32_t releaseItems();

    uint32_t getCapacity() const { return m_capacity; }
    uint32_t getCount() const { return m_count; }
    uint32_t getItemSize() const { return m_itemSize; }
    uint32_t getStoredItemSize() const { return m_storedItemSize; }
    uint32_t getFullItemSize() const { return m_fullItemSize; }
    uint16_t getBatchNumber() const { return m_batchNumber; }
    uint32_t getKind() const { return m_kind; }
    CSFileBase* getStream() const { return m_stream; }
    uint32_t getImageOffset() const { return m_imageOffset; }
    bool hasItemsInMemory() const { return m_items != nullptr; }
    bool isImageReady() const { return m_imageReady != 0; }
    bool isSqueezeComputed() const { return m_squeezeComputed != 0; }
    const std::vector<uint32_t>& getSqueezeList() const { return m_squeezeList; }
    CSFileBase* getCompressedStream() const { return m_compressedStream; }
    uint32_t getCompressedOffset() const { return m_compressedOffset; }
    uint32_t getCompressedLength() const { return m_compressedLength; }
    SRBatchManager* getManager() const { return m_manager; }

protected:
    explicit SRBatch(const Creation& creation);

    // The 18 header bytes of the image.
    void imageHeader(uint8_t header[ImageHeaderSize]) const;
    // Header and index bytes from `position` below 18 + 2 × count; answers
    // the bytes copied.
    uint32_t readImagePrefix(uint8_t* target, uint32_t length, uint32_t& position) const;
    // The address of physical item `physical` in memory, null without items.
    virtual uint8_t* physicalAddress(uint32_t physical) const;
    // Seeks the stream and reads exactly `count` bytes, or writes them.
    [[nodiscard]] uint32_t readAt(uint32_t offset, void* target, uint32_t count);
    // The stream whose lock guards the batch: its manager's, where its
    // images go, else its own.
    CSFileBase* guardStream() const;
    // getItem with the lock of guardStream() held by the caller.
    [[nodiscard]] uint32_t getItemUnderLock(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item,
        bool downwards);
    // The read buffer manager of the manager when the caller gives none.
    SRBatchReadBufferManager* resolveReadBuffers(SRBatchReadBufferManager* readBuffers);
    // Paged out with its image ready: item `item` into `target` (full size)
    // straight from the window of the newest read buffer, when that is the
    // batch's and holds it: the bytes getItemUnderLock gives, without the
    // buffer's lookup or a refill. False, nothing read, otherwise.
    bool readWindowItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item);
    // Paged out: reads physical item `physical` into `target` (full size).
    [[nodiscard]] uint32_t readStoredItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t physical,
        bool downwards);
    // Inflates `length` bytes at `offset` of `compressed` to the end of
    // `stream`; `start` and `inflated` receive where and how much. More
    // than `limit` bytes (0: no limit) is damaged data.
    [[nodiscard]] uint32_t inflateInto(CSFileBase* compressed, uint32_t offset, uint32_t length, CSFileBase* stream,
        uint32_t& start, uint32_t& inflated, uint32_t limit = 0);
    // loadImageHeader's work, under the stream's lock.
    [[nodiscard]] uint32_t inflateImage();

    // Items: a block (count × item size), or in the pointer kinds an array
    // of count item pointers; all from std::malloc.
    void* m_items = nullptr;
    std::vector<uint16_t> m_indexTable;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_itemSize = 0;
    uint32_t m_storedItemSize = 0;
    uint32_t m_fullItemSize = 0;
    uint16_t m_batchNumber = 0;
    CSFileBase* m_stream = nullptr;
    uint32_t m_imageOffset = 0;
    uint32_t m_kind = 0;
    uint16_t m_singleReadBuffer = 0;
    CSFileBase* m_compressedStream = nullptr;
    uint32_t m_compressedOffset = 0;
    uint32_t m_compressedLength = 0;
    uint16_t m_imageReady = 1;
    SRBatchManager* m_manager = nullptr;
    std::vector<uint32_t> m_squeezeList;
    uint16_t m_squeezeComputed = 0;
    // The status the image failed to load with; 0 while none.
    uint32_t m_loadFailure = 0;
};

// Items allocated one by one: the array holds count item pointers.
class SRPointerBatch : public SRBatch {
    DECLARE_DYNAMIC(SRPointerBatch)
public:
    // The items the first count pointers of `fillBuffer` (an array of
    // capacity item pointers) point at, taken over; as SRBatch::create.
    static SRPointerBatch* create(const Creation& creation, void*& fillBuffer);
    ~SRPointerBatch() override;

    uint32_t freeItems() override;
    // Takes over `block` (std::malloc, `bytes` long) that items of this
    // batch lie in: those are freed with it, once, not one by one.
    void adoptItemBlock(uint8_t* block, size_t bytes);
    [[nodiscard]] uint32_t readItemAddress(uint8_t*& address, uint32_t item) override;
    [[nodiscard]] uint32_t scanItemAddress(uint8_t*& address, uint32_t item) override;
    [[nodiscard]] uint32_t copyItem(uint16_t physical, uint8_t* target) override;

protected:
    explicit SRPointerBatch(const Creation& creation) : SRBatch(creation) {}
    uint8_t* physicalAddress(uint32_t physical) const override;
    // Takes the count item pointers of `fillBuffer` (an array of capacity
    // pointers): the array itself when full, else a copy. False when memory
    // cannot be had.
    bool takeItems(void*& fillBuffer);

private:
    uint8_t* m_itemBlock = nullptr;
    size_t m_itemBlockBytes = 0;
};

// A data source's records: adds a bit per record that the record was
// flagged, and the location of the batch's spilled field values.
class SRRecordBatch : public SRPointerBatch {
    DECLARE_DYNAMIC(SRRecordBatch)
public:
    // The flag a record carries in bit 31 of its last 32-bit word until its
    // batch is made.
    static constexpr uint32_t RecordFlag = 0x80000000u;
    // The write buffer a page-out makes for itself when none is given.
    static constexpr uint32_t WriteBufferLimit = 262144;

    struct SpillLocation {
        CSFileBase* stream = nullptr;
        CSFileBase* compressedStream = nullptr;
        uint32_t compressedOffset = 0;
        uint32_t compressedLength = 0;
        uint16_t present = 0;
    };

    // The records of a fill buffer of item pointers; flags marked for kind 2.
    static SRRecordBatch* create(const Creation& creation, void*& fillBuffer, SRSavedRecords* savedRecords);
    // A batch known from its header: compressed, image not ready.
    static SRRecordBatch* createFromHeader(const Creation& creation, SRSavedRecords* savedRecords,
        const SpillLocation& spill);
    ~SRRecordBatch() override;

    [[nodiscard]] uint32_t getItem(uint8_t* target, SRBatchReadBufferManager* readBuffers, uint32_t item,
        bool downwards) override;
    [[nodiscard]] uint32_t writeToStream(CSFileBase* stream, bool keepInMemory,
        SRBatchWriteBuffer* writeBuffer = nullptr) override;
    [[nodiscard]] uint32_t readAllItems(uint8_t* target) override;
    void setCompressedLocation(const SRBatchHeader& header) override;

    // Moves the flag of each record (kind 2, items in memory) into the
    // bitmap. False when the bitmap cannot be had.
    bool markFlaggedRecords();
    bool isRecordFlagged(uint32_t record) const;
    // Inflates the compressed spill area once, to the end of the spill
    // stream.
    [[nodiscard]] uint32_t inflateSpilledFields();
    // The spilled values of a batch made in memory: `length` bytes at
    // `position` of `stream`, usable as they are.
    void setSpilledFields(CSFileBase* stream, uint32_t position, uint32_t length, uint32_t fieldCount);
    bool hasSpilledFields() const { return m_spillPresent != 0; }
    CSFileBase* getSpillStream() const { return m_spillStream; }
    uint32_t getSpilledFieldCount() const { return m_spilledFieldCount; }
    uint32_t getSpillPosition() const { return m_spillPosition; }
    uint32_t getSpillLength() const { return m_spillLength; }
    bool isSpillInflated() const { return m_spillInflated != 0; }
    CSFileBase* getCompressedSpillStream() const { return m_compressedSpillStream; }
    uint32_t getCompressedSpillOffset() const { return m_compressedSpillOffset; }
    uint32_t getCompressedSpillLength() const { return m_compressedSpillLength; }
    // The spilled values of one batch inflate to no more than this.
    static constexpr uint32_t MostSpillBytes = 0x10000000;

private:
    SRRecordBatch(const Creation& creation, SRSavedRecords* savedRecords);
    // The converter's pass over one record read back.
    [[nodiscard]] uint32_t convert(uint8_t* record);

    std::unique_ptr<uint8_t[]> m_flags;
    SRSavedRecords* m_savedRecords = nullptr;
    CSFileBase* m_spillStream = nullptr;
    uint32_t m_spillPosition = 0;
    uint32_t m_spillLength = 0;
    CSFileBase* m_compressedSpillStream = nullptr;
    uint32_t m_compressedSpillOffset = 0;
    uint32_t m_compressedSpillLength = 0;
    uint16_t m_spillPresent = 0;
    uint16_t m_spillInflated = 0;
    uint32_t m_spilledFieldCount = 0;
    // The status the spilled values failed to inflate with; 0 while none.
    uint32_t m_spillLoadFailure = 0;
};
