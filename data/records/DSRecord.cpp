/*
 * Answers field values out of a record's row and formula buffers and its memo list, keeping the
 * value objects it makes for later reads. getFieldValue finds the field's place, lets
 * prepareForField act, then reads. Bytes held outside a slot come through longBufferValue or
 * memoFieldValue, and answerValue gives out the kept object or a copy. Kept values refer to bytes
 * that the buffers and memo values hold, so they are released or marked as not asked before those
 * go. m_valuesChanges rises when kept values may have been dropped.
 */
#include "data/records/DSRecord.h"

#include "data/items/DSFieldOffsetItem.h"
#include "data/records/DSRecordBufferedReads.h"
#include "data/records/DSRecordDataSource.h"
#include "data/records/DSRecordLayout.h"
#include "data/records/DSTextDataValue.h"
#include "data/records/RecordSlots.h"
#include "data/records/RecordStatus.h"
#include "data/values/DSSpilledDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/kernel/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(DSRecord, CSObject)

namespace {

uint32_t recordMemoryFull()
{
    return ReportError(DSRecordStatus::FieldValueFailed, Status::MemoryFull);
}

// A new BLOB value holding a copy of `size` bytes in global memory of its
// own; none when memory is short.
DSFieldDataValue* copyBlobValue(RDFieldDefinition* field, const void* bytes, uint32_t size)
{
    // GHND zero-fills the block, so the two bytes after the copy are zeroes. They also let a BLOB
    // of size 0 get a block that can be locked.
    HGLOBAL memory = GlobalAlloc(GHND, size_t{size} + 2);
    void* locked = memory ? GlobalLock(memory) : nullptr;
    if (!locked) {
        if (memory)
            GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(locked, bytes, size);
    GlobalUnlock(memory);
    auto* made = new (std::nothrow) DSSpilledDataValue(field, nullptr, size, 0);
    // No value has taken the block yet, so it has to be freed here.
    if (!made) {
        GlobalFree(memory);
        return nullptr;
    }
    (void)made->setGlobalMemory(memory);
    return made;
}

// A new field value over the loaded bytes of `memo`, or a spilled value
// while they are still in their stream; none when the value has no bytes
// (or its place lies outside its stream). It carries one use.
uint32_t valueOverMemo(RDFieldDefinition* field, DSMemoValue& memo, DSFieldDataValue*& made)
{
    made = nullptr;
    if (memo.isLoaded()) {
        uint32_t size = 0;
        void* bytes = memo.getLoadedBytes(size);
        if (!bytes)
            return Status::Ok;
        // getLoadedBytes counts a text buffer's terminator too, and global memory may hold fewer
        // bytes than the value claims; the smaller figure is right in both cases. Value size 10
        // with 12 usable bytes copies 10, with 8 usable bytes copies 8.
        if (field->isBlobField()) {
            // A BLOB is read through its global memory (pictures are made
            // from it), as a spilled one is once fetched.
            made = copyBlobValue(field, bytes, std::min(memo.getValueSize(), size));
        } else {
            // A text handed to the memo value may lack its terminator.
            if (!TerminateTextWithin(bytes, size))
                return Status::Ok;
            made = new (std::nothrow) DSFieldDataValue(field, bytes);
        }
    } else if (memo.isInStream() && memo.liesWithinStream()) {
        made = new (std::nothrow) DSSpilledDataValue(memo);
    } else {
        return Status::Ok;
    }
    if (!made)
        return recordMemoryFull();
    made->addRef();
    return Status::Ok;
}

} // namespace

DSRecord::DSRecord(DSRecordDataSource* dataSource, bool capStrings) : m_dataSource(dataSource), m_capStrings(capStrings)
{
}

DSRecord::~DSRecord()
{
    // The values go first, while the memo lists that own bytes under them still exist; the lists
    // are members and delete their memo values after this body has run.
    DSRecord::releaseLongValues();
    DSRecord::releaseValues();
    releaseKeptMemoValues();
    // These are the values sizeValuesForLayout put by, each still carrying the use its old slot
    // had.
    for (DSFieldDataValue*& value : m_spareValues)
        releaseSlot(value);
}

uint32_t DSRecord::getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy, bool,
    DSFieldOffsetItem* item)
{
    value = nullptr;
    if (!field)
        return Status::Ok;
    if (!item) {
        if (const uint32_t status = findItem(field, item))
            return status;
        // A field without a place in the record is no error: the answer is Ok with a null value,
        // so callers must test the value as well as the status.
        if (!item)
            return Status::Ok;
    }
    if (const uint32_t status = prepareForField(field))
        return status;
    return bufferedFieldValue(field, *item, value, copy);
}

// Asks the data source where the field lies and remembers the answer in a small hash table with
// linear probing. The table is good for one placement stamp; a stamp of 0 means nothing is
// remembered. A null item answered with Ok is stored like any other.
uint32_t DSRecord::findItemOfSource(RDFieldDefinition* field, DSFieldOffsetItem*& item)
{
    item = nullptr;
    if (!m_dataSource)
        return ReportError(Status::NotSupported);
    // Read before the lookup, so that an item found while the placements change is filed under the
    // older stamp and not under the new one.
    const uint64_t stamp = m_dataSource->getPlacementStamp();
    if (const uint32_t status = m_dataSource->getFieldOffsetItem(field, item))
        return status;
    if (stamp == 0)
        return Status::Ok;
    // The table is wiped whole when the stamp changes or it has taken MostFoundItems fields;
    // single entries are not removed, which would break the probe chains.
    if (stamp != m_foundStamp || m_foundCount >= MostFoundItems) {
        m_foundItems.fill(FoundItem{});
        m_foundCount = 0;
        m_foundStamp = stamp;
    }
    size_t place = firstFoundItemPlace(field);
    // The probe wraps from the last place to 0. It ends because fewer than MostFoundItems places
    // are taken here, which needs MostFoundItems to be no greater than FoundItemPlaces.
    while (m_foundItems[place].field && m_foundItems[place].field != field)
        place = (place + 1) % FoundItemPlaces;
    // Only a field new to the table counts; storing a known field again overwrites its entry.
    if (!m_foundItems[place].field)
        ++m_foundCount;
    m_foundItems[place] = {field, item, kindsOf(field)};
    return Status::Ok;
}

uint32_t DSRecord::bufferedFieldValue(RDFieldDefinition* field, const DSFieldOffsetItem& item,
    DSFieldDataValue*& value, bool copy)
{
    // The type is asked once: every value read of a record comes here.
    return bufferedValueOf<false>(field, item, value, copy, field->getValueType(), kindsOf(field));
}

// Makes the value of a field whose bytes lie outside its slot. The memo value is loaded once and
// found in the list on later calls; the field value over it goes into m_longValues at the field's
// index. Ok with a null `kept` means there are no bytes to show.
uint32_t DSRecord::longBufferValue(RDFieldDefinition* field, const DSFieldOffsetItem& item, uint16_t index,
    DSFieldDataValue*& kept)
{
    kept = nullptr;
    DSMemoValCollection& list = DSRecordReads::livesInFormulaBuffer(field) ? m_formulaLongValues : m_rowLongValues;
    DSMemoValue* memo = list.find(field);
    if (!memo) {
        memo = new (std::nothrow) DSMemoValue(field);
        if (!memo)
            return recordMemoryFull();
        memo->setRecordOffset(item.getRecordOffset());
        memo->setMemoIndex(item.getMemoIndex());
        // The memo value joins the list only once it has loaded, so a failed load is tried again
        // on the next read. Until the list takes it, it is deleted here.
        if (const uint32_t status = loadLongValue(*memo)) {
            delete memo;
            return status;
        }
        if (!list.add(memo)) {
            delete memo;
            return recordMemoryFull();
        }
    }
    if (index >= m_valueCount)
        return Status::Ok;
    // The long array is sized on first need, since allocateValues leaves it empty.
    if (m_longValues.size() < m_valueCount) {
        if (const uint32_t status = allocateLongValues())
            return ReportError(DSRecordStatus::FieldValueFailed, status);
    }
    DSFieldDataValue* made = nullptr;
    if (const uint32_t status = valueOverMemo(field, *memo, made))
        return status;
    if (!made)
        return Status::Ok;
    // Only replacing an existing value raises the counter: filling an empty slot drops nothing
    // that was given out earlier.
    if (m_longValues[index])
        ++m_valuesChanges;
    releaseSlot(m_longValues[index]);
    m_longValues[index] = made;
    kept = made;
    return Status::Ok;
}

uint32_t DSRecord::memoFieldValue(RDFieldDefinition* field, const DSFieldOffsetItem& item, DSFieldDataValue*& value,
    bool copy)
{
    value = nullptr;
    // The array is sized from the layout on the first memo read after releaseKeptMemoValues
    // cleared it.
    if (m_memoValues.empty()) {
        const DSRecordLayout* records = layout();
        if (!records || records->memoCount == 0)
            return Status::Ok;
        if (!SizeRecordArray(m_memoValues, records->memoCount))
            return recordMemoryFull();
    }
    const int16_t index = item.getMemoIndex();
    // The memo index is a position among the record's memos: with a memoCount of 3, 0 to 2 pass,
    // and -1, the index of a value without one, gives no value.
    if (index < 0 || static_cast<size_t>(index) >= m_memoValues.size())
        return Status::Ok;
    DSMemoValue* memo = m_memoList.find(field);
    // Taken on every call, not just when the value is made, because a plain kept value does not
    // tell its BLOB length and a copy needs it. A default has no memo value and passes 0.
    const uint32_t blobSize = memo ? memo->getValueSize() : 0;
    DSFieldDataValue*& kept = m_memoValues[static_cast<size_t>(index)];
    if (!kept) {
        if (memo) {
            if (const uint32_t status = valueOverMemo(field, *memo, kept))
                return status;
        }
        uint32_t defaultSize = 0;
        const void* defaultBytes = nullptr;
        // The default stands in both when the field has no memo value and when its memo value
        // yields no bytes. It then stays in the slot for later reads.
        if (!kept && convertsNullToDefault(field))
            defaultBytes = DefaultValueBytes(field->getValueType(), defaultSize);
        if (defaultBytes) {
            if (const uint32_t status = keepValueOver(kept, field, defaultBytes))
                return status;
        }
        if (!kept)
            return Status::Ok;
    }
    return answerValue(kept, copy, value, blobSize);
}

uint32_t DSRecord::answerValue(DSFieldDataValue* kept, bool copy, DSFieldDataValue*& value, uint32_t blobSize)
{
    value = nullptr;
    if (!copy) {
        // The kept object is given out without a use for the caller, who must add one to hold it
        // beyond the record's next change.
        value = kept;
        return Status::Ok;
    }
    const void* bytes = nullptr;
    if (const uint32_t status = kept->getValuePointer(bytes))
        return status;
    if (!bytes)
        return Status::Ok;
    RDFieldDefinition* field = kept->getFieldDefinition();
    if (field && field->isBlobField()) {
        // A spilled value knows its own length; for others the caller's figure is used.
        const auto* spilled = dynamic_cast<const DSSpilledDataValue*>(kept);
        value = copyBlobValue(field, bytes, spilled ? spilled->getOwnSize() : blobSize);
        return value ? Status::Ok : recordMemoryFull();
    }
    // Texts are copied by their own length, read byte by byte: a slot need
    // not be aligned.
    if (kept->getStringForm() || (field && HoldsTextInSlot(field))) {
        DSTextDataValue* made = nullptr;
        if (DSTextDataValue::make(field, bytes, made))
            return recordMemoryFull();
        value = made;
        return Status::Ok;
    }
    DSCachedDataValue* made = nullptr;
    if (DSCachedDataValue::make(field, bytes, made))
        return recordMemoryFull();
    value = made;
    return Status::Ok;
}

uint32_t DSRecord::keepValueOver(DSFieldDataValue*& kept, RDFieldDefinition* field, const void* bytes)
{
    // String form marks text lying in the slot of a field whose type is not String. A String field
    // is left unmarked, and answerValue still copies it as text through HoldsTextInSlot.
    return keepValueOver(kept, field, bytes, HoldsTextInSlot(field) && field->getValueType() != DSValueType::String);
}

uint32_t DSRecord::keepValueOver(DSFieldDataValue*& kept, RDFieldDefinition* field, const void* bytes,
    bool stringForm)
{
    if (!kept) {
        kept = new (std::nothrow) DSFieldDataValue(field, bytes);
        if (!kept)
            return recordMemoryFull();
        kept->addRef();
    }
    // An existing object is pointed at the new bytes in place, so anyone else holding it sees the
    // change too. The settings are made for a new object as well, as its constructor is not given
    // the string form.
    kept->setFieldDefinition(field);
    kept->setValuePointer(bytes);
    kept->setStringForm(stringForm ? 1 : 0);
    return Status::Ok;
}

void DSRecord::releaseSlot(DSFieldDataValue*& slot)
{
    if (slot)
        slot->release();
    slot = nullptr;
}

uint32_t DSRecord::getValueLocation(const DSFieldOffsetItem& item, uint8_t*& pointer, uint32_t& size, bool& isNull)
{
    return locateValue(item, nullptr, 0, FieldKinds{}, pointer, size, isNull);
}

// Stores the flags as the loaded marks of row, formulas and memos. Non-zero flags keep all values;
// 0 drops them and zeroes the formula buffer, while the row buffer's bytes stay untouched.
void DSRecord::clear(uint16_t keepFlags)
{
    m_rowLoaded = keepFlags;
    m_formulasLoaded = keepFlags;
    m_memosLoaded = keepFlags;
    if (keepFlags)
        return;
    forgetBufferValues();
    releaseMemoValues();
    if (m_formulaBuffer)
        std::memset(m_formulaBuffer, 0, m_formulaSize);
}

void DSRecord::forgetBufferValues()
{
    ++m_valuesChanges;
    // The objects in m_values stay for reuse; only their states go back, so the next read has to
    // ask again.
    std::fill(m_valueStates.begin(), m_valueStates.end(), NotAsked);
    // The long values go before the two lists that own the bytes under them.
    for (DSFieldDataValue*& value : m_longValues)
        releaseSlot(value);
    m_rowLongValues.removeAll();
    m_formulaLongValues.removeAll();
}

void DSRecord::reset()
{
    ++m_valuesChanges;
    m_rowLoaded = 0;
    m_formulasLoaded = 0;
    m_memosLoaded = 0;
    releaseMemoValues();
    releaseLongValues();
    // Unlike the long and memo values, the ordinary value objects survive a reset, which saves
    // making them again for the next record.
    setValuesAside();
    m_rowLongValues.removeAll();
    m_formulaLongValues.removeAll();
}

void DSRecord::setValuesAside()
{
    // Nothing was read since the last reset: the values are as it left them.
    if (m_valuesToCheck)
        return;
    for (DSFieldDataValue*& value : m_values) {
        // A use count other than 1 means someone else still holds the object. The record gives it
        // up, because keepValueOver would otherwise change it under that holder.
        if (value && value->getUseCount() != 1)
            releaseSlot(value);
    }
    std::fill(m_valueStates.begin(), m_valueStates.end(), NotAsked);
    m_valuesToCheck = true;
}

uint32_t DSRecord::sizeValuesForLayout()
{
    // The exchange comes first so that the mark is cleared whatever the second test says.
    const bool kept = std::exchange(m_valuesToCheck, false) && !m_valueStates.empty();
    // With 12 values before and 12 now, the arrays are used as they stand. With 15 now, the old
    // objects become spares and arrays of 15 are made.
    if (kept && m_valueCount == getValueCount())
        return Status::Ok;
    // The values kept for another count are spares for the new arrays.
    for (DSFieldDataValue*& value : m_values) {
        if (!value)
            continue;
        try {
            m_spareValues.push_back(value);
            // The spare list now has the slot's use; a null slot keeps allocateValues from
            // releasing it. If push_back throws, the slot still has the use and gives it back.
            value = nullptr;
        } catch (const std::bad_alloc&) {
            releaseSlot(value);
        }
    }
    return allocateValues();
}

void DSRecord::releaseValues()
{
    ++m_valuesChanges;
    for (DSFieldDataValue*& value : m_values)
        releaseSlot(value);
    m_values.clear();
    m_valueStates.clear();
    m_valueCount = 0;
}

uint32_t DSRecord::prepareForField(RDFieldDefinition*)
{
    return Status::Ok;
}

// Adds no bytes and no stream, so with this version longBufferValue answers no value.
uint32_t DSRecord::loadLongValue(DSMemoValue&)
{
    return Status::Ok;
}

uint32_t DSRecord::allocateValues()
{
    releaseLongValues();
    releaseValues();
    const uint16_t count = getValueCount();
    // m_valueCount is 0 since releaseValues and is set only when both arrays have their size, so
    // after a failure longBufferValue turns away every index.
    if (!SizeRecordArray(m_values, count) || !SizeRecordArray(m_valueStates, count)) {
        m_values.clear();
        return ReportError(Status::MemoryFull);
    }
    m_valueCount = count;
    return Status::Ok;
}

uint32_t DSRecord::allocateLongValues()
{
    releaseLongValues();
    return SizeRecordArray(m_longValues, m_valueCount) ? Status::Ok : ReportError(Status::MemoryFull);
}

void DSRecord::releaseLongValues()
{
    ++m_valuesChanges;
    for (DSFieldDataValue*& value : m_longValues)
        releaseSlot(value);
    m_longValues.clear();
}

void DSRecord::setRowBuffer(uint8_t* buffer, uint32_t size)
{
    // Only address and size are compared. A caller that refills the same buffer must call clear or
    // reset itself, or values read from the old contents stay in use.
    if (buffer != m_rowBuffer || size != m_rowSize)
        forgetBufferValues();
    m_rowBuffer = buffer;
    m_rowSize = buffer ? size : 0;
}

void DSRecord::setFormulaBuffer(uint8_t* buffer, uint32_t size)
{
    if (buffer != m_formulaBuffer || size != m_formulaSize)
        forgetBufferValues();
    m_formulaBuffer = buffer;
    m_formulaSize = buffer ? size : 0;
}

void DSRecord::setBuffers(uint8_t* row, uint32_t rowSize, uint8_t* formulas, uint32_t formulaSize)
{
    // Both buffers are compared together, so changing the two at once forgets the values a single
    // time.
    if (row != m_rowBuffer || rowSize != m_rowSize || formulas != m_formulaBuffer || formulaSize != m_formulaSize)
        forgetBufferValues();
    m_rowBuffer = row;
    m_rowSize = row ? rowSize : 0;
    m_formulaBuffer = formulas;
    m_formulaSize = formulas ? formulaSize : 0;
}

uint32_t DSRecord::getRowTag() const
{
    if (!m_rowBuffer || m_rowSize < 4)
        return 0;
    // The tag is the row's last four bytes, lowest first, read singly so that it needs no
    // alignment. In a row of 20 bytes it lies at 16 to 19, and 34 12 00 00 (hex) gives 0x1234. A
    // row too short for a tag answers 0, just as a stored zero does.
    const uint8_t* tag = m_rowBuffer + m_rowSize - 4;
    return uint32_t{tag[0]} | uint32_t{tag[1]} << 8 | uint32_t{tag[2]} << 16 | uint32_t{tag[3]} << 24;
}

void DSRecord::releaseMemoValues()
{
    // The field values built over memo bytes are released before the list deletes the memo values
    // owning them.
    releaseKeptMemoValues();
    m_memoList.removeAll();
}

void DSRecord::releaseKeptMemoValues()
{
    ++m_valuesChanges;
    for (DSFieldDataValue*& value : m_memoValues)
        releaseSlot(value);
    m_memoValues.clear();
}

uint32_t DSRecord::getValueState(uint16_t index) const
{
    // An index past the array, as when no values are allocated, counts as not asked.
    return index < m_valueStates.size() ? m_valueStates[index] : NotAsked;
}

const DSRecordLayout* DSRecord::layout() const
{
    return m_dataSource ? m_dataSource->getRecordLayout() : nullptr;
}

bool DSRecord::convertsNullToDefault(const RDFieldDefinition* field) const
{
    if (!m_dataSource || !field)
        return false;
    // The first setting covers all but formula fields, the second all but database fields. A plain
    // database field thus follows only the first, a plain formula field only the second, and a
    // field that is neither gets its default when either is on.
    return (!field->isFormulaField() && m_dataSource->getConvertNullFieldToDefault())
        || (!field->isDatabaseField() && m_dataSource->getConvertOtherNullsToDefault());
}

uint32_t DSRecord::slotWidth(const RDFieldDefinition* field) const
{
    return RecordSlotWidth(field, m_capStrings);
}
