/*
 * Lays out one record of typed values as packed bytes and moves values between those bytes and
 * VARIANTs. layOut() must come first: it fixes each item's offset, allocates the bytes, the held
 * memo and blob values and the scratch space, and ends in the all-null state. For each row the
 * caller runs clear() and then store() per item; getValue() and getValueAddress() read the result
 * until the next clear(). The null bitmap decides whether a slot counts, so a slot's bytes mean
 * nothing while its bit is set.
 */
#include "database/browser/DBBrowserRecordBuffer.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEValueTypes.h"
#include "database/engine/VariantValues.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>
#include <new>

namespace {

// Day number of 30 December 1899, day 0 of automation dates.
constexpr int32_t AutomationDateOrigin = 2415018;

// The bytes of a value of the type in its slot: at least what the type
// takes, whatever its field's length says.
uint32_t valueSize(int32_t valueType, int32_t length)
{
    // A negative length counts as 0, so the type's own size decides.
    const uint32_t declared = length > 0 ? static_cast<uint32_t>(length) : 0;
    // A memo or blob takes eight bytes whatever its length, because the slot holds the address of
    // a VARIANT and not the data.
    if (DBBrowserRecordBuffer::isReferenceType(valueType))
        return sizeof(uint64_t);
    const int32_t size = ValueTypeByteSize(valueType);
    const uint32_t least = size > 0 ? static_cast<uint32_t>(size) : 0;
    return declared > least ? declared : least;
}

template <typename Integer> LONG readInteger(const uint8_t* slot)
{
    // The copy goes through a local because a slot may start at an odd address. The template type
    // decides the sign: a byte 0xFF reads as -1 for int8_t and as 255 for uint8_t.
    Integer value;
    std::memcpy(&value, slot, sizeof value);
    return static_cast<LONG>(value);
}

} // namespace

DBBrowserRecordBuffer::~DBBrowserRecordBuffer()
{
    release();
}

uint32_t DBBrowserRecordBuffer::slotSize(int32_t valueType, int32_t length)
{
    // Room for the terminator at least; an odd length rounds up to whole
    // UTF-16 units.
    if (valueType == 11)
        return length > 2 ? (static_cast<uint32_t>(length) + 1) & ~1u : 2;
    // A length of 21 gives a text 22 bytes, with no extra byte; a memo gets 8 + 1 = 9.
    return valueSize(valueType, length) + 1;
}

// Offsets follow the bitmap without padding. A memo and a text of length 21 give a bitmap of 2 / 8
// + 1 = 1 byte, the memo at offset 1 with 9 bytes and the text at offset 10 with 22, 32 bytes in
// all.
uint32_t DBBrowserRecordBuffer::layOut(const std::vector<std::pair<int32_t, int32_t>>& fields, uint32_t maxSize)
{
    // The old layout goes first, so a failure further down leaves no items behind.
    release();
    std::vector<Item> items;
    // The sum is kept in 64 bits, so a long field cannot wrap it round and slip under maxSize. The
    // check after each slot also keeps the next offset within 32 bits.
    uint64_t size = nullBitmapSize(fields.size());
    try {
        for (const auto& [valueType, length] : fields) {
            const uint32_t slot = slotSize(valueType, length);
            items.push_back({valueType, length, static_cast<uint32_t>(size), slot});
            size += slot;
            if (size > maxSize)
                return ReportError(Status::InvalidArgument);
        }
        uint32_t largest = 0;
        for (const Item& item : items)
            largest = item.slotSize > largest ? item.slotSize : largest;
        // Rounds the largest slot up to whole 64-bit words: 22 bytes need (22 + 7) / 8 = 3 words.
        m_scratch.assign((largest + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
        m_bytes.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_references.reset(new (std::nothrow) VARIANT[fields.size()]);
    if (!m_references) {
        m_bytes.clear();
        return ReportError(Status::MemoryFull);
    }
    // Each VARIANT must be initialized before clear() below runs VariantClear on it.
    for (size_t index = 0; index < fields.size(); ++index)
        VariantInit(&m_references[index]);
    // The items are taken over only when every allocation has succeeded, and before clear(), which
    // loops over m_items to set the null bits.
    m_items = std::move(items);
    clear();
    return Status::Ok;
}

void DBBrowserRecordBuffer::release()
{
    // The held values are freed while m_items still gives their count; deleting the array alone
    // would not free their strings and arrays.
    if (m_references)
        for (size_t index = 0; index < m_items.size(); ++index)
            VariantClear(&m_references[index]);
    m_references.reset();
    m_items.clear();
    m_bytes.clear();
    m_scratch.clear();
}

void DBBrowserRecordBuffer::clear()
{
    // Without bytes there is no layout, and m_references may be null.
    if (m_bytes.empty())
        return;
    std::memset(m_bytes.data(), 0, m_bytes.size());
    for (size_t index = 0; index < m_items.size(); ++index) {
        VariantClear(&m_references[index]);
        // A set bit means null: item 10 is bit 2 of byte 1, mask 4. store() clears the bit again.
        m_bytes[index / 8] |= static_cast<uint8_t>(1u << (index % 8));
    }
}

// Needs a clear() before each new record: a null value returns early and leaves both bit and slot
// as they were, so without it the previous row's value would show through.
uint32_t DBBrowserRecordBuffer::store(size_t index, const VARIANT& value)
{
    if (index >= m_items.size())
        return ReportError(Status::InvalidArgument);
    const Item& item = m_items[index];
    uint8_t* slot = m_bytes.data() + item.offset;
    // A value the engine could not read (VT_ERROR) fails alone: its field
    // stays without a value and the record is read on.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL || value.vt == VT_ERROR)
        return Status::Ok;
    if (isReferenceType(item.valueType)) {
        VARIANT& held = m_references[index];
        VariantClear(&held);
        // Type 14 is held as a byte array, types 12 and 13 as a string.
        const auto wanted = static_cast<VARTYPE>(item.valueType == 14 ? VT_ARRAY | VT_UI1 : VT_BSTR);
        const HRESULT result =
            value.vt == wanted ? VariantCopy(&held, &value) : VariantChangeType(&held, &value, 0, wanted);
        if (FAILED(result))
            return ReportError(result == E_OUTOFMEMORY ? Status::MemoryFull : Status::InvalidArgument);
        // The slot gets the address of the held VARIANT, which stays valid until the layout is
        // released, though its content lasts only until the next clear().
        const auto reference = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&held));
        std::memcpy(slot, &reference, sizeof reference);
    } else {
        // A text's terminator takes the slot's last byte as well.
        const uint32_t room = item.valueType == 11 ? item.slotSize : item.slotSize - 1;
        bool noValue = false;
        // Zeroing the whole slot length first keeps bytes of an earlier, longer value out of the
        // record and leaves the byte past a non-text value 0.
        std::memset(m_scratch.data(), 0, item.slotSize);
        if (VariantCopyToValue(value, m_scratch.data(), item.valueType, room, noValue) != Status::Ok) {
            // Drops the conversion's own error, so that InvalidArgument is the one reported.
            ClearCurrentError();
            return ReportError(Status::InvalidArgument);
        }
        std::memcpy(slot, m_scratch.data(), item.slotSize);
    }
    // The bit is cleared last, once the slot is filled; after a failed conversion a cleared record
    // still shows this item as null.
    m_bytes[index / 8] &= static_cast<uint8_t>(~(1u << (index % 8)));
    return Status::Ok;
}

const uint8_t* DBBrowserRecordBuffer::getValueAddress(size_t index) const
{
    return index < m_items.size() ? m_bytes.data() + m_items[index].offset : nullptr;
}

bool DBBrowserRecordBuffer::hasValue(size_t index) const
{
    return index < m_items.size() && (m_bytes[index / 8] & (1u << (index % 8))) == 0;
}

// Overwrites `value` without freeing it, so the caller must pass one that holds nothing, and must
// clear it after use. Although const, reading a text writes to m_scratch, which store() uses too.
uint32_t DBBrowserRecordBuffer::getValue(size_t index, VARIANT& value) const
{
    VariantInit(&value);
    if (index >= m_items.size())
        return ReportError(Status::InvalidArgument);
    // This test also keeps the memo and blob case from following the zero reference of an empty
    // slot.
    if (!hasValue(index)) {
        value.vt = VT_NULL;
        return Status::Ok;
    }
    const Item& item = m_items[index];
    const uint8_t* slot = m_bytes.data() + item.offset;
    switch (item.valueType) {
    case 0:
        value.vt = VT_I4;
        value.lVal = readInteger<int8_t>(slot);
        break;
    case 1:
        value.vt = VT_I4;
        value.lVal = readInteger<uint8_t>(slot);
        break;
    case 2:
        value.vt = VT_I4;
        value.lVal = readInteger<int16_t>(slot);
        break;
    case 3:
        value.vt = VT_I4;
        value.lVal = readInteger<uint16_t>(slot);
        break;
    case 4:
        value.vt = VT_I4;
        value.lVal = readInteger<int32_t>(slot);
        break;
    case 5: {
        // Goes out as a double because an unsigned value such as 4294967295 does not fit VT_I4.
        uint32_t whole = 0;
        std::memcpy(&whole, slot, sizeof whole);
        value.vt = VT_R8;
        value.dblVal = whole;
        break;
    }
    case 6:
    case 7: {
        // The slot holds hundredths: 1234 comes out as 12.34.
        double hundredths = 0;
        std::memcpy(&hundredths, slot, sizeof hundredths);
        value.vt = VT_R8;
        value.dblVal = hundredths / 100.0;
        break;
    }
    case 8:
        value.vt = VT_BOOL;
        value.boolVal = *slot ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case 9:
    case 10:
    case 15: {
        int32_t parts[2] = {0, 0};
        // Type 15 holds a day number and then seconds, eight bytes; types 9 and 10 fill only the
        // first part, with days or seconds.
        std::memcpy(parts, slot, item.valueType == 15 ? sizeof parts : sizeof parts[0]);
        // Turns the day number into days from the automation origin: 2415020 gives 2, which is 1
        // January 1900.
        const int32_t days = item.valueType == 10 ? 0 : parts[0] - AutomationDateOrigin;
        const int32_t seconds = item.valueType == 9 ? 0 : item.valueType == 10 ? parts[0] : parts[1];
        value.vt = VT_DATE;
        value.date = item.valueType == 10 ? SecondsToDayFraction(seconds) : DateTimeToDays(days, seconds);
        break;
    }
    case 11: {
        std::memcpy(m_scratch.data(), slot, item.slotSize);
        value.bstrVal = SysAllocString(reinterpret_cast<const char16_t*>(m_scratch.data()));
        if (!value.bstrVal)
            return ReportError(Status::MemoryFull);
        // The type is set only once the string exists, so after a failed allocation `value` is
        // still empty and can be cleared.
        value.vt = VT_BSTR;
        break;
    }
    case 12:
    case 13:
    case 14: {
        uint64_t reference = 0;
        std::memcpy(&reference, slot, sizeof reference);
        const auto* held = reinterpret_cast<const VARIANT*>(static_cast<uintptr_t>(reference));
        if (FAILED(VariantCopy(&value, held)))
            return ReportError(Status::MemoryFull);
        break;
    }
    default:
        return ReportError(Status::NotSupported);
    }
    return Status::Ok;
}
