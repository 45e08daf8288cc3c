/*
 * Keeps fixed-size records in a list of separately allocated blocks and moves them to and from a
 * stream as one unbroken run. The record size is set once and fixes how many records a block
 * holds, and every index is then split into a block and a slot. A collection is either filled by
 * appending and then trimmed, or given its capacity and read whole from a stream. The lookups read
 * fields straight out of the record bytes, and the one by position remembers its last hit to speed
 * up sequential access. Hierarchy entries differ in that they are converted between memory and
 * stream byte order on the way.
 */
#include "totals/spilled/DSSpilledStructCollection.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "totals/summaries/TotallerStatus.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(DSSpilledStructCollection, CSObject)
IMPLEMENT_DYNAMIC(DSSpilledSubtotallerCollection, DSSpilledStructCollection)
IMPLEMENT_DYNAMIC(DSSpilledHierarchyInfoCollection, DSSpilledStructCollection)
IMPLEMENT_DYNAMIC(DSGridMapEntryCollection, DSSpilledStructCollection)

namespace {

// Copies instead of casting the pointer, so the offset need not be aligned; the word is read in
// the machine's own byte order.
uint32_t wordAt(const uint8_t* record, uint32_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, record + offset, 4);
    return word;
}

uint16_t halfAt(const uint8_t* record, uint32_t offset)
{
    uint16_t half = 0;
    std::memcpy(&half, record + offset, 2);
    return half;
}

// The low 30 bits of a record's first word are the record number; the two bits above are flags.
// 0x40000064 masks to 100.
constexpr uint32_t SpilledRecordNumberMask = 0x3FFFFFFF;
// In an unsorted lookup by record number, a record with this bit matches whatever number is asked
// for.
constexpr uint32_t SpilledOthersBit = 0x80000000;

} // namespace

DSSpilledStructCollection::~DSSpilledStructCollection()
{
    releaseBlocks();
}

// Besides the destructor, a failed read ends here, so the count and the remembered hit are reset
// with the blocks; otherwise they would point at records that are gone. Record size and capacity
// stay.
void DSSpilledStructCollection::releaseBlocks()
{
    m_blocks.deleteAll();
    m_count = 0;
    m_lastFound = NoIndex;
}

uint32_t DSSpilledStructCollection::setRecordSize(uint16_t size)
{
    // A second call is refused because the records already held are laid out by the first size.
    // Zero is refused before it can reach the division below.
    if (size == 0 || size > MaxBlockBytes || m_recordSize != 0)
        return ReportError(Status::NotSupported);
    m_recordSize = size;
    // The largest multiple of the record size that fits, so no record straddles two blocks. If the
    // maximum were 100 bytes, 16-byte records would give blocks of 96.
    m_blockSize = MaxBlockBytes / size * size;
    return Status::Ok;
}

uint32_t DSSpilledStructCollection::setCapacity(uint32_t capacity)
{
    // `append` stops when count and capacity are equal, so a capacity below the count would never
    // stop it.
    if (capacity < m_count)
        return ReportError(Status::NotSupported);
    m_capacity = capacity;
    return Status::Ok;
}

// The limit can only be lowered; a larger value is ignored without an error.
void DSSpilledStructCollection::setBlockLimit(uint32_t blocks)
{
    if (blocks < m_blockLimit)
        m_blockLimit = blocks;
}

// Null for an index past the count or before a record size is set, which also keeps
// `recordsPerBlock` from being used as a zero divisor. With 4 records of 16 bytes per block, index
// 9 is block 2, slot 1, byte 16.
uint8_t* DSSpilledStructCollection::getAt(uint32_t index) const
{
    if (index >= m_count || m_recordSize == 0)
        return nullptr;
    const uint32_t block = index / recordsPerBlock();
    if (block >= getBlockCount())
        return nullptr;
    auto* bytes = static_cast<uint8_t*>(m_blocks.getAt(static_cast<int32_t>(block)));
    return bytes ? bytes + (index % recordsPerBlock()) * m_recordSize : nullptr;
}

// Blocks are allocated whole, except the one that will hold the last record of a known capacity.
// With 4 records of 16 bytes per block and capacity 10, the last index 9 falls in block 2, slot 1,
// so that block gets 32 bytes. Working from the last index rather than the capacity lets a
// capacity of 8 end in a full block 1 instead of an empty block 2.
uint32_t DSSpilledStructCollection::allocationBytes(uint32_t block) const
{
    if (m_capacity != OpenCapacity && m_capacity != 0) {
        const uint32_t last = m_capacity - 1;
        if (last / recordsPerBlock() == block)
            return (last % recordsPerBlock() + 1) * m_recordSize;
    }
    return m_blockSize;
}

// The same arithmetic as `allocationBytes`, but by the count: how much of a block holds records,
// zero for a block past the last one. The writers depend on it to leave out the unused tail.
uint32_t DSSpilledStructCollection::blockBytesInUse(uint32_t block) const
{
    if (m_count == 0)
        return 0;
    const uint32_t last = m_count - 1;
    const uint32_t lastBlock = last / recordsPerBlock();
    if (block < lastBlock)
        return m_blockSize;
    if (block == lastBlock)
        return (last % recordsPerBlock() + 1) * m_recordSize;
    return 0;
}

uint32_t DSSpilledStructCollection::append(const void* record)
{
    if (m_recordSize == 0 || m_count == m_capacity)
        return ReportError(Status::NotSupported);
    const uint32_t block = m_count / recordsPerBlock();
    const uint32_t slot = m_count % recordsPerBlock();
    // A new block is needed just when the count reaches the first slot past the existing ones.
    if (block == getBlockCount()) {
        if (block >= m_blockLimit)
            return ReportError(Status::NotSupported);
        void* bytes = std::malloc(allocationBytes(block));
        if (!bytes)
            return ReportError(Status::MemoryFull);
        // The list did not take the block, so it is freed here; the count is unchanged and the
        // earlier records stay valid.
        if (!m_blocks.add(bytes)) {
            std::free(bytes);
            return ReportError(Status::MemoryFull);
        }
    }
    auto* bytes = static_cast<uint8_t*>(m_blocks.getAt(static_cast<int32_t>(block)));
    std::memcpy(bytes + slot * m_recordSize, record, m_recordSize);
    ++m_count;
    return Status::Ok;
}

// Replaces the last block by one of exactly the size in use and closes the collection: capacity
// becomes the count, so a further `append` is refused. Pointers from `getAt` into the last block
// are invalid afterwards, while indexes still hold.
uint32_t DSSpilledStructCollection::trim()
{
    if (m_count == 0 || m_count == m_capacity)
        return Status::Ok;
    const uint32_t last = m_count - 1;
    const auto block = static_cast<int32_t>(last / recordsPerBlock());
    const uint32_t bytes = (last % recordsPerBlock() + 1) * m_recordSize;
    // Allocated before the old block is touched, so running out of memory leaves the collection
    // intact.
    void* trimmed = std::malloc(bytes);
    if (!trimmed)
        return ReportError(Status::MemoryFull);
    void* old = m_blocks.getAt(block);
    std::memcpy(trimmed, old, bytes);
    std::free(old);
    // The block taken out is the last in the list, so adding the new one puts it back at the same
    // index.
    m_blocks.removeAt(block);
    // Removing the last entry leaves room for putting one back.
    (void)m_blocks.add(trimmed);
    m_capacity = m_count;
    return Status::Ok;
}

uint32_t DSSpilledStructCollection::writeToStream(CSFileBase& stream) const
{
    for (uint32_t block = 0; block < getBlockCount(); ++block) {
        const uint32_t bytes = blockBytesInUse(block);
        if (bytes == 0)
            break;
        if (const uint32_t status = stream.write(m_blocks.getAt(static_cast<int32_t>(block)), bytes);
            status != Status::Ok)
            return ReportError(DSTotallerStatus::SpillWriteFailed, status);
    }
    return Status::Ok;
}

void DSSpilledStructCollection::fromStreamForm(uint8_t*, uint32_t) const
{
}

// Reads exactly as many records as the capacity says, from the stream's current position, so the
// capacity must be set first and the collection must be empty. It is all or nothing: after a
// failure no records are held, though the stream has moved.
uint32_t DSSpilledStructCollection::readFromStream(CSFileBase& stream)
{
    if (m_recordSize == 0 || m_count != 0 || getBlockCount() != 0)
        return ReportError(DSTotallerStatus::SpillReadFailed, ReportError(Status::NotSupported));
    if (m_capacity == 0)
        return Status::Ok;
    // Checked before any allocation, so a count needing more blocks than the limit costs no
    // memory.
    if (m_capacity == OpenCapacity || (m_capacity - 1) / recordsPerBlock() >= m_blockLimit)
        return ReportError(DSTotallerStatus::SpillReadFailed, ReportError(Status::NotSupported));
    const uint32_t lastBlock = (m_capacity - 1) / recordsPerBlock();
    for (uint32_t block = 0; block <= lastBlock; ++block) {
        const uint32_t bytes = allocationBytes(block);
        auto* buffer = static_cast<uint8_t*>(std::malloc(bytes));
        if (!buffer) {
            releaseBlocks();
            return ReportError(DSTotallerStatus::SpillReadFailed, ReportError(Status::MemoryFull));
        }
        uint32_t got = 0;
        const uint32_t status = stream.read(buffer, bytes, got);
        // A short read counts as a failure even when the stream reports success.
        if (status != Status::Ok || got != bytes) {
            std::free(buffer);
            releaseBlocks();
            return ReportError(DSTotallerStatus::SpillReadFailed, status);
        }
        fromStreamForm(buffer, bytes);
        if (!m_blocks.add(buffer)) {
            std::free(buffer);
            releaseBlocks();
            return ReportError(DSTotallerStatus::SpillReadFailed, ReportError(Status::MemoryFull));
        }
    }
    // Set only when every block is in, so `getAt` gives out no record of a partly read collection.
    m_count = m_capacity;
    return Status::Ok;
}

// Expects records in ascending position order, with the first position at byte 4 and the length at
// byte 8. The last hit and its successor are tried first, which makes walking positions in order
// cheap; then the records are bisected. A miss returns null and keeps the remembered hit.
const uint8_t* DSSpilledStructCollection::findByPosition(uint32_t position, uint32_t& index)
{
    index = NoIndex;
    if (m_count == 0)
        return nullptr;
    uint32_t probe = m_count / 2;
    if (m_lastFound < m_count) {
        const uint8_t* kept = getAt(m_lastFound);
        const uint64_t first = wordAt(kept, 4);
        // Summed in 64 bits, since first 0xFFFFFFF0 and length 0x20 would wrap to 0x10 in 32.
        const uint64_t end = first + wordAt(kept, 8);
        if (position >= first && position < end) {
            index = m_lastFound;
            return kept;
        }
        // The next range normally starts where the kept one ends; ranges
        // that leave a gap fall back to the bisection.
        if (position == end && m_lastFound + 1 < m_count) {
            const uint8_t* next = getAt(m_lastFound + 1);
            const uint64_t nextFirst = wordAt(next, 4);
            if (position >= nextFirst && position < nextFirst + wordAt(next, 8)) {
                index = ++m_lastFound;
                return next;
            }
        }
        // The bisection starts at the remembered record, as nearby positions are likely. With
        // (first, length) records (0,5), (5,3), (8,4) and record 0 remembered, position 9 probes
        // 0, then 2, and hits.
        probe = m_lastFound;
    }
    uint32_t low = 0;
    uint32_t high = m_count;
    while (low < high) {
        const uint8_t* record = getAt(probe);
        const uint64_t first = wordAt(record, 4);
        if (position < first) {
            high = probe;
        } else if (position >= first + wordAt(record, 8)) {
            low = probe + 1;
        } else {
            m_lastFound = probe;
            index = probe;
            return record;
        }
        probe = low + (high - low) / 2;
    }
    return nullptr;
}

// The unsorted form walks from the start and takes the first record that covers the number or
// carries the others bit. The sorted form bisects by range alone, so it needs records ascending by
// number. Neither touches the remembered hit.
const uint8_t* DSSpilledStructCollection::findByRecordNumber(uint32_t recordNumber, uint32_t& index,
                                                              bool sorted) const
{
    index = NoIndex;
    if (!sorted) {
        for (uint32_t i = 0; i < m_count; ++i) {
            const uint8_t* record = getAt(i);
            const uint32_t word = wordAt(record, 0);
            const uint64_t first = word & SpilledRecordNumberMask;
            if ((word & SpilledOthersBit) != 0 || (recordNumber >= first && recordNumber < first + wordAt(record, 8))) {
                index = i;
                return record;
            }
        }
        return nullptr;
    }
    uint32_t low = 0;
    uint32_t high = m_count;
    while (low < high) {
        const uint32_t probe = low + (high - low) / 2;
        const uint8_t* record = getAt(probe);
        const uint64_t first = wordAt(record, 0) & SpilledRecordNumberMask;
        if (recordNumber < first) {
            high = probe;
        } else if (recordNumber >= first + wordAt(record, 8)) {
            low = probe + 1;
        } else {
            index = probe;
            return record;
        }
    }
    return nullptr;
}

// What counts as a match depends on the record size: the first two bytes must always agree, and
// bytes 2 and 3 from size 4 up. Size 12 also compares the word at byte 4. The key must hold every
// field compared.
const uint8_t* DSSpilledStructCollection::findEntry(const void* key, uint32_t& index) const
{
    const auto* wanted = static_cast<const uint8_t*>(key);
    for (uint32_t i = 0; i < m_count; ++i) {
        const uint8_t* record = getAt(i);
        if (halfAt(record, 0) != halfAt(wanted, 0))
            continue;
        if (m_recordSize == 12 && wordAt(record, 4) != wordAt(wanted, 4))
            continue;
        // Here the key's word is a position to be covered, not a value to equal: a record with 10
        // at byte 4 and 3 at byte 12 matches 10, 11 and 12.
        if (m_recordSize == 16) {
            const uint64_t first = wordAt(record, 4);
            const uint32_t probe = wordAt(wanted, 4);
            if (probe < first || probe >= first + wordAt(record, 12))
                continue;
        }
        if (m_recordSize >= 4 && halfAt(record, 2) != halfAt(wanted, 2))
            continue;
        index = i;
        return record;
    }
    // A miss gives the count, the index an appended entry would take, unlike the other lookups,
    // which give `NoIndex`.
    index = m_count;
    return nullptr;
}

DSSpilledSubtotallerCollection::DSSpilledSubtotallerCollection()
{
    (void)setRecordSize(RecordSize);
}

// Packs the two fields into six bytes without padding. The value therefore starts at byte 2 and
// may be unaligned, hence the copies.
void DSSpilledHierarchyEntry::put(uint8_t* record) const
{
    std::memcpy(record, &word, 2);
    std::memcpy(record + 2, &value, 4);
}

DSSpilledHierarchyEntry DSSpilledHierarchyEntry::get(const uint8_t* record)
{
    DSSpilledHierarchyEntry entry;
    std::memcpy(&entry.word, record, 2);
    std::memcpy(&entry.value, record + 2, 4);
    return entry;
}

DSSpilledHierarchyInfoCollection::DSSpilledHierarchyInfoCollection()
{
    (void)setRecordSize(DSSpilledHierarchyEntry::Size);
}

// Each block is converted into a temporary copy, low byte first, so the records held keep the
// machine's order: word 0x1234 goes out as 34 12. The base version would write them as they lie in
// memory.
uint32_t DSSpilledHierarchyInfoCollection::writeToStream(CSFileBase& stream) const
{
    for (uint32_t block = 0; block < getBlockCount(); ++block) {
        const uint32_t bytes = blockBytesInUse(block);
        if (bytes == 0)
            break;
        auto* packed = static_cast<uint8_t*>(std::malloc(bytes));
        if (!packed)
            return ReportError(DSTotallerStatus::SpillWriteFailed, ReportError(Status::MemoryFull));
        // Block number times records per block is the index of the block's first record, which
        // exists because the block has bytes in use.
        const auto* held = static_cast<const uint8_t*>(getAt(block * (getBlockSize() / DSSpilledHierarchyEntry::Size)));
        for (uint32_t at = 0; at < bytes; at += DSSpilledHierarchyEntry::Size) {
            const DSSpilledHierarchyEntry entry = DSSpilledHierarchyEntry::get(held + at);
            packed[at] = static_cast<uint8_t>(entry.word);
            packed[at + 1] = static_cast<uint8_t>(entry.word >> 8);
            for (uint32_t b = 0; b < 4; ++b)
                packed[at + 2 + b] = static_cast<uint8_t>(entry.value >> (8 * b));
        }
        const uint32_t status = stream.write(packed, bytes);
        std::free(packed);
        if (status != Status::Ok)
            return ReportError(DSTotallerStatus::SpillWriteFailed, status);
    }
    return Status::Ok;
}

// The reverse of `writeToStream`, called by the base class on each block it has read. It works in
// place: all six bytes of an entry are gathered before `put` overwrites them.
void DSSpilledHierarchyInfoCollection::fromStreamForm(uint8_t* bytes, uint32_t byteCount) const
{
    for (uint32_t at = 0; at + DSSpilledHierarchyEntry::Size <= byteCount; at += DSSpilledHierarchyEntry::Size) {
        DSSpilledHierarchyEntry entry;
        entry.word = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        for (uint32_t b = 0; b < 4; ++b)
            entry.value |= static_cast<uint32_t>(bytes[at + 2 + b]) << (8 * b);
        entry.put(bytes + at);
    }
}
