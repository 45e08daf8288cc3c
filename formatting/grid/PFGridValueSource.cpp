/*
 * Tests a held value for emptiness by reading it in the layout its value type calls for, so a
 * wrong type would read the wrong number of bytes.
 */
#include "formatting/grid/PFGridValueSource.h"

#include "data/values/DataValueTypes.h"

#include <cstring>

namespace {

// Copies the bytes out instead of casting the pointer, so the value may lie at any address.
template <typename T> T readHeld(const void* value)
{
    T held{};
    std::memcpy(&held, value, sizeof held);
    return held;
}

} // namespace

bool PFGridValueIsEmpty(int32_t valueType, const void* value)
{
    if (!value)
        return true;
    switch (valueType) {
    case DSValueType::Int8:
    case DSValueType::UInt8:
        return readHeld<uint8_t>(value) == 0;
    case DSValueType::Int16:
    case DSValueType::UInt16:
    case DSValueType::Boolean:
        return readHeld<uint16_t>(value) == 0;
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Date:
    case DSValueType::Time:
        return readHeld<uint32_t>(value) == 0;
    case DSValueType::Number:
    case DSValueType::Currency:
        return readHeld<double>(value) == 0.0;
    case DSValueType::String:
    case DSValueType::TransientMemo:
    case DSValueType::PersistentMemo:
        // The first character decides: a string or memo that starts with the terminator is empty.
        return readHeld<char16_t>(value) == u'\0';
    case DSValueType::DateTime:
        // Two 32-bit halves are compared, so (0, 0) is not empty, only (0, -1).
        return readHeld<int32_t>(value) == 0 && readHeld<int32_t>(static_cast<const uint8_t*>(value) + 4) == -1;
    default:
        return false;
    }
}
