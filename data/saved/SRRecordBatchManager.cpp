/*
 * Collects fixed-length record parts into an open batch, closes it when it is full, and reads
 * records back from open and closed batches. The open batch is an array of item pointers, and its
 * number is the count of closed batches, so it moves up by one at each close. Field values too
 * long to keep in the record go to a spill stream, and a small slot in the field says where. The
 * spill base and counts in the manager belong to the open batch until createFillBatch hands them
 * to the closed one. Appending therefore has to close a full batch before it spills anything.
 */
#include "data/saved/SRRecordBatchManager.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRSavedRecords.h"
#include "data/saved/SRStreamLock.h"
#include "data/saved/SavedStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(SRRecordBatchManager, SRPointerBatchManager)
IMPLEMENT_DYNAMIC(SRDatabaseRecordBatchManager, SRRecordBatchManager)
IMPLEMENT_DYNAMIC(SRFormulaRecordBatchManager, SRRecordBatchManager)

namespace {

// A batch header claiming more records than this is damage.
constexpr uint32_t MostHeaderRecords = 0xFFFF;
// The most item bytes a header may claim. With 8192-byte items, 32768 records come to exactly this
// limit and pass, while 32769 are refused.
constexpr uint64_t MostHeaderBytes = 0x10000000;

// Gives a cause for a call that signals failure only by returning null. The fallback keeps a
// failure from being reported with code 0.
uint32_t currentCodeOr(uint32_t fallback)
{
    const uint32_t code = GetCurrentError().getCode();
    return code != 0 ? code : fallback;
}

} // namespace

// A byte limit of 0 asks for the default limit, not for no limit.
SRRecordBatchManager::SRRecordBatchManager(uint32_t kind, uint32_t spillKind, uint32_t recordLength,
    uint32_t byteLimit)
    : SRPointerBatchManager(kind, RecordsPerBatch, recordLength, 0), m_recordLength(recordLength),
      m_spillKind(spillKind), m_byteLimit(byteLimit != 0 ? byteLimit : DefaultBatchBytes)
{
    // The saved records decide when both parts close; the managers do not
    // page out on their own.
    m_autoPage = 0;
}

SRRecordBatchManager::~SRRecordBatchManager() = default;

bool SRRecordBatchManager::isOverMemoryLimit()
{
    return false;
}

// Asks whether one more record would pass the limit. With a limit of 1000 and 300-byte records,
// three records make it full, since a fourth would bring it to 1200. A record longer than the
// limit makes even an empty buffer count as full; addRecordPart still takes it, because closing an
// empty batch does nothing.
bool SRRecordBatchManager::isFillBufferFull() const
{
    if (m_itemsInFillBuffer >= m_capacity)
        return true;
    return m_byteLimit != 0 && (uint64_t{m_itemsInFillBuffer} + 1) * m_itemSize > m_byteLimit;
}

// Agrees with isFillBufferFull: a limit of 1000 and 300-byte records give 3. A record longer than
// the limit divides to 0 and is raised to 1, so the result can be used as a divisor.
uint32_t SRRecordBatchManager::recordsPerBatch() const
{
    if (m_byteLimit == 0 || m_itemSize == 0)
        return m_capacity;
    return std::clamp<uint32_t>(m_byteLimit / m_itemSize, 1, std::max<uint32_t>(m_capacity, 1));
}

bool SRRecordBatchManager::allowsManyReadBuffers() const
{
    return true;
}

const SRItemLayout* SRRecordBatchManager::getItemLayout() const
{
    return m_layout.elements.empty() ? nullptr : &m_layout;
}

const CSRecordArchiveDocument* SRRecordBatchManager::getProtectionDocument() const
{
    return m_document;
}

// The length can change only while there are no items and no batches, because every item is stored
// and located by this one size. A refusal changes nothing.
bool SRRecordBatchManager::setRecordLength(uint32_t length)
{
    if (m_totalItems != 0 || m_itemsInFillBuffer != 0 || !m_batches.empty())
        return false;
    m_recordLength = length;
    m_itemSize = length;
    // The scratch item belongs to the old length, so it is dropped and not kept for items of the
    // new one.
    std::free(m_scratchItem);
    m_scratchItem = nullptr;
    return true;
}

uint32_t SRRecordBatchManager::getBatchRecordCount(uint32_t batchNumber) const
{
    if (batchNumber < m_batches.size())
        return m_batches[batchNumber]->getCount();
    return batchNumber == m_batches.size() ? m_itemsInFillBuffer : 0;
}

// Turns the fill buffer into a batch and passes on the spill range gathered for it. When no batch
// can be made, the spill range stays with the manager.
SRBatch* SRRecordBatchManager::createFillBatch(const SRBatch::Creation& creation)
{
    SRRecordBatch* batch = SRRecordBatch::create(creation, m_fillBuffer, m_owner);
    if (!batch) {
        (void)ReportError(SRStatus::RecordBatchFailed, currentCodeOr(Status::MemoryFull));
        return nullptr;
    }
    handItemBlockTo(*batch);
    // Both counts are tested because a spilled value of length 0 adds a field but no bytes.
    if (m_spilledBytes != 0 || m_spilledFieldCount != 0) {
        batch->setSpilledFields(m_spillStream, m_spillBase, m_spilledBytes, m_spilledFieldCount);
        if (m_firstSpilledFieldCount == 0)
            m_firstSpilledFieldCount = m_spilledFieldCount;
    }
    // From here the next spilled value starts a new range and sets a new base.
    m_spillBase = 0;
    m_spilledBytes = 0;
    m_spilledFieldCount = 0;
    return batch;
}

// Rebuilds a closed batch from its saved header. Only the compressed places are recorded here; no
// item is read.
SRBatch* SRRecordBatchManager::createBatchFromHeader(uint32_t index, const SRBatchHeader* header)
{
    if (!header) {
        (void)ReportError(Status::NotSupported);
        return nullptr;
    }
    // Checked before the count is used for anything. The product is taken in 64 bits because
    // 0x8000 records of 0x20000 bytes would give 0 in 32 bits and pass.
    if (header->count > MostHeaderRecords || uint64_t{header->count} * m_itemSize > MostHeaderBytes) {
        (void)ReportError(Status::InvalidTlvRecord);
        return nullptr;
    }
    SRRecordBatch::SpillLocation spill;
    if (header->spillPresent) {
        // The spilled values are inflated into the manager's spill stream
        // when first read.
        if (openSpillStream() != Status::Ok)
            return nullptr;
        spill.stream = m_spillStream;
        spill.compressedStream = header->compressedSpillStream;
        spill.compressedOffset = header->spillOffset;
        spill.compressedLength = header->spillLength;
        spill.present = 1;
    }
    SRBatch::Creation creation = baseCreation();
    creation.count = header->count;
    creation.batchNumber = static_cast<uint16_t>(index);
    creation.stream = m_stream;
    creation.compressedStream = header->compressedStream;
    creation.compressedOffset = header->compressedOffset;
    creation.compressedLength = header->compressedLength;
    creation.imageReady = 0;
    return SRRecordBatch::createFromHeader(creation, m_owner, spill);
}

// Makes a batch whose items already lie in the manager's stream at `offset`, so the image counts
// as ready and there is no fill buffer to take over.
SRBatch* SRRecordBatchManager::createBatchInStream(uint32_t count, uint32_t offset)
{
    // Older images keep their own capacity, which loading has set.
    SRBatch::Creation creation = baseCreation();
    creation.count = count;
    creation.stream = m_stream;
    creation.imageOffset = offset;
    creation.imageReady = 1;
    void* none = nullptr;
    return SRRecordBatch::create(creation, none, m_owner);
}

// Fetches the stream on first need and keeps it, so later calls return at once.
uint32_t SRRecordBatchManager::openSpillStream()
{
    if (m_spillStream)
        return Status::Ok;
    if (!m_fileManager)
        return ReportError(SRStatus::NoFileManager);
    CSFileBase* stream = nullptr;
    if (!m_fileManager->getStream(m_spillKind, stream) || !stream)
        return ReportError(SRStatus::NoStreamGiven);
    m_spillStream = stream;
    return Status::Ok;
}

// Appends each value to the spill stream and overwrites its field with a slot: two zero bytes,
// four 0xFF bytes, the offset from the batch's spill base (4 bytes) and the length (4 bytes), the
// rest zero. All values are checked before the first is written, so a bad one leaves item and
// stream untouched.
uint32_t SRRecordBatchManager::spillValues(uint8_t* item, const std::vector<SRSpilledValue>& spilled)
{
    for (const SRSpilledValue& value : spilled) {
        if (value.fieldSize < LongestKeptString || uint64_t{value.fieldOffset} + value.fieldSize > m_itemSize
            || (value.length != 0 && !value.bytes))
            return ReportError(SRStatus::OutOfRange);
    }
    if (spilled.empty())
        return Status::Ok;
    if (const uint32_t status = openSpillStream())
        return status;
    // Held over the whole loop, since the stream has one position and readSpilledValue moves it
    // under the same lock.
    SRStreamLock lock(m_spillStream);
    for (const SRSpilledValue& value : spilled) {
        // Lengths are rounded down to even: 7 becomes 6, and the last byte is not stored.
        const uint32_t length = value.length & ~1u;
        uint32_t position = 0;
        if (const uint32_t status = m_spillStream->seekToEnd(position))
            return status;
        // The first value of the open batch fixes the base for all its later offsets.
        if (m_spilledBytes == 0 && m_spilledFieldCount == 0)
            m_spillBase = position;
        if (position < m_spillBase || uint64_t{position} + length > UINT32_MAX)
            return ReportError(SRStatus::OutOfRange);
        if (length != 0) {
            if (const uint32_t status = m_spillStream->write(value.bytes, length))
                return status;
        }
        const uint32_t offset = position - m_spillBase;
        // The end measured from the base, not a sum of lengths. With base 1000, a 20-byte value
        // written at 1040 gets offset 40 and makes this 60.
        m_spilledBytes = position + length - m_spillBase;
        ++m_spilledFieldCount;
        uint8_t* place = item + value.fieldOffset;
        std::memset(place, 0, value.fieldSize);
        const uint32_t marker = 0xFFFFFFFFu;
        std::memcpy(place + 2, &marker, 4);
        std::memcpy(place + 6, &offset, 4);
        std::memcpy(place + 10, &length, 4);
    }
    return Status::Ok;
}

// Copies the part, so the caller keeps its own bytes unchanged even where fields are replaced by
// spill slots.
uint32_t SRRecordBatchManager::addRecordPart(const uint8_t* part, const std::vector<SRSpilledValue>& spilled)
{
    if (!part)
        return ReportError(SRStatus::RecordPartFailed, ReportError(SRStatus::NullItem));
    // This has to come before the spilling. Closing afterwards would give the new record's spilled
    // values to the batch being closed, while the record itself went to the next one.
    if (m_fillBuffer && isFillBufferFull()) {
        if (const uint32_t status = closeOpenBatch())
            return ReportError(SRStatus::RecordPartFailed, status);
    }
    // The fill buffer is not full now, so appending flushes nothing and the
    // place stays with the fill buffer's items.
    uint8_t* item = takeItemSlot();
    // At least one byte is asked for, since malloc(0) may return null and would look like a lack
    // of memory.
    if (!item)
        item = static_cast<uint8_t*>(std::malloc(std::max<uint32_t>(m_itemSize, 1)));
    if (!item)
        return ReportError(SRStatus::RecordPartFailed, ReportError(Status::MemoryFull));
    std::memcpy(item, part, m_itemSize);
    if (!spilled.empty()) {
        if (const uint32_t status = spillValues(item, spilled)) {
            releaseItem(item);
            return ReportError(SRStatus::RecordPartFailed, status);
        }
    }
    // A fill buffer not full takes the part as appending would (this
    // manager never pages by itself).
    if (m_fillBuffer && m_itemsInFillBuffer < m_capacity) {
        // The fill buffer owns the item from here on.
        static_cast<uint8_t**>(m_fillBuffer)[m_itemsInFillBuffer++] = item;
        ++m_totalItems;
        return Status::Ok;
    }
    // Reached when there is no fill buffer yet. If appending fails, the item is still this
    // method's to release.
    if (const uint32_t status = appendItem(item, true)) {
        releaseItem(item);
        return ReportError(SRStatus::RecordPartFailed, status);
    }
    return Status::Ok;
}

uint32_t SRRecordBatchManager::closeOpenBatch()
{
    if (m_itemsInFillBuffer == 0)
        return Status::Ok;
    // Taken before the flush, while the number of closed batches is still the open batch's number.
    const uint32_t batchNumber = static_cast<uint32_t>(m_batches.size());
    if (const uint32_t status = flushFillBuffer())
        return ReportError(SRStatus::CloseFailed, status);
    // The queue is optional. When it fails, the batch has already been flushed and the caller
    // still gets an error.
    if (m_queue) {
        if (const uint32_t status = m_queue(m_managerIndex, batchNumber))
            return ReportError(SRStatus::CloseFailed, status);
    }
    return Status::Ok;
}

// `item` is a position in the open batch, not a record number. The result is the stored item
// itself, not a copy, so it must not be used after the record is dropped or the batch closed.
uint8_t* SRRecordBatchManager::openRecord(uint32_t item) const
{
    if (!m_fillBuffer || item >= m_itemsInFillBuffer)
        return nullptr;
    return static_cast<uint8_t**>(m_fillBuffer)[item];
}

// Only pointers move, so spill slots stay valid. With A B C D, moving 3 to 1 gives A D B C, and
// moving 0 to 2 gives B C A D. Positions outside the open batch are ignored.
void SRRecordBatchManager::moveOpenRecord(uint32_t from, uint32_t to)
{
    if (!m_fillBuffer || from >= m_itemsInFillBuffer || to >= m_itemsInFillBuffer || from == to)
        return;
    uint8_t** items = static_cast<uint8_t**>(m_fillBuffer);
    uint8_t* moved = items[from];
    if (from > to)
        std::memmove(items + to + 1, items + to, (from - to) * sizeof(uint8_t*));
    else
        std::memmove(items + from, items + from + 1, (to - from) * sizeof(uint8_t*));
    items[to] = moved;
}

// Takes back the newest record of the open batch; closed batches are not touched. Values it
// spilled stay in the stream and in the batch's spill counts.
void SRRecordBatchManager::dropLastOpenRecord()
{
    if (!m_fillBuffer || m_itemsInFillBuffer == 0)
        return;
    uint8_t** items = static_cast<uint8_t**>(m_fillBuffer);
    --m_itemsInFillBuffer;
    releaseItem(items[m_itemsInFillBuffer]);
    items[m_itemsInFillBuffer] = nullptr;
    if (m_totalItems != 0)
        --m_totalItems;
}

// Recognises the slot spillValues writes by its first six bytes. The offset and length behind them
// are not judged here; readSpilledValue checks them.
bool SRRecordBatchManager::holdsSpillSlot(const uint8_t* record, uint32_t recordLength, uint32_t fieldOffset,
    uint32_t fieldSize)
{
    if (!record || fieldSize < LongestKeptString || uint64_t{fieldOffset} + fieldSize > recordLength)
        return false;
    const uint8_t* place = record + fieldOffset;
    return place[0] == 0 && place[1] == 0 && place[2] == 0xFF && place[3] == 0xFF && place[4] == 0xFF
        && place[5] == 0xFF;
}

// Fills `target`, which needs room for `count` records, in the caller's order: if `storedPosition`
// gives 5 and then 2, item 5 comes first. A batch not in memory is read whole once and the records
// are picked from `scratch`, which a caller can reuse between calls.
uint32_t SRRecordBatchManager::readBatchRecords(uint32_t batchNumber, uint32_t count,
    const std::function<uint32_t(uint32_t)>& storedPosition, uint8_t* target, std::vector<uint8_t>& scratch,
    SRBatchReadBufferManager* readBuffers)
{
    SRBatch* batch = getBatch(batchNumber);
    if (!batch)
        return ReportError(SRStatus::OutOfRange);
    const uint32_t length = getRecordLength();
    if (batch->hasItemsInMemory() || !batch->getStream()) {
        for (uint32_t at = 0; at < count; ++at) {
            uint8_t* record = target + size_t{at} * length;
            uint32_t size = length;
            if (const uint32_t status = getItemAt(batchNumber, storedPosition(at), record, size, readBuffers))
                return status;
        }
        return Status::Ok;
    }
    const uint32_t stored = batch->getCount();
    try {
        scratch.resize(size_t{stored} * length);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = batch->readAllItems(scratch.data()))
        return status;
    for (uint32_t at = 0; at < count; ++at) {
        // The stored order may differ from the logical one, so the position is mapped first and
        // the result checked against the batch's count.
        const uint32_t physical = batch->mapItemIndex(storedPosition(at));
        if (physical >= stored)
            return ReportError(SRStatus::OutOfRange);
        std::memcpy(target + size_t{at} * length, scratch.data() + size_t{physical} * length, length);
    }
    return Status::Ok;
}

// The slot's offset counts from its batch's spill base, so `batchNumber` must be the batch the
// record came from. With base 1000, offset 40 and length 20, bytes 1040 to 1059 are read.
uint32_t SRRecordBatchManager::readSpilledValue(uint32_t batchNumber, const uint8_t* record, uint32_t fieldOffset,
    uint32_t fieldSize, std::vector<uint8_t>& value)
{
    if (!holdsSpillSlot(record, m_itemSize, fieldOffset, fieldSize))
        return ReportError(SRStatus::SpilledValueFailed, ReportError(SRStatus::OutOfRange));
    uint32_t offset = 0;
    uint32_t length = 0;
    std::memcpy(&offset, record + fieldOffset + 6, 4);
    std::memcpy(&length, record + fieldOffset + 10, 4);
    CSFileBase* stream = nullptr;
    uint32_t base = 0;
    uint32_t available = 0;
    // The open batch has no batch object yet; its spill range is still in the manager.
    if (batchNumber == m_batches.size()) {
        stream = m_spillStream;
        base = m_spillBase;
        available = m_spilledBytes;
    } else if (batchNumber < m_batches.size()) {
        auto* batch = dynamic_cast<SRRecordBatch*>(m_batches[batchNumber].get());
        if (!batch || !batch->hasSpilledFields())
            return ReportError(SRStatus::SpilledValueFailed, ReportError(SRStatus::OutOfRange));
        // Inflating comes before the position and length are asked for, because a loaded batch's
        // values reach the spill stream only then.
        if (const uint32_t status = batch->inflateSpilledFields())
            return ReportError(SRStatus::SpilledValueFailed, status);
        stream = batch->getSpillStream();
        base = batch->getSpillPosition();
        available = batch->getSpillLength();
    } else {
        return ReportError(SRStatus::SpilledValueFailed, ReportError(SRStatus::OutOfRange));
    }
    // Tested against the batch's own range, so a damaged slot cannot return another batch's bytes.
    // The 64-bit sum cannot wrap.
    if (!stream || uint64_t{offset} + length > available)
        return ReportError(SRStatus::SpilledValueFailed, ReportError(SRStatus::OutOfRange));
    SRStreamLock lock(stream);
    if (uint64_t{base} + offset + length > stream->getLength())
        return ReportError(SRStatus::SpilledValueFailed, ReportError(Status::EndOfFile));
    try {
        value.resize(length);
    } catch (const std::bad_alloc&) {
        return ReportError(SRStatus::SpilledValueFailed, ReportError(Status::MemoryFull));
    }
    uint32_t at = 0;
    uint32_t got = 0;
    uint32_t status = stream->seek(static_cast<int32_t>(base + offset), CSFileBase::begin, at);
    // A value of length 0 skips the read and succeeds with an empty result.
    if (status == Status::Ok && length != 0)
        status = stream->read(value.data(), length, got);
    if (status == Status::Ok && got != length)
        status = ReportError(Status::EndOfFile);
    // A failed or short read leaves `value` empty, not partly filled; the refusals further up
    // leave it as the caller passed it.
    if (status != Status::Ok) {
        value.clear();
        return ReportError(SRStatus::SpilledValueFailed, status);
    }
    return Status::Ok;
}

// This part and the formula part differ here only in their manager kind, 2 against 5, and in the
// spill kind they pass on.
SRDatabaseRecordBatchManager::SRDatabaseRecordBatchManager(uint32_t recordLength, uint32_t byteLimit)
    : SRRecordBatchManager(2, DatabaseSpillKind, recordLength, byteLimit)
{
}

SRFormulaRecordBatchManager::SRFormulaRecordBatchManager(uint32_t recordLength, uint32_t byteLimit)
    : SRRecordBatchManager(5, FormulaSpillKind, recordLength, byteLimit)
{
}
