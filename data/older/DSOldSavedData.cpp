/*
 * Reads saved records of an older format and converts them into the database and formula buffers
 * of a DSReportState. The items are added and the streams set first; computeLayout then derives
 * the record length and count on which the record reads rest. readNextRecord goes forward through
 * the records, in stored order or through the index, from a buffer that fillBuffer refills.
 * readMemoValue works on the record read last, so its calls belong between two calls of
 * readNextRecord. The field items can be handed over to other owners.
 */
#include "data/older/DSOldSavedData.h"

#include "data/records/DSMemoValue.h"
#include "data/records/DSRecord.h"
#include "data/state/SavedDataCodePage.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/nls/CodePages.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(DSOldSavedData, CSObject)

namespace {

uint32_t wrapped(uint32_t code, uint32_t cause)
{
    return ReportError(code, cause);
}

// Built byte by byte, so neither alignment nor the machine's byte order matters: 10 01 00 00 (hex)
// gives 0x110, which is 272.
uint32_t littleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Reads exactly `count` bytes at `position`; a short read is 14543.
uint32_t readExactly(CSFileBase& file, uint64_t position, void* buffer, uint32_t count)
{
    // seek takes a signed 32-bit offset; a larger position would turn negative in the cast, so it
    // counts as past the end of the file.
    if (position > 0x7FFFFFFFu)
        return ReportError(Status::EndOfFile);
    uint32_t reached = 0;
    if (const uint32_t status = file.seek(static_cast<int32_t>(position), CSFileBase::begin, reached))
        return status;
    uint32_t got = 0;
    if (const uint32_t status = file.read(buffer, count, got))
        return status;
    return got == count ? Status::Ok : ReportError(Status::EndOfFile);
}

void closeStream(std::unique_ptr<CSFileBase>& stream)
{
    // The status of close is ignored: the stream is let go whatever it answers.
    if (stream && stream->isOpen())
        (void)stream->close();
    stream.reset();
}

} // namespace

// The record length given here covers the database part only, so the formula part starts where it
// ends. computeLayout later widens m_recordLength and leaves m_formulaStart as it is.
DSOldSavedData::DSOldSavedData(uint16_t firstRecordOffset, uint16_t recordLength)
    : m_firstRecordOffset(firstRecordOffset), m_recordLength(recordLength), m_formulaStart(recordLength)
{
}

DSOldSavedData::~DSOldSavedData()
{
    closeStream(m_databaseStream);
    closeStream(m_formulaStream);
    closeStream(m_memoStream);
}

uint32_t DSOldSavedData::addDatabaseField(RDFieldDefinition* field, uint16_t index, uint32_t offset)
{
    // A field that already has an item keeps its first offset and index, and the repeated call
    // still succeeds. A null field is never found, so it is added again each time.
    if (m_databaseItems.findItem(field))
        return Status::Ok;
    auto* item = new (std::nothrow) DSDataFieldOffsetItem(field, offset, index);
    // The list owns the item only once add has succeeded; until then it has to be deleted here.
    // Deleting null after a failed allocation does nothing.
    if (!item || !m_databaseItems.add(item)) {
        delete item;
        return wrapped(CreateItemFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

uint32_t DSOldSavedData::addFormulaField(RDFieldDefinition* field, uint16_t index, uint32_t offset)
{
    if (m_formulaItems.findItem(field))
        return Status::Ok;
    // The item gets the field's evaluation time as it is now; an item without a field gets NoTime.
    const int32_t time = field ? field->getEvaluationTime() : DSReportState::NoTime;
    auto* item = new (std::nothrow) DSFormulaFieldOffsetItem(field, offset, index, time);
    if (!item || !m_formulaItems.add(item)) {
        delete item;
        return wrapped(CreateItemFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

// The item leaves the list without being deleted, so the caller owns it from here on. None is
// returned when the field has no item.
DSDataFieldOffsetItem* DSOldSavedData::takeDatabaseFieldItem(const RDFieldDefinition* field)
{
    int32_t index = -1;
    DSDataFieldOffsetItem* item = m_databaseItems.findItem(field, index);
    if (item)
        m_databaseItems.removeAt(index);
    return item;
}

void DSOldSavedData::moveItems(CSObArray& toList)
{
    // An item is added to the new list before it is removed from this one, so a failed add loses
    // nothing: that item and those after it stay owned here. The order of the items is kept.
    while (m_databaseItems.getSize() > 0) {
        CSObject* item = m_databaseItems.getAt(0);
        if (!toList.add(item))
            return;
        m_databaseItems.removeAt(0);
    }
}

// Setting this deletes the formula items at once, and readNextRecord then leaves its formula
// output untouched. Done before computeLayout, it also keeps formula widths out of the record
// length. Passing false later clears the flag but brings no item back.
void DSOldSavedData::setFormulaPartAbsent(bool absent)
{
    m_formulaPartAbsent = absent ? 1 : 0;
    if (absent)
        m_formulaItems.deleteAll();
}

// Takes over the three streams and closes those held before. The record count comes from the
// length of the database stream, so computeLayout has to run after this. A missing stream is
// accepted here and shows only when something is to be read from it.
void DSOldSavedData::setStreams(std::unique_ptr<CSFileBase> databaseRecords,
    std::unique_ptr<CSFileBase> formulaRecords, std::unique_ptr<CSFileBase> memos)
{
    closeStream(m_databaseStream);
    closeStream(m_formulaStream);
    closeStream(m_memoStream);
    m_databaseStream = std::move(databaseRecords);
    m_formulaStream = std::move(formulaRecords);
    m_memoStream = std::move(memos);
}

uint32_t DSOldSavedData::buildIndex(const CString& path, uint32_t recordCount)
{
    auto index = std::unique_ptr<SavedRecordsIndex>(
        new (std::nothrow) SavedRecordsIndex(recordCount, IndexEntriesPerBlock, IndexBuffers));
    if (!index)
        return ReportError(Status::MemoryFull);
    // The new index replaces the old one only after it has opened, so a failure leaves the earlier
    // index in use.
    if (const uint32_t status = index->open(path))
        return status;
    m_index = std::move(index);
    return Status::Ok;
}

uint16_t DSOldSavedData::countRecurringDatabaseFields() const
{
    uint16_t count = 0;
    for (int32_t i = 0; i < m_databaseItems.getSize(); ++i) {
        const RDFieldDefinition* field = m_databaseItems.item(i)->getFieldDefinition();
        // An item without a field is counted neither here nor among the constant fields, so the
        // two counts can add up to less than the list's size.
        if (field && field->getEvaluationTime() != DSReportState::BeforeReading)
            ++count;
    }
    return count;
}

uint16_t DSOldSavedData::countConstantDatabaseFields() const
{
    uint16_t count = 0;
    for (int32_t i = 0; i < m_databaseItems.getSize(); ++i) {
        const RDFieldDefinition* field = m_databaseItems.item(i)->getFieldDefinition();
        if (field && field->getEvaluationTime() == DSReportState::BeforeReading)
            ++count;
    }
    return count;
}

// Derives the length of a stored record: the database part, the widths of the formulas in use,
// then one null flag bit for each of them, rounded up to bytes. With a formula start of 100 and
// two formulas of 8 and 4 bytes this is 100 + 12 + 1 = 113; nine formulas would need two flag
// bytes. The members are set only after the loop, so a failure leaves the former layout.
uint32_t DSOldSavedData::computeLayout(const RDReportDefinition* definition,
    const std::map<const RDFieldDefinition*, uint32_t>& fieldWidths)
{
    (void)definition;
    uint32_t widths = 0;
    uint16_t kept = 0;
    for (int32_t i = 0; i < m_formulaItems.getSize(); ++i) {
        const RDFieldDefinition* field = m_formulaItems.item(i)->getFieldDefinition();
        // A formula with a use count of 0 takes neither value bytes nor a flag bit in the record.
        if (!field || field->getUseCount() == 0)
            continue;
        const auto found = fieldWidths.find(field);
        // Without this width the record length would be wrong and each record after the first
        // would be read from a wrong place, so the layout is refused.
        if (found == fieldWidths.end())
            return ReportError(Status::NotSupported);
        widths += found->second;
        ++kept;
    }
    m_nullFlagFormulaCount = kept;
    // The sum starts from m_formulaStart, not from the former m_recordLength, so a second call
    // does not add the widths twice.
    m_recordLength = static_cast<uint32_t>(m_formulaStart) + widths + (kept + 7u) / 8u;
    m_recordCount = 0;
    const uint32_t length = m_databaseStream ? m_databaseStream->getLength() : 0;
    // The division drops an incomplete record at the end. With a first record at 96, records of
    // 113 bytes and a stream of 1050 bytes, 954 / 113 gives 8 records, and the last 50 bytes are
    // ignored.
    if (m_recordLength > 0 && length > m_firstRecordOffset)
        m_recordCount = (length - m_firstRecordOffset) / m_recordLength;
    return Status::Ok;
}

// Reads a constant part, which lies at the very start of its stream. A length of 0 succeeds with
// ok false and the buffer untouched, even without a stream; callers therefore need ok to tell an
// absent part from one that was read.
uint32_t DSOldSavedData::readPart(CSFileBase* stream, uint16_t length, std::vector<uint8_t>& buffer, bool& ok)
{
    ok = false;
    if (length == 0)
        return Status::Ok;
    if (!stream)
        return wrapped(ReadRecordsFailed, ReportError(Status::NotSupported));
    try {
        buffer.assign(length, 0);
    } catch (const std::bad_alloc&) {
        return wrapped(ReadRecordsFailed, ReportError(Status::MemoryFull));
    }
    if (const uint32_t status = readExactly(*stream, 0, buffer.data(), length))
        return wrapped(ReadRecordsFailed, status);
    ok = true;
    return Status::Ok;
}

uint32_t DSOldSavedData::readConstantPart(std::vector<uint8_t>& buffer, bool& ok)
{
    return readPart(m_databaseStream.get(), m_constantLength, buffer, ok);
}

uint32_t DSOldSavedData::readFormulaConstantPart(std::vector<uint8_t>& buffer, bool& ok)
{
    return readPart(m_formulaStream.get(), m_formulaConstantLength, buffer, ok);
}

uint32_t DSOldSavedData::readRecordsAt(uint64_t position, uint32_t count)
{
    if (const uint32_t status =
            readExactly(*m_databaseStream, position, m_buffer.data(), count * m_recordLength))
        return wrapped(ReadRecordsFailed, status);
    return Status::Ok;
}

// Loads a run of records that begins with number wanted. The caller must have checked that wanted
// is below m_recordCount, as the subtraction below would wrap otherwise, and that the record
// length is not 0.
uint32_t DSOldSavedData::fillBuffer(uint32_t wanted, bool useIndex)
{
    if (m_buffer.empty()) {
        // The buffer is sized once, from the record length at the first fill, so the layout has to
        // be settled by then. A record longer than BufferBytes still gets room for one.
        m_recordsPerBuffer = std::max<uint32_t>(1, BufferBytes / m_recordLength);
        try {
            m_buffer.assign(static_cast<size_t>(m_recordsPerBuffer) * m_recordLength, 0);
        } catch (const std::bad_alloc&) {
            m_recordsPerBuffer = 0;
            return wrapped(ReadRecordsFailed, ReportError(Status::MemoryFull));
        }
    }
    // The buffer counts as empty while it is being refilled, so after a failed read neither
    // readNextRecord nor getLastRecord takes its bytes for a record.
    m_bufferCount = 0;
    uint32_t count = std::min(m_recordsPerBuffer, m_recordCount - wanted);
    uint64_t slot = wanted;
    if (useIndex && m_index) {
        SavedRecordsIndexEntry first;
        if (const uint32_t status = m_index->lookup(wanted, first))
            return wrapped(ReadRecordsFailed, status);
        // The index maps a record number in reading order to a batch and a place in it, which
        // together give the slot in the stream.
        slot = static_cast<uint64_t>(first.batch) * RecordsPerBatch + first.position;
        // The run of records stored one after another in the same batch.
        uint32_t run = 1;
        // One read can serve only records that are adjacent in the stream. If the entries from
        // wanted on have the places 5, 6 and 9 of one batch, the run is 2 and the third record
        // waits for the next fill. A failed lookup merely ends the run; it is reported once that
        // record is itself the wanted one.
        for (; run < count; ++run) {
            SavedRecordsIndexEntry next;
            if (m_index->lookup(wanted + run, next) != Status::Ok || next.batch != first.batch
                || next.position != first.position + run)
                break;
        }
        count = run;
    }
    // The product is computed in 64 bits, so a far slot does not wrap round to a wrong place
    // before readExactly checks the position.
    const uint64_t position = m_firstRecordOffset + slot * m_recordLength;
    if (const uint32_t status = readRecordsAt(position, count))
        return status;
    m_bufferFirst = wanted;
    m_bufferCount = count;
    return Status::Ok;
}

// Converts the next record into the caller's buffers. The end of the records is a success with
// gotRecord false. After a failure m_nextRecord has not moved, so another call tries the same
// record again, but the output buffers may already have been changed.
uint32_t DSOldSavedData::readNextRecord(const DSReportState& state, std::vector<uint8_t>& databaseOut,
    std::vector<uint8_t>* formulaOut, bool& gotRecord, bool useIndex)
{
    gotRecord = false;
    if (m_nextRecord >= m_recordCount)
        return Status::Ok;
    if (!m_databaseStream || m_recordLength == 0)
        return wrapped(ReadRecordsFailed, ReportError(Status::NotSupported));
    // Tried until it has succeeded once. The reads in fillBuffer seek to their own positions and
    // do not depend on where this leaves the stream.
    if (!m_seeked) {
        uint32_t reached = 0;
        if (const uint32_t status = m_databaseStream->seek(m_firstRecordOffset, CSFileBase::begin, reached))
            return wrapped(ReadRecordsFailed, status);
        m_seeked = 1;
    }
    const uint32_t wanted = m_nextRecord;
    // The first test keeps the unsigned subtraction in the second from wrapping. A buffered record
    // is used as it is, so useIndex matters only when the buffer is refilled.
    if (wanted < m_bufferFirst || wanted - m_bufferFirst >= m_bufferCount) {
        if (const uint32_t status = fillBuffer(wanted, useIndex))
            return status;
    }
    const uint8_t* record = m_buffer.data() + static_cast<size_t>(wanted - m_bufferFirst) * m_recordLength;
    const uint32_t nullBytes = (m_nullFlagFormulaCount + 7u) / 8u;

    DSSavedBufferLayout layout;
    // From here on failures are gathered in status and each step runs only while it is Ok; the
    // check near the end wraps whichever came first.
    uint32_t status = state.getSavedBufferLayout(DSReportState::DatabaseRowBuffer, layout);
    try {
        if (status == Status::Ok)
            databaseOut.assign(state.getLengths().databaseRecord, 0);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    if (status == Status::Ok)
        status = state.convertSavedBuffer(DSReportState::DatabaseRowBuffer, layout, record, m_formulaStart,
            databaseOut.data(), static_cast<uint32_t>(databaseOut.size()));
    // The formula values lie between m_formulaStart and the null flags that end the record. With a
    // start of 100, a length of 113 and one flag byte, 12 value bytes are converted and byte 112
    // holds the flags. The length test keeps the subtraction below from wrapping.
    if (status == Status::Ok && formulaOut && !m_formulaPartAbsent && m_recordLength >= m_formulaStart + nullBytes) {
        const uint32_t formulaBytes = m_recordLength - m_formulaStart - nullBytes;
        status = state.getSavedBufferLayout(DSReportState::RecurringFormulaBuffer, layout);
        const uint32_t newLength = state.getRecurringFormulaLength();
        try {
            if (status == Status::Ok)
                formulaOut->assign(static_cast<size_t>(newLength) + nullBytes, 0);
        } catch (const std::bad_alloc&) {
            status = ReportError(Status::MemoryFull);
        }
        if (status == Status::Ok)
            status = state.convertSavedBuffer(DSReportState::RecurringFormulaBuffer, layout, record + m_formulaStart,
                formulaBytes, formulaOut->data(), newLength);
        // The flag bytes are copied unconverted behind the converted values, so in formulaOut they
        // start at the state's recurring formula length, not at the old one.
        if (status == Status::Ok && nullBytes > 0)
            std::memcpy(formulaOut->data() + newLength, record + m_recordLength - nullBytes, nullBytes);
    }
    if (status != Status::Ok)
        return wrapped(ReadRecordsFailed, status);
    m_readPosition = m_firstRecordOffset + wanted * m_recordLength;
    gotRecord = true;
    ++m_nextRecord;
    return Status::Ok;
}

// Checks that the memo places in all records lie within the memo stream, without moving
// m_nextRecord or using the buffer. Only items still in the list are looked at, so it has to run
// before they are moved or taken.
uint32_t DSOldSavedData::checkMemoPlaces() const
{
    std::vector<uint32_t> slots;
    for (int32_t i = 0; i < m_databaseItems.getSize(); ++i) {
        const DSDataFieldOffsetItem* item = m_databaseItems.item(i);
        const RDFieldDefinition* field = item->getFieldDefinition();
        // A slot holds a 4-byte place in the memo stream; one that does not fit wholly into the
        // database part is left out, as readMemoValue does not read it either.
        if (field && (field->isMemoField() || field->isBlobField()) && item->getRecordOffset() + 4 <= m_formulaStart)
            slots.push_back(item->getRecordOffset());
    }
    if (slots.empty() || m_recordCount == 0)
        return Status::Ok;
    if (!m_memoStream || !m_databaseStream)
        return wrapped(ReadMemoFailed, ReportError(Status::NotSupported));
    const uint64_t memoLength = m_memoStream->getLength();
    std::vector<uint8_t> record(m_formulaStart);
    for (uint32_t number = 0; number < m_recordCount; ++number) {
        const uint64_t position = m_firstRecordOffset + static_cast<uint64_t>(number) * m_recordLength;
        if (const uint32_t status = readExactly(*m_databaseStream, position, record.data(), m_formulaStart))
            return wrapped(ReadRecordsFailed, status);
        for (const uint32_t slot : slots) {
            const uint32_t place = littleEndian32(record.data() + slot);
            uint8_t lengthBytes[4] = {};
            // Both the length field and the text behind it must fit: a place of 500 with a length
            // of 20 needs a memo stream of at least 524 bytes. The sums are made in 64 bits so
            // that a huge place or length cannot wrap and pass.
            if (static_cast<uint64_t>(place) + 4 > memoLength
                || readExactly(*m_memoStream, place, lengthBytes, 4) != Status::Ok
                || static_cast<uint64_t>(place) + 4 + littleEndian32(lengthBytes) > memoLength) {
                // Clears what a failed readExactly may have reported, so that the same end-of-file
                // cause is given whichever of the three tests failed.
                ClearCurrentError();
                return wrapped(ReadMemoFailed, ReportError(Status::EndOfFile));
            }
        }
    }
    return Status::Ok;
}

// Gives the stored, unconverted bytes of the record that readNextRecord returned last, or null
// when none was read or the buffer no longer holds it. The pointer leads into m_buffer and is good
// only until the next fill.
const uint8_t* DSOldSavedData::getLastRecord() const
{
    if (m_nextRecord == 0 || m_nextRecord - 1 < m_bufferFirst || m_nextRecord - 1 - m_bufferFirst >= m_bufferCount)
        return nullptr;
    return m_buffer.data() + static_cast<size_t>(m_nextRecord - 1 - m_bufferFirst) * m_recordLength;
}

// Follows the place stored in the last record to a 4-byte length and the bytes behind it, and adds
// them to the record's memo list as a DSMemoValue. A field without a known slot, or a call with no
// record at hand, succeeds and adds nothing.
uint32_t DSOldSavedData::readMemoValue(RDFieldDefinition* field, DSRecord& record)
{
    uint32_t slot = 0;
    if (const DSDataFieldOffsetItem* item = m_databaseItems.findItem(field)) {
        slot = item->getRecordOffset();
    } else {
        // Items handed over by takeDatabaseItems are no longer in the list; their old slots were
        // noted there.
        const auto taken = std::find_if(m_takenMemoSlots.begin(), m_takenMemoSlots.end(),
            [field](const std::pair<const RDFieldDefinition*, uint32_t>& each) { return each.first == field; });
        if (taken == m_takenMemoSlots.end())
            return Status::Ok;
        slot = taken->second;
    }
    const uint8_t* stored = getLastRecord();
    // Comparing first keeps the subtraction from wrapping, and four bytes must remain for the
    // place.
    if (!stored || slot > m_formulaStart || m_formulaStart - slot < 4)
        return Status::Ok;
    if (!m_memoStream)
        return wrapped(ReadMemoFailed, ReportError(Status::NotSupported));
    const uint32_t position = littleEndian32(stored + slot);
    uint8_t lengthBytes[4] = {};
    if (const uint32_t status = readExactly(*m_memoStream, position, lengthBytes, 4))
        return wrapped(ReadMemoFailed, status);
    const uint32_t length = littleEndian32(lengthBytes);
    // The length comes from the file, so it is bounded before that many bytes are allocated.
    if (length > MaximumMemoBytes || length > m_memoStream->getLength())
        return wrapped(ReadMemoFailed, ReportError(Status::EndOfFile));
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(length, 0);
    } catch (const std::bad_alloc&) {
        return wrapped(ReadMemoFailed, ReportError(Status::MemoryFull));
    }
    if (length > 0) {
        if (const uint32_t status = readExactly(*m_memoStream, static_cast<uint64_t>(position) + 4, bytes.data(), length))
            return wrapped(ReadMemoFailed, status);
    }
    auto value = std::unique_ptr<DSMemoValue>(new (std::nothrow) DSMemoValue(field));
    if (!value)
        return wrapped(ReadMemoFailed, ReportError(Status::MemoryFull));
    if (field && field->isBlobField()) {
        // A movable block of 0 bytes would come back discarded, with no memory to lock, so an
        // empty BLOB gets one byte; its value size is still set to 0.
        HGLOBAL block = GlobalAlloc(GHND | GMEM_SHARE, length == 0 ? 1 : length);
        if (!block)
            return wrapped(ReadMemoFailed, ReportError(Status::MemoryFull));
        if (length > 0) {
            std::memcpy(GlobalLock(block), bytes.data(), length);
            GlobalUnlock(block);
        }
        value->setValueSize(length);
        value->setGlobalMemory(block);
    } else {
        // The stored text ends with its terminator; only that is an empty
        // text.
        const auto* end = static_cast<const uint8_t*>(std::memchr(bytes.data(), 0, bytes.size()));
        // The text ends before its first zero byte, or with the last byte when there is none: the
        // three bytes 41 42 00 (hex) give a count of 2.
        const int count = static_cast<int>(end ? end - bytes.data() : static_cast<ptrdiff_t>(bytes.size()));
        std::vector<char16_t> wide;
        if (count > 0) {
            const UINT codePage = GetSavedDataCodePage();
            // The first call only asks how many UTF-16 units are needed, which can differ from the
            // byte count in a multibyte code page.
            const int needed =
                MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(bytes.data()), count, nullptr, 0);
            if (needed <= 0)
                return wrapped(ReadMemoFailed, ReportError(Status::NotSupported));
            try {
                wide.assign(static_cast<size_t>(needed), 0);
            } catch (const std::bad_alloc&) {
                return wrapped(ReadMemoFailed, ReportError(Status::MemoryFull));
            }
            (void)MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(bytes.data()), count, wide.data(), needed);
        }
        // The size is in bytes and includes room for a terminator: two characters take (2 + 1) * 2
        // = 6, an empty text 2.
        const uint32_t size = static_cast<uint32_t>((wide.size() + 1) * sizeof(char16_t));
        void* text = nullptr;
        if (!AllocateValueBuffer(text, size, nullptr))
            return wrapped(ReadMemoFailed, ReportError(Status::MemoryFull));
        if (!wide.empty())
            std::memcpy(text, wide.data(), wide.size() * sizeof(char16_t));
        value->setValueSize(size);
        value->setValue(text);
    }
    value->setRecordOffset(slot);
    if (!record.getMemoList().add(value.get()))
        return wrapped(ReadMemoFailed, ReportError(Status::MemoryFull));
    // Released only after add has succeeded; on each earlier return the unique_ptr still deletes
    // the value.
    value.release();
    return Status::Ok;
}

// As with database items, the item is removed but not deleted, and the caller owns it.
DSFormulaFieldOffsetItem* DSOldSavedData::takeFormulaItem(const RDFieldDefinition* formula)
{
    int32_t index = -1;
    DSFormulaFieldOffsetItem* item = m_formulaItems.findItem(formula, index);
    if (item)
        m_formulaItems.removeAt(index);
    return item;
}

// Deletes the item that stands for the field, whatever the field's kind; a field without an item
// is ignored.
void DSOldSavedData::dropSQLExpressionItem(const RDFieldDefinition* field)
{
    int32_t index = -1;
    if (m_databaseItems.findItem(field, index))
        m_databaseItems.deleteAt(index);
}

// Hands all database items to the caller, who then owns them. An empty result means either that
// there were none or that memory ran out; in the second case the list still holds its items.
std::vector<DSDataFieldOffsetItem*> DSOldSavedData::takeDatabaseItems()
{
    std::vector<DSDataFieldOffsetItem*> items;
    try {
        // Room is reserved before anything changes hands, so the push_back calls below cannot
        // throw with the items half moved.
        items.reserve(static_cast<size_t>(m_databaseItems.getSize()));
    } catch (const std::bad_alloc&) {
        return items;
    }
    try {
        // Their memo and BLOB values are still read from the old records'
        // places once the items are the state's.
        for (int32_t i = 0; i < m_databaseItems.getSize(); ++i) {
            const DSDataFieldOffsetItem* item = m_databaseItems.item(i);
            const RDFieldDefinition* field = item->getFieldDefinition();
            if (field && (field->isMemoField() || field->isBlobField()))
                m_takenMemoSlots.emplace_back(field, item->getRecordOffset());
        }
    } catch (const std::bad_alloc&) {
        items.clear();
        return items;
    }
    // The pointers are copied first and the list is then emptied by setSize, so that its
    // destructor, which deletes what it holds, no longer reaches them.
    for (int32_t i = 0; i < m_databaseItems.getSize(); ++i)
        items.push_back(m_databaseItems.item(i));
    (void)m_databaseItems.setSize(0);
    return items;
}
