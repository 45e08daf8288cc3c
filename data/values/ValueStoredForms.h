#pragma once
// The two stored forms of one typed value that persistent classes embed:
// the legacy archive's (little-endian) and the record archive's
// (big-endian). Both are a size (0 for a null value, nothing follows; else
// 1, 2, 4 or 8 for the fixed types and length + 1 for a string) and then
// the value: the integer of the type's width, a double, a string in the
// archive's string form, a date-time as two 32-bit values (date, then
// time). Memos, BLOBs and the types above 15 have no form: they are
// written as null.
//
// Readers never trust what they read: a size that does not fit the type,
// a string whose length disagrees with its size and a value that runs past
// what remains are each a status, and nothing is returned. Every reader
// allocates the value it returns (ValueBuffers.h); the caller owns it.
#include <cstdint>

class CSArchive;
class CSRecordArchive;

// The legacy form: a u16 size, then the value.
[[nodiscard]] uint32_t ReadValueLegacy(int32_t type, void*& value, CSArchive& archive);
[[nodiscard]] uint32_t WriteValueLegacy(int32_t type, const void* value, CSArchive& archive);

// The record form: a u32 size (a u16 one when `longSize` is false: records
// of older versions), then the value; the bytes read are added to
// `byteCount`.
[[nodiscard]] uint32_t ReadValueFromRecord(int32_t type, void*& value, CSRecordArchive& archive,
    uint32_t& byteCount, bool longSize);
[[nodiscard]] uint32_t WriteValueToRecord(int32_t type, const void* value, CSRecordArchive& archive);
