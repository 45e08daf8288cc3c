/*
 * Keeps constant values in two parts, formulas and row, that share one set of private helpers
 * selected by the `formulas` flag. Loading goes through unpack, which turns a buffer into one copy
 * per field number; saving goes through pack, which lays those copies out again. buildOffsets runs
 * before either of them touches values, because it fills the offset, width and text arrays both
 * loops rely on. The setters first bring their part into the unpacked state, then replace single
 * copies. Value objects handed out may lie over these copies, so they are dropped before a copy is
 * freed.
 */
#include "data/records/DSConstantRecord.h"

#include "data/items/DSFieldOffsetItem.h"
#include "data/records/DSRecordDataSource.h"
#include "data/records/DSRecordLayout.h"
#include "data/records/RecordSlots.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(DSConstantRecord, DSRecord)

namespace {

// A part larger than this is not made for packing: no layout the report
// state makes comes near it, and damaged offsets must not ask for more.
constexpr uint64_t kMaxPackedPartSize = 0x10000000;

// The bytes a constant value needs at least to be read whole: a text its
// terminator, a fixed-width value its width.
uint32_t minimumValueBytes(const RDFieldDefinition* field)
{
    // Text is stored in two-byte units, so even an empty text takes the 2 bytes of its terminator.
    if (HoldsTextInSlot(field))
        return 2;
    const uint32_t fixed = FixedValueSize(field->getValueType());
    // A type without a fixed size still needs one byte, so a copy of length 0 is never read as a
    // value.
    return fixed ? fixed : 1;
}

// Frees a buffer taken over for unpacking on every way out.
class TakenBuffer {
public:
    // A buffer that is not owned is stored as null, so the destructor leaves the lender's memory
    // alone.
    TakenBuffer(uint8_t* buffer, bool owned) : m_buffer(owned ? buffer : nullptr) {}
    ~TakenBuffer() { FreeRecordBuffer(m_buffer); }
    // Two holders of the same pointer would free it twice, hence no copying.
    TakenBuffer(const TakenBuffer&) = delete;
    TakenBuffer& operator=(const TakenBuffer&) = delete;

private:
    uint8_t* m_buffer;
};

} // namespace

DSConstantRecord::DSConstantRecord(DSRecordDataSource* dataSource) : DSRecord(dataSource, false) {}

DSConstantRecord::~DSConstantRecord()
{
    // The values over the copies go before the copies do.
    DSRecord::releaseLongValues();
    DSRecord::releaseValues();
    freeValues(m_formula);
    freeValues(m_row);
}

// An item made for this record replaces even the `item` the caller passed, since only the own item
// carries the offset at which the stored buffer holds the field. Without a field the answer is Ok
// with no value.
uint32_t DSConstantRecord::getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy,
    bool secondary, DSFieldOffsetItem* item)
{
    value = nullptr;
    if (!field)
        return Status::Ok;
    const Part& part = partOf(field->isFormulaField());
    if (const auto own = part.ownItems.find(field); own != part.ownItems.end())
        item = own->second.get();
    return DSRecord::getFieldValue(field, value, copy, secondary, item);
}

// Only the own items go here; the part's offsets and copies are not touched by this override. The
// next buildOffsets makes an own item again for each field whose kept offset still differs from
// its item's.
void DSConstantRecord::reset()
{
    DSRecord::reset();
    m_formula.ownItems.clear();
    m_row.ownItems.clear();
}

uint16_t DSConstantRecord::getValueCount()
{
    const DSRecordLayout* records = layout();
    return records ? records->constantCount : 0;
}

// Finds the value by field number instead of by offset once the part is unpacked. A packed part,
// or an item without a field, falls back to the base record's lookup.
uint32_t DSConstantRecord::getValueLocation(const DSFieldOffsetItem& item, uint8_t*& pointer, uint32_t& size,
    bool& isNull)
{
    RDFieldDefinition* field = item.getFieldDefinition();
    const bool formulas = field && field->isFormulaField();
    Part& part = partOf(formulas);
    if (!field || !part.unpacked)
        return DSRecord::getValueLocation(item, pointer, size, isNull);
    // The answer starts out as null, so each early return below reports a null value with status
    // Ok.
    pointer = nullptr;
    size = 0;
    isNull = true;
    const uint16_t number = item.getFieldNumber();
    if (number < part.values.size() && part.values[number]) {
        // A copy too short for its type counts as null: with a fixed width of 8 and a copy of 4
        // bytes, reading the value would run past the copy's end.
        if (part.valueSizes[number] < minimumValueBytes(field))
            return Status::Ok;
        pointer = static_cast<uint8_t*>(part.values[number]);
        size = part.valueSizes[number];
        isNull = false;
        return Status::Ok;
    }
    if (!convertsNullToDefault(field))
        return Status::Ok;
    uint32_t defaultSize = 0;
    const void* defaultBytes = DefaultValueBytes(field->getValueType(), defaultSize);
    if (!defaultBytes)
        return Status::Ok;
    void* copy = nullptr;
    // The default is stored in the part, not just returned, so the pointer stays valid after the
    // call and the next request finds the same copy. From then on it counts as a present value,
    // and pack writes it out too if the field has a slot.
    if (!growTo(part, size_t{number} + 1) || !AllocateValueBuffer(copy, defaultSize, defaultBytes))
        return ReportError(Status::MemoryFull);
    part.values[number] = copy;
    part.valueSizes[number] = defaultSize;
    pointer = static_cast<uint8_t*>(copy);
    size = defaultSize;
    isNull = false;
    return Status::Ok;
}

// Own items were placed by the previous offsets, so they go together with them; buildOffsets makes
// new ones where the new offsets differ from the items'.
void DSConstantRecord::setFormulaOffsets(std::vector<uint32_t> offsets)
{
    m_formula.ownItems.clear();
    m_formula.offsets = std::move(offsets);
}

void DSConstantRecord::setRowOffsets(std::vector<uint32_t> offsets)
{
    m_row.ownItems.clear();
    m_row.offsets = std::move(offsets);
}

uint32_t DSConstantRecord::buildFormulaOffsets(std::vector<uint32_t>& sizes, const uint8_t* buffer,
    uint32_t bufferSize, bool wantSizes)
{
    return buildOffsets(true, wantSizes ? &sizes : nullptr, buffer, bufferSize);
}

uint32_t DSConstantRecord::buildRowOffsets(std::vector<uint32_t>& sizes, const uint8_t* buffer, uint32_t bufferSize,
    bool wantSizes)
{
    return buildOffsets(false, wantSizes ? &sizes : nullptr, buffer, bufferSize);
}

// Without a data source the count is 0, which keeps the loops from ever reaching itemAt.
int32_t DSConstantRecord::itemCount(bool formulas) const
{
    DSRecordDataSource* source = getDataSource();
    return source ? source->getConstantItemCount(formulas) : 0;
}

// Uses the data source unchecked, so it may only be called with an index below itemCount. Null
// means that the part does not keep the item at that index, and callers skip it.
DSFieldOffsetItem* DSConstantRecord::itemAt(bool formulas, int32_t index) const
{
    DSFieldOffsetItem* item = getDataSource()->getConstantItem(formulas, index);
    return keepsItem(formulas, item) ? item : nullptr;
}

bool DSConstantRecord::keepsItem(bool formulas, const DSFieldOffsetItem* item) const
{
    const RDFieldDefinition* field = item ? item->getFieldDefinition() : nullptr;
    if (!field)
        return false;
    if (formulas)
        return field->isFormulaField();
    // The row part takes neither formulas, which belong to the other part, nor memo and blob
    // fields. Special variables are kept only when they are computed before records are read.
    if (field->isFormulaField() || field->isMemoField() || field->isBlobField())
        return false;
    return !field->isSpecialVarField() || field->isBeforeReadingRecords();
}

DSFieldOffsetItem* DSConstantRecord::itemOfNumber(bool formulas, uint16_t fieldNumber) const
{
    const int32_t count = itemCount(formulas);
    for (int32_t index = 0; index < count; ++index) {
        DSFieldOffsetItem* item = itemAt(formulas, index);
        if (item && item->getFieldNumber() == fieldNumber)
            return item;
    }
    return nullptr;
}

// Lengthens the per-number arrays to at least `count` and never shortens them, so existing entries
// keep their values. New entries mean "nothing here": no offset, width 0, no copy. Callers pass
// number + 1, so field number 7 asks for 8 entries.
bool DSConstantRecord::growTo(Part& part, size_t count)
{
    try {
        if (part.offsets.size() < count)
            part.offsets.resize(count, DSRecordSlots::NoOffset);
        if (part.widths.size() < count)
            part.widths.resize(count, 0);
        if (part.texts.size() < count)
            part.texts.resize(count, 0);
        if (part.values.size() < count)
            part.values.resize(count, nullptr);
        if (part.valueSizes.size() < count)
            part.valueSizes.resize(count, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The arrays keep their length and the pointers become null, so field numbers stay valid as
// indexes and a second call has nothing left to free.
void DSConstantRecord::freeValues(Part& part)
{
    for (void*& value : part.values) {
        FreeValueBuffer(value);
        value = nullptr;
    }
    std::fill(part.valueSizes.begin(), part.valueSizes.end(), 0);
}

// Merges the data source's current items into the part: a number without an offset takes its
// item's, while one with a stored offset keeps it. Numbers without an item are left as they are,
// so a width still at 0 makes pack and unpack pass over them.
uint32_t DSConstantRecord::buildOffsets(bool formulas, std::vector<uint32_t>* sizes, const uint8_t* buffer,
    uint32_t bufferSize)
{
    Part& part = partOf(formulas);
    if (sizes)
        sizes->clear();
    // Stored offsets may name more field numbers than the items do: every
    // array of the part covers them all.
    const size_t covered = std::max({part.offsets.size(), part.widths.size(), part.texts.size(), part.values.size(),
        part.valueSizes.size()});
    // Growing to the longest array evens out the rest: with 12 stored offsets and 5 widths, all
    // the arrays get 12 entries.
    if (!growTo(part, covered))
        return ReportError(Status::MemoryFull);
    const int32_t count = itemCount(formulas);
    for (int32_t index = 0; index < count; ++index) {
        DSFieldOffsetItem* item = itemAt(formulas, index);
        if (!item)
            continue;
        RDFieldDefinition* field = item->getFieldDefinition();
        const uint16_t number = item->getFieldNumber();
        if (!growTo(part, size_t{number} + 1))
            return ReportError(Status::MemoryFull);
        // This reference stays valid for the rest of the pass because the arrays were grown just
        // before; a later growth within the pass could move them.
        uint32_t& offset = part.offsets[number];
        if (offset == DSRecordSlots::NoOffset) {
            offset = item->getRecordOffset();
        } else if (offset != item->getRecordOffset() && !part.ownItems.count(field)) {
            // The stored buffer places the field elsewhere than the report
            // state does now: an item of its own finds it there.
            std::unique_ptr<DSFieldOffsetItem> own(item->clone());
            if (!own)
                return ReportError(Status::MemoryFull);
            own->setRecordOffset(offset);
            try {
                part.ownItems.emplace(field, std::move(own));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
        const uint32_t width = RecordSlotWidth(field, false);
        const bool text = HoldsTextInSlot(field);
        part.widths[number] = width;
        part.texts[number] = text ? 1 : 0;
        if (!sizes)
            continue;
        uint32_t size = width;
        if (text) {
            size = 0;
            // The offset is tested first so that the subtraction below cannot wrap. A slot 20 wide
            // at offset 90 of a 100-byte buffer is searched for its terminator over 10 bytes only.
            if (buffer && offset < bufferSize && TestPresenceBit(buffer, bufferSize, number))
                size = BoundedTextSize(buffer + offset, std::min(width, bufferSize - offset));
            else if (part.values[number])
                size = part.valueSizes[number];
        }
        try {
            // Items need not come in number order, so the list grows as required, and numbers
            // without an item read as size 0.
            if (sizes->size() <= number)
                sizes->resize(size_t{number} + 1, 0);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        (*sizes)[number] = size;
    }
    return Status::Ok;
}

uint32_t DSConstantRecord::packFormulaBuffer(uint8_t*& buffer, uint32_t& size)
{
    return pack(true, buffer, size);
}

uint32_t DSConstantRecord::packRowBuffer(uint8_t*& buffer, uint32_t& size)
{
    return pack(false, buffer, size);
}

// Copies stay in the part after packing, so the part can be packed again or changed further.
uint32_t DSConstantRecord::pack(bool formulas, uint8_t*& buffer, uint32_t& size)
{
    buffer = nullptr;
    size = 0;
    Part& part = partOf(formulas);
    if (!part.unpacked)
        return Status::Ok;
    if (const uint32_t status = buildOffsets(formulas, nullptr, nullptr, 0))
        return status;
    // A size that was loaded or set is kept, so a part unpacked from 100 bytes packs into 100
    // bytes again, even if its last slot ends earlier.
    uint64_t total = part.size;
    if (total == 0) {
        for (size_t number = 0; number < part.offsets.size(); ++number) {
            if (part.offsets[number] == DSRecordSlots::NoOffset || part.widths[number] == 0)
                continue;
            // The end of each slot and the byte holding each presence bit must both fit. Field
            // number 9 at offset 20 with width 4 needs max(24, 9 / 8 + 1 = 2), thus 24 bytes. The
            // sum is done in 64 bits so that a large offset cannot wrap to a small total.
            total = std::max({total, uint64_t{part.offsets[number]} + part.widths[number], uint64_t{number / 8 + 1}});
        }
    }
    if (total > kMaxPackedPartSize)
        return ReportError(Status::MemoryFull);
    uint8_t* packed = AllocateRecordBuffer(static_cast<uint32_t>(total));
    if (!packed)
        return ReportError(Status::MemoryFull);
    const auto packedSize = static_cast<uint32_t>(total);
    for (size_t number = 0; number < part.values.size(); ++number) {
        const void* value = part.values[number];
        const uint32_t offset = part.offsets[number];
        const uint32_t width = part.widths[number];
        if (!value || offset == DSRecordSlots::NoOffset || width == 0 || offset >= packedSize)
            continue;
        // Room ends at the slot's or the buffer's end, whichever comes first. A text may be cut to
        // it, but a fixed-width value that does not fit whole is left out and its presence bit
        // stays clear.
        const uint32_t room = std::min(width, packedSize - offset);
        if (part.texts[number]) {
            if (!CopyTextIntoSlot(packed + offset, room, value, part.valueSizes[number]))
                continue;
        } else {
            if (room < width)
                continue;
            // A copy shorter than its slot leaves the remaining bytes zero, and a longer one is
            // cut at the width so it cannot run into the next slot.
            std::memcpy(packed + offset, value, std::min(part.valueSizes[number], width));
        }
        (void)SetPresenceBit(packed, packedSize, static_cast<uint32_t>(number), true);
    }
    buffer = packed;
    size = packedSize;
    return Status::Ok;
}

uint32_t DSConstantRecord::unpackFormulaBuffer(uint8_t* buffer, uint32_t size)
{
    return unpack(true, buffer, size, true, true);
}

uint32_t DSConstantRecord::unpackRowBuffer(uint8_t* buffer, uint32_t size, bool keepOffsets)
{
    return unpack(false, buffer, size, keepOffsets, true);
}

// `owned` tells whether the buffer is freed on return: true after loading, false when makeUnpacked
// passes a buffer that is only lent to the record.
uint32_t DSConstantRecord::unpack(bool formulas, uint8_t* buffer, uint32_t size, bool keepOffsets, bool owned)
{
    TakenBuffer taken(buffer, owned);
    Part& part = partOf(formulas);
    // With the offsets cleared, buildOffsets below takes every offset from the items again; own
    // items made for the old offsets would be wrong then.
    if (!keepOffsets) {
        part.offsets.clear();
        part.ownItems.clear();
    }
    // The values over the lent buffer or the old copies go first.
    forgetBufferValues();
    freeValues(part);
    // The record lets go of its buffer, as the copies now answer for the part. When called from
    // makeUnpacked this is the same memory as `buffer`, which the loop below still reads.
    if (formulas)
        setFormulaBuffer(nullptr, 0);
    else
        setRowBuffer(nullptr, 0);
    // Remembering the loaded length lets pack produce a buffer of the same length later.
    part.size = buffer ? size : 0;
    part.unpacked = true;
    if (const uint32_t status = buildOffsets(formulas, nullptr, nullptr, 0))
        return status;
    if (!buffer)
        return Status::Ok;
    for (size_t number = 0; number < part.offsets.size(); ++number) {
        const uint32_t offset = part.offsets[number];
        const uint32_t width = part.widths[number];
        if (offset == DSRecordSlots::NoOffset || width == 0 || offset >= size
            || !TestPresenceBit(buffer, size, static_cast<uint32_t>(number)))
            continue;
        const uint32_t room = std::min(width, size - offset);
        uint32_t bytes = width;
        if (part.texts[number]) {
            bytes = BoundedTextSize(buffer + offset, room);
            // A text for which no size is found gets no copy and therefore reads as absent.
            if (bytes == 0)
                continue;
        } else if (room < width) {
            continue;
        }
        void* copy = nullptr;
        if (!AllocateValueBuffer(copy, bytes, buffer + offset))
            return ReportError(Status::MemoryFull);
        // A text cut at its slot's end ends with a terminator.
        if (part.texts[number])
            (void)TerminateTextWithin(copy, bytes);
        part.values[number] = copy;
        part.valueSizes[number] = bytes;
    }
    return Status::Ok;
}

// For a part already unpacked only the offsets are brought up to date and the copies stay. Without
// a lent buffer the part becomes unpacked with no values.
uint32_t DSConstantRecord::makeUnpacked(bool formulas)
{
    if (partOf(formulas).unpacked)
        return buildOffsets(formulas, nullptr, nullptr, 0);
    uint8_t* lent = formulas ? getFormulaBuffer() : getRowBuffer();
    const uint32_t lentSize = formulas ? getFormulaSize() : getRowSize();
    return unpack(formulas, lent, lentSize, true, false);
}

// Takes ownership of `copy` in every case: it is stored on success and freed on failure, so
// callers must not free it afterwards.
uint32_t DSConstantRecord::setValue(bool formulas, uint16_t fieldNumber, void* copy, uint32_t size)
{
    if (const uint32_t status = makeUnpacked(formulas)) {
        FreeValueBuffer(copy);
        return status;
    }
    Part& part = partOf(formulas);
    if (!growTo(part, size_t{fieldNumber} + 1)) {
        FreeValueBuffer(copy);
        return ReportError(Status::MemoryFull);
    }
    // Value objects may still point into the copy about to be freed, so they are forgotten first.
    forgetBufferValues();
    FreeValueBuffer(part.values[fieldNumber]);
    part.values[fieldNumber] = copy;
    part.valueSizes[fieldNumber] = copy ? size : 0;
    return Status::Ok;
}

uint32_t DSConstantRecord::setFormulaValue(uint16_t fieldNumber, void* copy)
{
    const DSFieldOffsetItem* item = itemOfNumber(true, fieldNumber);
    if (!item) {
        FreeValueBuffer(copy);
        return ReportError(Status::NotSupported);
    }
    return setValue(true, fieldNumber, copy, copy ? FieldValueBufferSize(item->getFieldDefinition(), copy) : 0);
}

uint32_t DSConstantRecord::setRowValue(uint16_t fieldNumber, void* copy)
{
    const DSFieldOffsetItem* item = itemOfNumber(false, fieldNumber);
    if (!item) {
        FreeValueBuffer(copy);
        return ReportError(Status::NotSupported);
    }
    return setValue(false, fieldNumber, copy, copy ? FieldValueBufferSize(item->getFieldDefinition(), copy) : 0);
}

uint32_t DSConstantRecord::setRowNumber(uint16_t fieldNumber, uint32_t offset, uint32_t value)
{
    if (const uint32_t status = makeUnpacked(false))
        return status;
    if (!growTo(m_row, size_t{fieldNumber} + 1))
        return ReportError(Status::MemoryFull);
    // makeUnpacked has already filled in the offset of a number that has an item, so `offset`
    // counts only for numbers that still have none.
    if (m_row.offsets[fieldNumber] == DSRecordSlots::NoOffset)
        m_row.offsets[fieldNumber] = offset;
    // Without a width pack would skip the number, so a field without an item gets 4 bytes.
    if (m_row.widths[fieldNumber] == 0)
        m_row.widths[fieldNumber] = sizeof value;
    void* copy = nullptr;
    if (value != 0xFFFFFFFF) {
        // The bytes are laid out lowest first whatever the machine's order: 0x01020304 is stored
        // as 04 03 02 01.
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        if (!AllocateValueBuffer(copy, sizeof bytes, bytes))
            return ReportError(Status::MemoryFull);
    }
    return setValue(false, fieldNumber, copy, sizeof value);
}

const void* DSConstantRecord::getFormulaValue(uint16_t fieldNumber, uint32_t& size) const
{
    size = fieldNumber < m_formula.values.size() ? m_formula.valueSizes[fieldNumber] : 0;
    return fieldNumber < m_formula.values.size() ? m_formula.values[fieldNumber] : nullptr;
}

const void* DSConstantRecord::getRowValue(uint16_t fieldNumber, uint32_t& size) const
{
    size = fieldNumber < m_row.values.size() ? m_row.valueSizes[fieldNumber] : 0;
    return fieldNumber < m_row.values.size() ? m_row.values[fieldNumber] : nullptr;
}

// Copies a lent buffer's values out before growing, because the unpacked state is what the special
// values are written into.
uint32_t DSConstantRecord::prepareRowValues(size_t count)
{
    if (const uint32_t status = makeUnpacked(false))
        return status;
    if (!growTo(m_row, count))
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

void DSConstantRecord::dropCachedValues()
{
    forgetBufferValues();
    DSRecord::releaseLongValues();
    DSRecord::releaseValues();
}

// Order matters here: the part is unpacked first so that widths known from items are in place,
// then the offset is moved, and the value is stored last.
uint32_t DSConstantRecord::setSpecialValue(uint16_t fieldNumber, uint32_t offset, void* copy, uint32_t size,
    bool text)
{
    if (const uint32_t status = prepareRowValues(size_t{fieldNumber} + 1)) {
        FreeValueBuffer(copy);
        return status;
    }
    // The value moves: an item made for the old place would find it there.
    if (const DSFieldOffsetItem* item = itemOfNumber(false, fieldNumber))
        m_row.ownItems.erase(item->getFieldDefinition());
    m_row.offsets[fieldNumber] = offset;
    // A field without an item of the report state's is as wide as its value.
    if (m_row.widths[fieldNumber] == 0) {
        // The width is taken from `size` even when there is no copy, so the slot is still reserved
        // in the packed row.
        m_row.widths[fieldNumber] = size;
        m_row.texts[fieldNumber] = text ? 1 : 0;
    }
    if (const uint32_t status = setValue(false, fieldNumber, copy, copy ? size : 0))
        return status;
    // Builds the offsets once more so that a field with an item whose offset differs from the new
    // place gets an own item pointing there.
    return buildOffsets(false, nullptr, nullptr, 0);
}

// Offsets, widths, the image length and the unpacked state all survive, so new values can be set
// straight away.
void DSConstantRecord::clearRowValues()
{
    dropCachedValues();
    freeValues(m_row);
}
