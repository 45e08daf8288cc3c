#pragma once
// The buffers that hold one typed value apart from any record: made and
// freed here only, so that every owner frees them the same way.
#include <cstdint>
#include <string>

class RDFieldDefinition;

// `size` new bytes, a copy of `bytes` or zero-filled when `bytes` is null;
// also left in `buffer`. Null when memory is short.
void* AllocateValueBuffer(void*& buffer, uint32_t size, const void* bytes);
// Frees a buffer of this family; nothing for null.
void FreeValueBuffer(void* buffer);

// The bytes a value of `field` takes: the field's value length, and for a
// string field (type 11) the text's (length + 1) x 2 bytes.
uint32_t FieldValueBufferSize(const RDFieldDefinition* field, const void* bytes);

// A copy of the field value at `bytes`, sized as FieldValueBufferSize says;
// null in (or no field) gives null out and 0; 14594 "Memory full." when
// memory is short.
[[nodiscard]] uint32_t CopyFieldValueBuffer(void*& buffer, const void* bytes, const RDFieldDefinition* field);

// A text value in a record slot need not stand at an even address (the
// presence bitmap before the slots may take an odd number of bytes), so its
// 16-bit units are read through these, never through a char16_t pointer
// into the slot.
// The units before the terminator of the text at `text`.
size_t StringValueLength(const void* text);
// The text at `text` itself when it is aligned, else a copy of it made in
// `copy`; either is terminated.
const char16_t* AlignedStringValue(const void* text, std::u16string& copy);

// A new 8-byte copy of `value` (summaries keep results this way); null when
// memory is short. FreeValueBuffer frees it.
double* NewNumberCopy(double value);
