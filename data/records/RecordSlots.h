#pragma once
// The value buffers of records: a presence bitmap, then one fixed-width
// slot per value at the offset its field offset item gives. Bit n is bit
// n mod 8 (least significant first) of byte n / 8; a set bit means the
// value is present. A string slot at least 512 bytes wide may instead hold
// the long-value marker (a 16-bit zero, then 0xFFFFFFFF), the text then
// living outside the buffer.
//
// Everything here is bounded by the buffer it is given: a bit or slot
// outside it reads as absent, and a text without a terminator inside its
// slot is cut at the slot's end.
#include "data/values/DataValueTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

class RDFieldDefinitionInterface;

namespace DSRecordSlots {
// A string slot this wide or wider may hold the long-value marker.
constexpr uint32_t LongValueSlotSize = 512;
// The marker's bytes: a 16-bit zero and the 32-bit value 0xFFFFFFFF.
constexpr uint32_t MarkerSize = 6;
// The largest print-time text (terminator included) kept in its slot; a
// longer one lives outside the print-time buffer.
constexpr uint32_t MaxTextInSlot = 512;
// The offset arrays' entry of a field number that has no offset.
constexpr uint32_t NoOffset = 0xFFFFFFFF;
// Memo and BLOB slots hold no text: the value lives in a memo value.
constexpr uint32_t MemoSlotWidth = 4;
} // namespace DSRecordSlots

// The presence bitmaps' sizes. A formula buffer (and the print-time
// buffer) of n values begins with ceil(n / 8) bytes; a database row of c
// fields, as the report state lays it out, begins with c / 8 + 1 bytes, a
// byte more whenever c is a multiple of 8. The saved records of earlier
// runs hold both layouts, so the two rules stay as they are: neither may be
// made like the other.
constexpr uint32_t FormulaBitmapSize(uint32_t count)
{
    return count / 8 + (count % 8 ? 1 : 0);
}
constexpr uint32_t DatabaseRowBitmapSize(uint32_t count)
{
    return count / 8 + 1;
}

// Bit `bit` of the bitmap at the start of a buffer of `size` bytes; false
// when its byte lies outside. In line: every value read tests it.
inline bool TestPresenceBit(const uint8_t* buffer, uint32_t size, uint32_t bit)
{
    if (!buffer || bit / 8 >= size)
        return false;
    return (buffer[bit / 8] & (1u << (bit % 8))) != 0;
}
// Sets (or clears) the bit; false, and nothing changed, when its byte lies
// outside.
bool SetPresenceBit(uint8_t* buffer, uint32_t size, uint32_t bit, bool present);

// True when `size` is at least 512 and the six bytes at `place` are the
// long-value marker. `place` must have six readable bytes when `size` is
// at least 512.
bool IsBlockMarker(uint32_t size, const void* place);
// Writes the marker at `place` (six bytes).
void WriteBlockMarker(void* place);
// Whether a slot of `width` bytes at `place` begins with the marker,
// whatever its width (print-time slots of long texts may be narrower than
// 512 bytes); a slot narrower than the marker never does. In line: every
// text read asks it.
inline bool SlotHoldsMarker(const void* place, uint32_t width)
{
    if (!place || width < DSRecordSlots::MarkerSize)
        return false;
    // Read as two loads (a slot need not be aligned): the zero unit, then
    // four bytes of 0xFF, whatever the byte order.
    uint16_t zero = 1;
    uint32_t ones = 0;
    std::memcpy(&zero, place, sizeof zero);
    std::memcpy(&ones, static_cast<const uint8_t*>(place) + sizeof zero, sizeof ones);
    return zero == 0 && ones == 0xFFFFFFFFu;
}

// The bytes a field's value takes in a record buffer: the width of its
// type for the fixed types, else its value length; memos and BLOBs 4
// (their slot holds no text); with `capStrings` (the recurring records'
// buffers and the print-time buffer) a string at most 512.
uint32_t RecordSlotWidth(const RDFieldDefinitionInterface* field, bool capStrings);
// The same for a field of `type` whose value is a text in its slot or not
// (`text`, HoldsTextInSlot) and whose value length is `length`: for a
// reader that knows them already.
constexpr uint32_t SlotWidthOfType(int32_t type, bool text, uint32_t length, bool capStrings)
{
    if (type == DSValueType::TransientMemo || type == DSValueType::PersistentMemo || type == DSValueType::Blob)
        return DSRecordSlots::MemoSlotWidth;
    if (text)
        return capStrings ? std::min(length, DSRecordSlots::LongValueSlotSize) : length;
    const uint32_t fixed = FixedValueSize(type);
    return fixed ? fixed : length;
}
// Whether the field's value is a text in its slot: strings, and group
// names, whose value is their text whatever the type of the field they
// name.
bool HoldsTextInSlot(const RDFieldDefinitionInterface* field);

// The value a field of `type` reads as when it is absent and the report
// converts nulls to defaults: zero for integers, numbers and currency,
// false for booleans, an empty text for strings and memos, all bits set
// for dates, times and date-times. None (and `size` 0) for BLOBs and the
// types that have no default.
const void* DefaultValueBytes(int32_t type, uint32_t& size);

// The byte size, terminator included, of the text at `text` read within
// `maxBytes`: (length + 1) x 2. A text without a terminator inside the
// bound is taken as cut at its last whole character, which then stands for
// the terminator; 0 when not even one character fits.
uint32_t BoundedTextSize(const void* text, uint32_t maxBytes);
// Makes the text within `maxBytes` end inside it: when it holds no
// terminator, its last whole character becomes 0. False when not even one
// character fits. Every one of the `maxBytes` must be readable (it may
// read past the terminator within them).
bool TerminateTextWithin(void* text, uint32_t maxBytes);
// Copies the text at `text` (`textBytes`, terminator included) into a slot
// of `slotBytes`, cut at the slot's end when it does not fit; the rest of
// the slot is left alone. False when not even one character fits.
bool CopyTextIntoSlot(void* slot, uint32_t slotBytes, const void* text, uint32_t textBytes);

// Record buffers: `size` zeroed bytes (one at least), none when memory is
// short; every record buffer is made and freed by this pair.
uint8_t* AllocateRecordBuffer(uint32_t size);
void FreeRecordBuffer(uint8_t* buffer);

// `count` zeroed entries; false (and the vector empty) when memory is short.
template <typename Entry> bool SizeRecordArray(std::vector<Entry>& entries, size_t count)
{
    try {
        entries.assign(count, Entry{});
        return true;
    } catch (const std::bad_alloc&) {
        entries.clear();
        return false;
    }
}
