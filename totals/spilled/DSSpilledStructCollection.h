#pragma once
// An ordered array of equal-size records held in a few large heap blocks,
// for the many small fixed-size records of a spilled totaller and its grid
// managers. A collection is filled by appending while a pass runs, trimmed
// when complete, written to a temporary stream as raw bytes and read back
// into a fresh collection whose record count (the capacity) the caller sets
// first. Records are plain bytes; the searches read them as 32-bit words
// (word 0 at offset 0, word 1 at 4, ...) as each search says.
//
// Blocks hold at most 64,512 bytes and a whole number of records. Block and
// slot numbers are 32-bit, but a collection holds at most 65,536 blocks (the
// range of the stored forms); an append or read past that is refused with
// 14596 rather than wrapped.
#include "foundation/containers/CSPtrArray.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSFileBase;

class DSSpilledStructCollection : public CSObject {
    DECLARE_DYNAMIC(DSSpilledStructCollection)
public:
    static constexpr uint32_t OpenCapacity = 0xFFFFFFFF;
    static constexpr uint32_t NoIndex = 0xFFFFFFFF;
    static constexpr uint32_t MaxBlockBytes = 0xFC00;
    static constexpr uint32_t MaxBlocks = 0x10000;

    DSSpilledStructCollection() = default;
    ~DSSpilledStructCollection() override;
    DSSpilledStructCollection(const DSSpilledStructCollection&) = delete;
    DSSpilledStructCollection& operator=(const DSSpilledStructCollection&) = delete;

    // Stores the record size and computes the block size; once, before any
    // append or read. 14596 for a size of 0 or above 64,512, or a second
    // call.
    [[nodiscard]] uint32_t setRecordSize(uint16_t size);
    // Fixes the number of records the collection may hold (OpenCapacity:
    // no limit); before filling or reading. 14596 when it is below the
    // count.
    [[nodiscard]] uint32_t setCapacity(uint32_t capacity);
    // Lowers the number of blocks the collection may allocate (at most
    // MaxBlocks), bounding what it can be made to hold.
    void setBlockLimit(uint32_t blocks);

    uint32_t getCount() const { return m_count; }
    uint32_t getCapacity() const { return m_capacity; }
    uint16_t getRecordSize() const { return m_recordSize; }
    uint32_t getBlockSize() const { return m_blockSize; }
    uint32_t getBlockCount() const { return static_cast<uint32_t>(m_blocks.getSize()); }
    uint32_t getLastFoundIndex() const { return m_lastFound; }

    // The record at `index`, or null when the index is not below the count.
    uint8_t* getAt(uint32_t index) const;
    // Copies one record to the end. 14596 when the collection is full (its
    // count reached the capacity or the block limit), 14594 when a block
    // cannot be had; nothing changes on failure.
    [[nodiscard]] uint32_t append(const void* record);
    // Fixes the collection at its count and releases the spare tail of the
    // last block; nothing to do when empty or already full. 14594 leaves it
    // unchanged.
    [[nodiscard]] uint32_t trim();

    // Writes the records in order, one `write` per block, with no header:
    // count x record size bytes. 30373 with the stream's status as cause.
    [[nodiscard]] virtual uint32_t writeToStream(CSFileBase& stream) const;
    // Reads capacity records, one `read` per block, each block allocated
    // only after the one before was read in full. 30374 with the cause
    // (the stream's status, 14594, 14596 past the block limit, 0 for a
    // short read) leaves the collection empty. A read collection is full.
    [[nodiscard]] virtual uint32_t readFromStream(CSFileBase& stream);

    // For records whose word 1 is the first output position of a range and
    // word 2 its length, in ascending position order: the record holding
    // `position`, or null. Starts at the record found last, so that
    // positions asked for in order cost one comparison each.
    const uint8_t* findByPosition(uint32_t position, uint32_t& index);
    // For records whose word 0 holds a first record number in its low 30
    // bits and word 2 the record count. Unsorted: the first record whose
    // range holds the number or whose bit 31 is set. Sorted: a bisection
    // over the ranges, the last-hit memory left alone.
    const uint8_t* findByRecordNumber(uint32_t recordNumber, uint32_t& index, bool sorted) const;
    // For grid map entries: the first record equal to `key` (the u16 at 0;
    // for 12-byte records the u32 at 4 equal, for 16-byte records the key's
    // u32 at 4 within [word 1, word 1 + word 3); then the u16 at 2). Null
    // with the count as index when none matches.
    const uint8_t* findEntry(const void* key, uint32_t& index) const;

protected:
    // Bytes of block `block` in use by the records held.
    uint32_t blockBytesInUse(uint32_t block) const;
    // Turns `bytes` read from a stream in place into the records as held;
    // the base holds them as read.
    virtual void fromStreamForm(uint8_t* bytes, uint32_t byteCount) const;

private:
    uint32_t recordsPerBlock() const { return m_blockSize / m_recordSize; }
    // Bytes to allocate for block `block` when it is first needed.
    uint32_t allocationBytes(uint32_t block) const;
    void releaseBlocks();

    CSPtrArray m_blocks;
    uint32_t m_count = 0;
    uint32_t m_capacity = OpenCapacity;
    uint16_t m_recordSize = 0;
    uint32_t m_blockSize = 0;
    uint32_t m_lastFound = NoIndex;
    uint32_t m_blockLimit = MaxBlocks;
};

// The 16-byte group and range records of a spilled level, on a stream as
// held.
class DSSpilledSubtotallerCollection : public DSSpilledStructCollection {
    DECLARE_DYNAMIC(DSSpilledSubtotallerCollection)
public:
    static constexpr uint16_t RecordSize = 16;
    DSSpilledSubtotallerCollection();
};

// One hierarchy entry of a spilled level: held as a u16 and a u32 in six
// bytes of host order.
struct DSSpilledHierarchyEntry {
    uint16_t word = 0;
    uint32_t value = 0;
    static constexpr uint16_t Size = 6;
    void put(uint8_t* record) const;
    static DSSpilledHierarchyEntry get(const uint8_t* record);
};

// The 6-byte hierarchy entries of a spilled level. On a stream each record
// is its u16 and then its u32, both least significant byte first, so the
// bytes are the same on any host.
class DSSpilledHierarchyInfoCollection : public DSSpilledStructCollection {
    DECLARE_DYNAMIC(DSSpilledHierarchyInfoCollection)
public:
    DSSpilledHierarchyInfoCollection();
    // 30373 with cause 14594 when the packing buffer cannot be had.
    [[nodiscard]] uint32_t writeToStream(CSFileBase& stream) const override;

protected:
    void fromStreamForm(uint8_t* bytes, uint32_t byteCount) const override;
};

// The map entries of a spilled value grid; the record size is its grid
// manager's.
class DSGridMapEntryCollection : public DSSpilledStructCollection {
    DECLARE_DYNAMIC(DSGridMapEntryCollection)
public:
    DSGridMapEntryCollection() = default;
};
