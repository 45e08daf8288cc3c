#pragma once
// The internal value types of field values (the type library's field value
// types minus one) and what a value of each holds in memory. Value bytes
// are little-endian; numbers and currency are doubles holding hundredths.
#include <cstdint>

namespace DSValueType {
inline constexpr int32_t Int8 = 0;
inline constexpr int32_t UInt8 = 1;
inline constexpr int32_t Int16 = 2;
inline constexpr int32_t UInt16 = 3;
inline constexpr int32_t Int32 = 4;
inline constexpr int32_t UInt32 = 5;
inline constexpr int32_t Number = 6;
inline constexpr int32_t Currency = 7;
// 16 bits, zero is false.
inline constexpr int32_t Boolean = 8;
// Signed day number.
inline constexpr int32_t Date = 9;
// Signed seconds since midnight.
inline constexpr int32_t Time = 10;
// UTF-16, zero-terminated.
inline constexpr int32_t String = 11;
inline constexpr int32_t TransientMemo = 12;
inline constexpr int32_t PersistentMemo = 13;
inline constexpr int32_t Blob = 14;
// The date's day number, then the time in seconds (4 bytes each).
inline constexpr int32_t DateTime = 15;
// 16 to 19 are not assigned. Bitmap, icon, picture, OLE object and chart
// (the field definitions' numbers) are never held as data values.
inline constexpr int32_t Bitmap = 20;
inline constexpr int32_t Icon = 21;
inline constexpr int32_t Picture = 22;
inline constexpr int32_t OleObject = 23;
inline constexpr int32_t Chart = 24;
} // namespace DSValueType

namespace DSDataValueStatus {
// A spilled value could not be fetched from its stream (the cause says why).
inline constexpr uint32_t SpilledFetchFailed = 29953;
// A cached value could not keep its copy (the cause says why).
inline constexpr uint32_t CachedCopyFailed = 29954;
} // namespace DSDataValueStatus

// The bytes a value of `type` takes in memory and in the stored forms: 1,
// 2, 4 or 8 for the fixed types, 0 for strings, memos, BLOBs and the types
// that have no fixed width. In line: every record value read asks it.
constexpr uint32_t FixedValueSize(int32_t type)
{
    switch (type) {
    case DSValueType::Int8:
    case DSValueType::UInt8:
        return 1;
    case DSValueType::Int16:
    case DSValueType::UInt16:
    case DSValueType::Boolean:
        return 2;
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Date:
    case DSValueType::Time:
        return 4;
    case DSValueType::Number:
    case DSValueType::Currency:
    case DSValueType::DateTime:
        return 8;
    default:
        return 0;
    }
}
