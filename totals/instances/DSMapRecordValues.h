/*
 * Gives 16-bit words, 32-bit integers, doubles and strings one pair of names, put and get, for
 * both archive classes. The templates below call those names, so the archive argument alone
 * chooses the form. A status of 0 means success, and the first other status is handed back
 * unchanged. No tag or type goes with a value here, so reading must name the values in the order
 * they were written.
 */
#pragma once
// Writing and reading runs of map values in the record and copy forms:
// each call takes its values in order and stops at the first failure.
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

namespace mapvalues {

// The argument's type decides the stored width: an int16_t or bool given to put promotes to int
// and goes out as a long, while get accepts neither. Keep new overloads above the templates, which
// would not find later ones.
inline uint32_t put(CSRecordArchive& archive, uint16_t value) { return archive.writeWord(value); }
inline uint32_t put(CSRecordArchive& archive, int32_t value) { return archive.writeLong(value); }
inline uint32_t put(CSRecordArchive& archive, double value) { return archive.writeDouble(value); }
inline uint32_t put(CSRecordArchive& archive, const CString& value) { return archive.writeString(value.GetString()); }
inline uint32_t get(CSRecordArchive& archive, uint16_t& value) { return archive.readWord(value); }
inline uint32_t get(CSRecordArchive& archive, int32_t& value) { return archive.readLong(value); }
inline uint32_t get(CSRecordArchive& archive, double& value) { return archive.readDouble(value); }
inline uint32_t get(CSRecordArchive& archive, CString& value) { return archive.readString(value); }

inline uint32_t put(CSArchive& archive, uint16_t value) { return archive.writeWordSafe(value); }
inline uint32_t put(CSArchive& archive, int32_t value) { return archive.writeLongSafe(value); }
inline uint32_t put(CSArchive& archive, double value) { return archive.writeDoubleSafe(value); }
inline uint32_t put(CSArchive& archive, const CString& value) { return archive.writeStringSafe(value); }
inline uint32_t get(CSArchive& archive, uint16_t& value) { return archive.readWordSafe(value); }
inline uint32_t get(CSArchive& archive, int32_t& value) { return archive.readLongSafe(value); }
inline uint32_t get(CSArchive& archive, double& value) { return archive.readDoubleSafe(value); }
inline uint32_t get(CSArchive& archive, CString& value) { return archive.readStringSafe(value); }

template <typename Archive, typename... Values>
uint32_t putAll(Archive& archive, const Values&... values)
{
    uint32_t status = 0;
    ((status = status ? status : put(archive, values)), ...);
    return status;
}

// If the second of three reads fails, the first value is already replaced and the third is left
// untouched.
template <typename Archive, typename... Values>
uint32_t getAll(Archive& archive, Values&... values)
{
    uint32_t status = 0;
    ((status = status ? status : get(archive, values)), ...);
    return status;
}

// Writes no element count, so getArray must be given an array that already has the same length.
template <typename Archive, typename Array>
uint32_t putArray(Archive& archive, const Array& values)
{
    for (const auto& value : values)
        if (const uint32_t status = put(archive, value))
            return status;
    return 0;
}

template <typename Archive, typename Array>
uint32_t getArray(Archive& archive, Array& values)
{
    for (auto& value : values)
        if (const uint32_t status = get(archive, value))
            return status;
    return 0;
}

} // namespace mapvalues
