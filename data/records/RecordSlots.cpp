/*
 * Keeps the byte-level rules of record slots: presence bits, the block marker, slot widths,
 * default values and bounded texts. Texts are 16-bit units ended by a zero unit, their sizes are
 * in bytes with the terminator counted, and they are read and written bytewise since a slot need
 * not be aligned. No state is kept between calls.
 */
#include "data/records/RecordSlots.h"

#include "data/values/DataValueTypes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The defaults, as wide as the widest type that takes them.
constexpr uint8_t kZeroDefault[8] = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kAllBitsDefault[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A 16-bit zero, then the 32-bit value 0xFFFFFFFF.
constexpr uint8_t kMarker[DSRecordSlots::MarkerSize] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

// BoundedTextSize of a text whose `maxBytes` may all be read: eight units
// tested a load where the vector unit allows, then four a load, the rest
// one by one.
uint32_t readableTextSize(const uint8_t* bytes, uint32_t maxBytes)
{
    const uint32_t units = maxBytes / 2;
    uint32_t unit = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; unit + 8 <= units; unit += 8) {
        // A zero unit at place 2 of the load starting at unit 8 sets mask bits 4 and 5: 4 / 2 = 2,
        // so the size is (8 + 2 + 1) * 2 = 22.
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + size_t{unit} * 2));
        // Two mask bits a zero unit.
        if (const auto zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, zero))))
            return (unit + static_cast<uint32_t>(std::countr_zero(zeros)) / 2 + 1) * 2;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kUnitOnes = 0x0001000100010001ull;
        constexpr uint64_t kUnitHighBits = 0x8000800080008000ull;
        // Needs the low end of the word to be the first unit, hence little-endian only. A zero
        // unit followed by a unit of 1 flags both, as the borrow runs upward, but the lowest flag,
        // bit 15, still gives 15 / 16 = 0.
        for (; unit + 4 <= units; unit += 4) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + size_t{unit} * 2, sizeof word);
            // The lowest unit flagged is the first zero one; those above
            // it may be flagged wrongly.
            if (const uint64_t zeros = (word - kUnitOnes) & ~word & kUnitHighBits)
                return (unit + static_cast<uint32_t>(std::countr_zero(zeros)) / 16 + 1) * 2;
        }
    }
    return unit * 2 + BoundedTextSize(bytes + size_t{unit} * 2, maxBytes - unit * 2);
}

} // namespace

bool SetPresenceBit(uint8_t* buffer, uint32_t size, uint32_t bit, bool present)
{
    if (!buffer || bit / 8 >= size)
        return false;
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    if (present)
        buffer[bit / 8] = static_cast<uint8_t>(buffer[bit / 8] | mask);
    else
        buffer[bit / 8] = static_cast<uint8_t>(buffer[bit / 8] & ~mask);
    return true;
}

bool IsBlockMarker(uint32_t size, const void* place)
{
    return size >= DSRecordSlots::LongValueSlotSize && SlotHoldsMarker(place, size);
}

void WriteBlockMarker(void* place)
{
    std::memcpy(place, kMarker, sizeof kMarker);
}

uint32_t RecordSlotWidth(const RDFieldDefinitionInterface* field, bool capStrings)
{
    if (!field)
        return 0;
    // The type is asked once: every record's every value comes here.
    const int32_t type = field->getValueType();
    // Comes before the group name test, so a field of these types gets the memo width even when it
    // is a group name field.
    if (type == DSValueType::TransientMemo || type == DSValueType::PersistentMemo || type == DSValueType::Blob)
        return DSRecordSlots::MemoSlotWidth;
    if (type == DSValueType::String || field->isGroupNameField()) {
        const uint32_t width = field->getValueLength();
        return capStrings ? std::min(width, DSRecordSlots::LongValueSlotSize) : width;
    }
    if (const uint32_t fixed = FixedValueSize(type))
        return fixed;
    return field->getValueLength();
}

bool HoldsTextInSlot(const RDFieldDefinitionInterface* field)
{
    return field && (field->getValueType() == DSValueType::String || field->isGroupNameField());
}

const void* DefaultValueBytes(int32_t type, uint32_t& size)
{
    switch (type) {
    case DSValueType::Date:
    case DSValueType::Time:
    case DSValueType::DateTime:
        size = FixedValueSize(type);
        return kAllBitsDefault;
    case DSValueType::String:
    case DSValueType::TransientMemo:
    case DSValueType::PersistentMemo:
        size = 2;
        return kZeroDefault;
    default:
        // Relies on the types from Int8 to Boolean being numbered in one run. Outside it the size
        // is 0 and the result null.
        size = type >= DSValueType::Int8 && type <= DSValueType::Boolean ? FixedValueSize(type) : 0;
        return size ? kZeroDefault : nullptr;
    }
}

uint32_t BoundedTextSize(const void* text, uint32_t maxBytes)
{
    if (!text)
        return 0;
    const uint32_t units = maxBytes / 2;
    const auto* bytes = static_cast<const uint8_t*>(text);
    // Stops at the terminator and reads nothing behind it, which lets callers pass a huge bound
    // for a text of unknown length; readableTextSize may read ahead and cannot replace it there.
    for (uint32_t unit = 0; unit < units; ++unit) {
        // Copied out, as a slot need not be aligned for 16-bit units: one
        // load a unit.
        uint16_t value = 0;
        std::memcpy(&value, bytes + size_t{unit} * 2, sizeof value);
        if (value == 0)
            return (unit + 1) * 2;
    }
    // Without a terminator the whole units are counted, so 7 bytes give 6.
    return units * 2;
}

bool TerminateTextWithin(void* text, uint32_t maxBytes)
{
    if (!text || maxBytes < 2)
        return false;
    const uint32_t size = readableTextSize(static_cast<const uint8_t*>(text), maxBytes);
    // Either the terminator found or, when there is none, the last whole unit: six bytes holding
    // "abc" become "ab".
    auto* last = static_cast<uint8_t*>(text) + size - 2;
    last[0] = 0;
    last[1] = 0;
    return true;
}

bool CopyTextIntoSlot(void* slot, uint32_t slotBytes, const void* text, uint32_t textBytes)
{
    if (!slot || slotBytes < 2)
        return false;
    // Rounded down to whole units. The last unit copied is overwritten below, so `textBytes` has
    // to count the terminator; "abcd" with its 10 bytes in a 6-byte slot becomes "ab".
    const uint32_t copied = std::min(textBytes, slotBytes) & ~1u;
    if (copied && text)
        std::memmove(slot, text, copied);
    auto* end = static_cast<uint8_t*>(slot) + (copied ? copied - 2 : 0);
    end[0] = 0;
    end[1] = 0;
    return true;
}

uint8_t* AllocateRecordBuffer(uint32_t size)
{
    // At least one byte is asked for, so null means only that memory ran out.
    auto* buffer = new (std::nothrow) uint8_t[size ? size : 1];
    if (buffer)
        std::memset(buffer, 0, size ? size : 1);
    return buffer;
}

void FreeRecordBuffer(uint8_t* buffer)
{
    delete[] buffer;
}
