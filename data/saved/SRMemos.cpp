/*
 * Keeps memo values in two places: their bytes in a data stream, each behind a four-byte length
 * word, and for each record a block of 12-byte entries in batches, naming field, offset and
 * length. Offsets in a batch are either absolute or relative to the batch's base, which
 * m_batchRelative and m_batchBases track by batch number. addRecordMemos appends bytes, then the
 * block; readRecordMemos finds the block, adds the base and loads the values. Relative batches can
 * have their data moved as a whole by readBatchData and placeBatchData. SRMemoBatches holds the
 * blocks and calls back to relocateBatch before compression.
 */
#include "data/saved/SRMemos.h"

#include "data/records/DSMemoValue.h"
#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRBatchReadBufferManager.h"
#include "data/saved/SRSavedRecords.h"
#include "data/saved/SRStreamLock.h"
#include "data/saved/SavedStatus.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "platform/kernel/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(SRMemos, CSObject)
IMPLEMENT_DYNAMIC(SRMemoBatches, SRBatchManager)

namespace {

// Blocks of more than this many bytes are batched by MemoBatchBytes, the
// smaller ones MemoBatchItems to a batch. Read so, both ends hold: 8 memo
// fields (96-byte blocks) give 1000 to a batch, 100 fields (1,200 bytes)
// give 8; the step lies between 85 fields (1,020 bytes, 1000) and 86
// (1,032 bytes, 9).
constexpr uint32_t LargeBlockBytes = 1024;
constexpr uint32_t MemoBatchBytes = 10240;
constexpr uint32_t MemoBatchItems = 1000;
// A text loaded from the data stream ends with one zero character.
constexpr uint32_t TextTerminatorBytes = 2;
// Seeks take signed 32-bit offsets.
constexpr uint64_t MostStreamBytes = 0x7FFFFFFF;

uint32_t memoDword(const uint8_t* at)
{
    // Values are little-endian and may lie at any address, so they are put together byte by byte:
    // 04 01 00 00 gives 260.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

void putMemoDword(uint8_t* at, uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

uint16_t memoWord(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

} // namespace

uint32_t SRMemos::itemsPerBatch(uint32_t blockSize)
{
    if (blockSize <= LargeBlockBytes)
        return MemoBatchItems;
    // From 854 fields on, a block of 10248 bytes or more exceeds MemoBatchBytes and the division
    // gives 0; the max keeps one block to a batch.
    return std::max<uint32_t>(MemoBatchBytes / blockSize, 1);
}

SRMemos* SRMemos::createMemos(SRBatchFileManager* batchFiles, uint16_t memoCount, uint32_t kind,
    SRSavedRecords* owner)
{
    // The block size is held in 16 bits: 5461 fields take 65532 bytes and pass, 5462 would take
    // 65544.
    if (memoCount == 0 || uint32_t{memoCount} * EntrySize > 0xFFFF)
        return nullptr;
    std::unique_ptr<SRMemos> memos(new (std::nothrow) SRMemos(batchFiles, memoCount, owner));
    if (!memos)
        return nullptr;
    const uint32_t blockSize = memos->m_entryBlockSize;
    memos->m_batches.reset(
        new (std::nothrow) SRMemoBatches(kind, itemsPerBatch(blockSize), blockSize, owner, memos.get()));
    if (!memos->m_batches)
        return nullptr;
    memos->m_batches->setBatchFileManager(batchFiles);
    // Until here the unique_ptr frees the store when a step fails; from here the caller owns it.
    return memos.release();
}

SRMemos::SRMemos(SRBatchFileManager* batchFiles, uint16_t memoCount, SRSavedRecords* owner)
    : m_batchFiles(batchFiles), m_memoCount(memoCount),
      m_entryBlockSize(static_cast<uint16_t>(uint32_t{memoCount} * EntrySize)), m_owner(owner)
{
}

SRMemos::~SRMemos() = default;

uint32_t SRMemos::getKind() const
{
    return m_batches->getKind();
}

uint32_t SRMemos::getDataStreamLength()
{
    return m_dataStream ? m_dataStream->getLength() : 0;
}

uint32_t SRMemos::getDataBytesWritten() const
{
    // The batch file manager counts the bytes of the kind; without one,
    // this store's own count.
    if (m_batchFiles) {
        uint32_t start = 0;
        uint32_t length = 0;
        m_batchFiles->getRegion(m_dataKind, start, length);
        return length;
    }
    return m_bytesWritten;
}

uint32_t SRMemos::ensureDataStream()
{
    // writeValue, readBytes and loadInto use m_dataStream unchecked, so the methods that lead to
    // them come through here first.
    if (m_dataStream)
        return Status::Ok;
    if (!m_batchFiles)
        return ReportError(SRStatus::NoFileManager);
    CSFileBase* stream = nullptr;
    if (!m_batchFiles->getStream(m_dataKind, stream) || !stream)
        return ReportError(SRStatus::NoStreamGiven);
    m_dataStream = stream;
    return Status::Ok;
}

uint32_t SRMemos::getBatchBase(uint32_t batchNumber) const
{
    // NoBase, unlike 0, which is a valid base, says that the batch's data has no known place yet.
    return batchNumber < m_batchBases.size() ? m_batchBases[batchNumber] : NoBase;
}

uint32_t SRMemos::setBatchBase(uint32_t batchNumber, uint32_t base)
{
    try {
        if (batchNumber >= m_batchBases.size())
            m_batchBases.resize(size_t{batchNumber} + 1, NoBase);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_batchBases[batchNumber] = base;
    return Status::Ok;
}

bool SRMemos::isBatchRelative(uint32_t batchNumber) const
{
    // A batch without a flag of its own takes the form of the whole store.
    return batchNumber < m_batchRelative.size() ? m_batchRelative[batchNumber] != 0 : m_relative != 0;
}

void SRMemos::setInReadingOrder(bool inOrder)
{
    m_batches->setInReadingOrder(inOrder);
}

uint32_t SRMemos::writeValue(DSMemoValue& value, uint32_t& offset, uint32_t& length)
{
    // A value that is still in a stream is brought into memory first, since the copy below takes
    // its bytes from a buffer or a handle.
    if (value.isInStream()) {
        if (const uint32_t status = value.loadValue())
            return status;
    }
    const void* bytes = nullptr;
    length = 0;
    void* buffer = nullptr;
    value.getValue(buffer);
    HGLOBAL handle = nullptr;
    value.getGlobalMemory(handle);
    if (buffer) {
        bytes = buffer;
        length = value.getValueSize();
    } else if (handle) {
        // Our own handle is locked for the copy only.
        bytes = GlobalLock(handle);
        if (!bytes)
            return ReportError(Status::MemoryFull);
        const size_t held = GlobalSize(handle);
        const uint32_t size = value.getValueSize();
        // GlobalSize may be more than was asked for, so the value's own size wins when it is set
        // and fits: 10 in a block of 16 gives 10, while 0 or 20 gives 16.
        length = size != 0 && size <= held ? size : static_cast<uint32_t>(std::min<size_t>(held, UINT32_MAX));
    }
    uint32_t status = Status::Ok;
    {
        // Finding the end, seeking and writing stay under one lock, as another user of the stream
        // could move the position in between. Errors travel in status, not by early return, so
        // that the handle is unlocked below.
        SRStreamLock lock(m_dataStream);
        const uint32_t end = m_dataStream->getLength();
        if (uint64_t{end} + 4 + length > MostStreamBytes)
            status = ReportError(Status::NotSupported);
        uint32_t position = 0;
        if (status == Status::Ok)
            status = m_dataStream->seek(static_cast<int32_t>(end), CSFileBase::begin, position);
        uint8_t word[4];
        putMemoDword(word, length);
        if (status == Status::Ok)
            status = m_dataStream->write(word, 4);
        if (status == Status::Ok && length > 0)
            status = m_dataStream->write(bytes, length);
        // The offset names the length word, not the value: with the end at 500, 6 bytes lie at 504
        // to 509 and the next value starts at 510. A value without bytes still gets its word, of
        // 0.
        offset = end;
    }
    if (handle && !buffer)
        GlobalUnlock(handle);
    return status;
}

uint32_t SRMemos::addRecordMemos(DSMemoValue* const* values, uint32_t count)
{
    if ((!values && count != 0) || count != m_memoCount)
        return ReportError(SRStatus::MemoStoreFailed, ReportError(Status::NotSupported));
    if (const uint32_t status = ensureDataStream())
        return ReportError(SRStatus::MemoStoreFailed, status);
    std::vector<uint8_t> block;
    try {
        block.assign(m_entryBlockSize, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(SRStatus::MemoStoreFailed, ReportError(Status::MemoryFull));
    }
    // An unchanged value keeps its entry only while the previous record's
    // batch is still the open one; the first record of a batch writes all.
    const bool sameBatch = m_previousEntries.size() == m_entryBlockSize && m_batches->getItemsInFillBuffer() > 0
        && !m_batches->isFillBufferFull();
    uint32_t written = 0;
    for (uint32_t slot = 0; slot < count; ++slot) {
        DSMemoValue* value = values[slot];
        if (!value)
            return ReportError(SRStatus::MemoStoreFailed, ReportError(Status::NotSupported));
        uint8_t* entry = block.data() + slot * EntrySize;
        const uint16_t field = static_cast<uint16_t>(value->getMemoIndex());
        const uint8_t* previous = sameBatch ? m_previousEntries.data() + slot * EntrySize : nullptr;
        // The copied entry points at bytes already in the stream, so nothing is written. Copying
        // across batches would make a batch refer to data outside its own stretch, which
        // readBatchData takes as one piece.
        if (previous && (value->getStoreWord() & UnchangedValue) != 0 && memoWord(previous) == field) {
            std::memcpy(entry, previous, EntrySize);
            continue;
        }
        uint32_t offset = 0;
        uint32_t length = 0;
        if (const uint32_t status = writeValue(*value, offset, length))
            return ReportError(SRStatus::MemoStoreFailed, status);
        entry[0] = static_cast<uint8_t>(field);
        entry[1] = static_cast<uint8_t>(field >> 8);
        putMemoDword(entry + 4, offset);
        putMemoDword(entry + 8, length);
        written += 4 + length;
    }
    m_bytesWritten += written;
    if (m_batchFiles && written > 0)
        m_batchFiles->addRegionLength(m_dataKind, written);
    // Saved while the offsets are still absolute: the base is subtracted below, and an entry
    // copied from a relative block would have it taken off twice. Without memory the list is
    // emptied and the next record writes all its values.
    try {
        m_previousEntries = block;
    } catch (const std::bad_alloc&) {
        m_previousEntries.clear();
    }

    // The block lands in the open batch, or in the next when the open one
    // is closed by this append.
    const uint32_t batchNumber = m_batches->getBatchCount() + (m_batches->isFillBufferFull() ? 1u : 0u);
    // With batches 0 to 2 closed, the block goes to the open batch 3, or to 4 when 3 is full. The
    // first block of a batch sets the base to its smallest offset.
    uint32_t base = getBatchBase(batchNumber);
    if (base == NoBase) {
        base = UINT32_MAX;
        for (uint32_t slot = 0; slot < count; ++slot)
            base = std::min(base, memoDword(block.data() + slot * EntrySize + 4));
        if (const uint32_t status = setBatchBase(batchNumber, base))
            return ReportError(SRStatus::MemoStoreFailed, status);
    }
    // With a first record at 500 and 510 the base is 500, and 0 and 10 are stored; a later value
    // at 520 becomes 20. An offset below the base cannot be expressed and is refused.
    for (uint32_t slot = 0; slot < count; ++slot) {
        uint8_t* entry = block.data() + slot * EntrySize;
        const uint32_t offset = memoDword(entry + 4);
        if (offset < base)
            return ReportError(SRStatus::MemoStoreFailed, ReportError(SRStatus::OutOfRange));
        putMemoDword(entry + 4, offset - base);
    }
    // Flags filled in for earlier batches repeat m_relative, which is what isBatchRelative
    // answered for them until now. m_relative itself therefore changes only at the end.
    try {
        if (batchNumber >= m_batchRelative.size())
            m_batchRelative.resize(size_t{batchNumber} + 1, static_cast<uint8_t>(m_relative));
    } catch (const std::bad_alloc&) {
        return ReportError(SRStatus::MemoStoreFailed, ReportError(Status::MemoryFull));
    }
    m_batchRelative[batchNumber] = 1;
    uint8_t* item = block.data();
    if (const uint32_t status = m_batches->appendItem(item, false))
        return ReportError(SRStatus::MemoStoreFailed, ReportError(SRStatus::MemoAddBlockFailed, status));
    ++m_recordCount;
    m_relative = 1;
    return Status::Ok;
}

uint32_t SRMemos::readBytes(uint32_t position, void* target, uint32_t count)
{
    // Seek and read belong together under the lock. A short read is an error, so a caller gets all
    // count bytes or a failing status.
    SRStreamLock lock(m_dataStream);
    uint32_t reached = 0;
    if (const uint32_t status = m_dataStream->seek(static_cast<int32_t>(position), CSFileBase::begin, reached))
        return status;
    uint32_t got = 0;
    if (const uint32_t status = m_dataStream->read(target, count, got))
        return status;
    return got == count ? Status::Ok : ReportError(Status::EndOfFile);
}

uint32_t SRMemos::loadInto(DSMemoValue& value, uint32_t position, uint32_t length)
{
    value.setValue(nullptr);
    value.setSpillStream(m_dataStream);
    value.setStreamPosition(position);
    value.setValueSize(length);
    if (length == 0)
        return Status::Ok;
    const RDFieldDefinition* field = value.getFieldDefinition();
    // Blobs go into a movable, zeroed global block, other memos into a value buffer with room for
    // a terminator. After a failed read the memory is freed here and not handed to the value.
    if (field && field->isBlobField()) {
        HGLOBAL handle = GlobalAlloc(GHND, length);
        void* bytes = handle ? GlobalLock(handle) : nullptr;
        if (!bytes) {
            if (handle)
                GlobalFree(handle);
            return ReportError(Status::MemoryFull);
        }
        const uint32_t status = readBytes(position, bytes, length);
        GlobalUnlock(handle);
        if (status) {
            GlobalFree(handle);
            return status;
        }
        value.setGlobalMemory(handle);
        return Status::Ok;
    }
    void* text = nullptr;
    if (length > UINT32_MAX - TextTerminatorBytes || !AllocateValueBuffer(text, length + TextTerminatorBytes, nullptr))
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = readBytes(position, text, length)) {
        FreeValueBuffer(text);
        return status;
    }
    value.setValue(text, TextTerminatorBytes);
    return Status::Ok;
}

bool SRMemos::buildFieldOrder(const uint8_t* block)
{
    try {
        m_fieldOrder.clear();
        m_fieldOrder.reserve(m_memoCount);
        for (uint16_t slot = 0; slot < m_memoCount; ++slot)
            m_fieldOrder.emplace_back(memoWord(block + slot * EntrySize), slot);
    } catch (const std::bad_alloc&) {
        m_fieldOrder.clear();
        return false;
    }
    // The pairs are field and slot, sorted by field: a block with fields 7, 3, 5 gives (3,1),
    // (5,2), (7,0). Stable sorting leaves the lowest slot first if a field is repeated, and
    // findSlot takes that one.
    std::stable_sort(m_fieldOrder.begin(), m_fieldOrder.end(),
        [](const auto& left, const auto& right) { return left.first < right.first; });
    return true;
}

uint32_t SRMemos::findSlot(uint16_t field) const
{
    const auto found = std::lower_bound(m_fieldOrder.begin(), m_fieldOrder.end(), field,
        [](const auto& entry, uint16_t wanted) { return entry.first < wanted; });
    if (found == m_fieldOrder.end() || found->first != field)
        return m_memoCount;
    return found->second;
}

uint32_t SRMemos::readRecordMemos(uint32_t recordNumber, DSMemoValue* const* values, uint32_t count)
{
    if (!values && count != 0)
        return ReportError(SRStatus::MemoReadFailed, ReportError(Status::NotSupported));
    if (const uint32_t status = ensureDataStream())
        return ReportError(SRStatus::MemoReadFailed, status);
    if (recordNumber >= m_batches->getTotalItems())
        return ReportError(SRStatus::MemoReadFailed, ReportError(SRStatus::OutOfRange));
    uint32_t batchNumber = 0;
    uint32_t item = 0;
    m_batches->locateItem(recordNumber, batchNumber, item);
    uint32_t base = 0;
    if (isBatchRelative(batchNumber)) {
        base = getBatchBase(batchNumber);
        // The batch's memo data, loaded from saved data, is placed in the
        // data stream on first need.
        if (base == NoBase) {
            if (!m_owner)
                return ReportError(SRStatus::MemoReadFailed, ReportError(Status::NotSupported));
            if (const uint32_t status = m_owner->placeMemoBatchData(*this, batchNumber))
                return ReportError(SRStatus::MemoReadFailed, status);
            base = getBatchBase(batchNumber);
            if (base == NoBase)
                return ReportError(SRStatus::MemoReadFailed, ReportError(Status::NotSupported));
        }
    }
    std::vector<uint8_t> block;
    try {
        block.assign(m_entryBlockSize, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(SRStatus::MemoReadFailed, ReportError(Status::MemoryFull));
    }
    uint8_t* target = block.data();
    uint32_t size = m_entryBlockSize;
    if (const uint32_t status = m_batches->getItemAt(batchNumber, item, target, size, nullptr))
        return ReportError(SRStatus::MemoReadFailed, ReportError(SRStatus::MemoReadBlockFailed, status));
    // One order serves every record until clearBases empties it, on the footing that blocks list
    // their fields alike; the field number of an entry is checked again below before it is used.
    if (m_fieldOrder.empty() && !buildFieldOrder(block.data()))
        return ReportError(SRStatus::MemoReadFailed, ReportError(Status::MemoryFull));
    const uint32_t streamLength = m_dataStream->getLength();
    // Unlike addRecordMemos, this takes any selection of the memo fields in any order. Values
    // loaded before a failure stay loaded.
    for (uint32_t index = 0; index < count; ++index) {
        DSMemoValue* value = values[index];
        if (!value)
            return ReportError(SRStatus::MemoReadFailed, ReportError(Status::NotSupported));
        const uint16_t field = static_cast<uint16_t>(value->getMemoIndex());
        const uint32_t slot = findSlot(field);
        if (slot >= m_memoCount)
            return ReportError(SRStatus::MemoReadFailed, ReportError(SRStatus::OutOfRange));
        const uint8_t* entry = block.data() + slot * EntrySize;
        if (memoWord(entry) != field)
            return ReportError(SRStatus::MemoReadFailed, ReportError(Status::InvalidTlvRecord));
        // Base 500 and offset 20 put the length word at 520; with length 6 the value lies at 524
        // to 529 and the stream must hold 530 bytes. The 64-bit sum cannot wrap past that test.
        const uint64_t position = uint64_t{base} + memoDword(entry + 4);
        const uint32_t length = memoDword(entry + 8);
        // The place comes from saved data: it must lie inside the stream
        // before anything is read or allocated for it.
        if (position + 4 + length > streamLength)
            return ReportError(SRStatus::MemoReadFailed, ReportError(Status::EndOfFile));
        uint8_t word[4];
        if (const uint32_t status = readBytes(static_cast<uint32_t>(position), word, 4))
            return ReportError(SRStatus::MemoReadFailed, status);
        if (memoDword(word) != length)
            return ReportError(SRStatus::MemoReadFailed, ReportError(Status::InvalidTlvRecord));
        if (const uint32_t status = loadInto(*value, static_cast<uint32_t>(position + 4), length))
            return ReportError(SRStatus::MemoReadFailed, status);
    }
    return Status::Ok;
}

uint32_t SRMemos::flush()
{
    if (const uint32_t status = m_batches->flushFillBuffer())
        return ReportError(SRStatus::MemoBatchesFailed, status);
    return Status::Ok;
}

void SRMemos::clearBases(bool relative)
{
    // What was learnt of the former batches is dropped: bases, forms, field order and previous
    // entries. The record count is read from m_batches, so loading comes first.
    m_batchBases.clear();
    m_batchRelative.clear();
    m_fieldOrder.clear();
    m_previousEntries.clear();
    m_relative = relative ? 1 : 0;
    m_recordCount = m_batches->getTotalItems();
}

uint32_t SRMemos::loadBatches()
{
    // Batches loaded this way are taken to hold absolute offsets. After a failed load the bases go
    // too, so none is applied to other blocks.
    if (const uint32_t status = m_batches->loadFromStream()) {
        clearBases(false);
        return ReportError(SRStatus::MemoBatchesFailed, status);
    }
    clearBases(false);
    return Status::Ok;
}

uint32_t SRMemos::setBatchHeaders(const SRBatchHeaderCollection& headers)
{
    // Batches from headers are taken as relative with no base yet, so the first readRecordMemos on
    // each asks the owner to place its data.
    if (const uint32_t status = m_batches->loadFromHeaders(headers)) {
        clearBases(true);
        return ReportError(SRStatus::MemoBatchesFailed, status);
    }
    clearBases(true);
    return Status::Ok;
}

uint32_t SRMemos::getBatchDataSize(uint32_t batchNumber)
{
    const uint32_t batches = m_batches->getBatchCount();
    if (batchNumber > batches)
        return 0;
    const uint32_t items = batchNumber == batches ? m_batches->getItemsInFillBuffer()
                                                  : m_batches->getBatch(batchNumber)->getCount();
    // Zero answers for an empty batch, and also for missing memory or a failed read below.
    if (items == 0)
        return 0;
    std::vector<uint8_t> first;
    std::vector<uint8_t> last;
    try {
        first.assign(m_entryBlockSize, 0);
        last.assign(m_entryBlockSize, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    uint8_t* target = first.data();
    uint32_t size = m_entryBlockSize;
    if (m_batches->getItemAt(batchNumber, 0, target, size, nullptr) != Status::Ok)
        return 0;
    target = last.data();
    if (m_batches->getItemAt(batchNumber, items - 1, target, size, nullptr) != Status::Ok)
        return 0;
    // Data is appended in record order and an unchanged value keeps its last place, so the first
    // block holds the lowest offset and the last block the furthest end. Lowest offset 0 and a
    // last entry at 40 with length 6 give 40 + 6 + 4 = 50. A common base cancels out, so both
    // forms give the same size.
    uint32_t smallest = UINT32_MAX;
    uint64_t largestEnd = 0;
    for (uint32_t slot = 0; slot < m_memoCount; ++slot) {
        smallest = std::min(smallest, memoDword(first.data() + slot * EntrySize + 4));
        const uint8_t* entry = last.data() + slot * EntrySize;
        largestEnd = std::max<uint64_t>(largestEnd, uint64_t{memoDword(entry + 4)} + memoDword(entry + 8) + 4);
    }
    return largestEnd > smallest ? static_cast<uint32_t>(std::min<uint64_t>(largestEnd - smallest, UINT32_MAX)) : 0;
}

uint32_t SRMemos::readBatchData(uint32_t batchNumber, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (const uint32_t status = ensureDataStream())
        return status;
    const uint32_t base = getBatchBase(batchNumber);
    // Only a relative batch with a known base can be copied: its entries hold good wherever
    // placeBatchData puts the bytes.
    if (!isBatchRelative(batchNumber) || base == NoBase)
        return ReportError(Status::NotSupported);
    const uint32_t size = getBatchDataSize(batchNumber);
    if (uint64_t{base} + size > m_dataStream->getLength())
        return ReportError(Status::EndOfFile);
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (size == 0)
        return Status::Ok;
    if (const uint32_t status = readBytes(base, bytes.data(), size)) {
        bytes.clear();
        return status;
    }
    return Status::Ok;
}

uint32_t SRMemos::placeBatchData(uint32_t batchNumber, const uint8_t* bytes, uint32_t length)
{
    if (!bytes && length != 0)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = ensureDataStream())
        return status;
    uint32_t end = 0;
    {
        SRStreamLock lock(m_dataStream);
        end = m_dataStream->getLength();
        if (uint64_t{end} + length > MostStreamBytes)
            return ReportError(Status::NotSupported);
        uint32_t position = 0;
        if (const uint32_t status = m_dataStream->seek(static_cast<int32_t>(end), CSFileBase::begin, position))
            return status;
        if (length > 0) {
            if (const uint32_t status = m_dataStream->write(bytes, length))
                return status;
        }
    }
    if (m_batchFiles && length > 0)
        m_batchFiles->addRegionLength(m_dataKind, length);
    m_bytesWritten += length;
    // The old end becomes the base and the entries stay as they are: 50 bytes placed at 2000 turn
    // offset 20 into position 2020. It is recorded last, so a failed write leaves the former base
    // in force.
    return setBatchBase(batchNumber, end);
}

uint32_t SRMemos::adjustOffsets(SRBatch& batch, uint32_t base, bool subtract)
{
    for (uint32_t item = 0; item < batch.getCount(); ++item) {
        uint8_t* block = nullptr;
        if (const uint32_t status = batch.readItemAddress(block, item))
            return status;
        for (uint32_t slot = 0; slot < m_memoCount; ++slot) {
            uint8_t* at = block + slot * EntrySize + 4;
            const uint32_t offset = memoDword(at);
            // An offset below the base, or a sum over 32 bits, is refused before it can wrap.
            if (subtract ? offset < base : uint64_t{offset} + base > UINT32_MAX)
                return ReportError(Status::InvalidTlvRecord);
            putMemoDword(at, subtract ? offset - base : offset + base);
        }
    }
    return Status::Ok;
}

uint32_t SRMemos::relocateBatch(uint32_t batchNumber, bool toRelative)
{
    SRBatch* batch = m_batches->getBatch(batchNumber);
    if (!batch)
        return ReportError(Status::NotSupported);
    // Asking twice is harmless: a batch already in the wanted form is not shifted again.
    if (isBatchRelative(batchNumber) == toRelative)
        return Status::Ok;
    SRStreamLock lock(m_batches->getStream());
    const bool fromStream = !batch->hasItemsInMemory();
    // Paged-out items are loaded for the change and freed again after it; items in memory are
    // changed where they are. The image header has to be read before the items.
    if (fromStream) {
        if (!batch->isImageReady()) {
            if (const uint32_t status = batch->loadImageHeader())
                return status;
        }
        if (const uint32_t status = batch->loadItemsFromStream())
            return status;
    }
    uint32_t base = 0;
    uint32_t status = Status::Ok;
    if (toRelative) {
        uint8_t* first = nullptr;
        status = batch->getCount() == 0 ? Status::Ok : batch->readItemAddress(first, 0);
        base = first ? UINT32_MAX : 0;
        for (uint32_t slot = 0; first && slot < m_memoCount; ++slot)
            base = std::min(base, memoDword(first + slot * EntrySize + 4));
    } else {
        base = getBatchBase(batchNumber);
        if (base == NoBase)
            status = ReportError(Status::NotSupported);
    }
    if (status == Status::Ok)
        status = adjustOffsets(*batch, base, toRelative);
    if (status == Status::Ok && toRelative)
        status = setBatchBase(batchNumber, base);
    // The stream is rewritten only after the offsets and the base are settled; if either fails,
    // the loaded copy is dropped and the image keeps its old offsets.
    if (status == Status::Ok && fromStream)
        status = batch->rewriteItemsInStream();
    if (fromStream) {
        (void)batch->freeItems();
        // A window read before holds the offsets as they were.
        if (SRBatchReadBufferManager* buffers = m_batches->getReadBufferManager())
            buffers->forget(*batch);
    }
    if (status != Status::Ok)
        return status;
    // The form is noted last, so after a failure above isBatchRelative still answers the old one.
    try {
        if (batchNumber >= m_batchRelative.size())
            m_batchRelative.resize(size_t{batchNumber} + 1, static_cast<uint8_t>(m_relative));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_batchRelative[batchNumber] = toRelative ? 1 : 0;
    return Status::Ok;
}

// The entry blocks.

SRMemoBatches::SRMemoBatches(uint32_t kind, uint32_t itemsPerBatch, uint32_t blockSize, SRSavedRecords* owner,
    SRMemos* memos)
    : SRBatchManager(kind, itemsPerBatch, blockSize, 2 * itemsPerBatch * blockSize), m_owner(owner), m_memos(memos)
{
}

bool SRMemoBatches::isFillBufferFull() const
{
    // The byte test applies only with a limit set, and multiplies in 64 bits so that a large batch
    // cannot wrap below it. With 96-byte blocks, a limit of 48000 would close the batch at 500
    // items. addRecordMemos relies on this answer to foresee which batch its block goes into.
    return m_itemsInFillBuffer >= m_capacity
        || (m_memoryLimit != 0 && uint64_t{m_itemsInFillBuffer} * m_itemSize >= m_memoryLimit);
}

uint32_t SRMemoBatches::flushFillBuffer()
{
    // The count before the flush is the number the new batch gets. If it has not risen, the flush
    // made no batch and nothing is queued.
    const uint32_t before = getBatchCount();
    if (const uint32_t status = SRBatchManager::flushFillBuffer())
        return status;
    if (getBatchCount() > before && m_owner)
        return m_owner->queueBatchForCompression(getKind(), before);
    return Status::Ok;
}

uint32_t SRMemoBatches::prepareBatchForCompression(uint32_t batchNumber)
{
    // The offsets are made relative to the batch's base first, so the stored blocks do not depend
    // on where the data lies in this stream.
    return m_memos ? m_memos->relocateBatch(batchNumber, true) : Status::Ok;
}
