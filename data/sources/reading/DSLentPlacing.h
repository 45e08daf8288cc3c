#pragma once
// Placing a value at its field's place in a record part: the value-present
// bit, the rules for texts that do not fit, and a lent value placed as the
// same value copied would be. Inline where a loop places every value of
// every row.
#include "data/sources/source/DSDataSource.h"
#include "data/sources/source/DSDataSourceReading.h"
#include "data/values/DataValueTypes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Whether a field of `type` keeps its value in the record part: any but a
// memo or a BLOB, which stand beside it.
inline bool HoldsValueInRecord(int32_t type)
{
    return type != DSValueType::TransientMemo && type != DSValueType::PersistentMemo && type != DSValueType::Blob;
}

// Sets or clears field `fieldNumber`'s value-present bit at the start of
// `buffer`; nothing for a bit past its end.
inline void SetValuePresent(std::vector<uint8_t>& buffer, uint16_t fieldNumber, bool present)
{
    const size_t byte = fieldNumber / 8u;
    if (byte >= buffer.size())
        return;
    const auto mask = static_cast<uint8_t>(1u << (fieldNumber % 8u));
    if (present)
        buffer[byte] = static_cast<uint8_t>(buffer[byte] | mask);
    else
        buffer[byte] = static_cast<uint8_t>(buffer[byte] & ~mask);
}

// Clears the value-present bits of `fields` from `first` on: a record whose
// reading stopped there holds no value of them, whatever the buffer held.
inline void ClearValuesPresentFrom(const std::vector<DSReadingField>& fields, size_t first,
    std::vector<uint8_t>& buffer)
{
    for (size_t i = first; i < fields.size(); ++i)
        SetValuePresent(buffer, fields[i].fieldNumber, false);
}

// Whether a text too long for the record may stand beside it: any text but
// that of a string field of no more than 512 bytes, which is cut to its
// place and never spilled. A place is never wider than its field.
inline bool HoldsLongValues(const DSReadingField& field)
{
    return field.valueType != DSValueType::String
        || std::max(field.valueLength, field.width) > DSDataSource::LongestBufferedString;
}

// How many units of `text` a place of `bytes` holds beside the terminator:
// the whole text when it fits, else as many as fit without parting the two
// halves of a surrogate pair.
inline size_t UnitsThatFitPlace(const char16_t* text, size_t count, uint32_t bytes)
{
    const size_t most = bytes >= 2 ? bytes / 2 - 1 : 0;
    if (count <= most)
        return count;
    return most > 0 && IsHighSurrogate(text[most - 1]) ? most - 1 : most;
}

// Whether a text of `count` units stands beside the record rather than in
// `field`'s place.
inline bool IsLongValue(const DSReadingField& field, size_t count)
{
    const uint64_t bytes = (static_cast<uint64_t>(count) + 1) * 2;
    return bytes > DSDataSource::LongestBufferedString && HoldsLongValues(field);
}

// Writes `count` ASCII bytes as their UTF-16 units at `place` (which may lie
// at any alignment), eight bytes a step in two 64-bit stores.
void WidenAsciiInto(uint8_t* place, const uint8_t* ascii, size_t count);

// A text value ends at its first zero unit wherever the engine reads it,
// so a text that holds NUL characters is placed without them: the
// characters after one are kept rather than cut. Whether the lent text
// `value` holds one (a zero byte, or a zero unit, four units a step).
inline bool HoldsZeroUnit(const DSLentValue& value)
{
    if (value.kind == DSLentValue::Kind::Ascii)
        return value.count > 0 && std::memchr(value.ascii, 0, value.count) != nullptr;
    constexpr uint64_t ones = 0x0001000100010001u;
    constexpr uint64_t highs = 0x8000800080008000u;
    size_t i = 0;
    for (; i + 4 <= value.count; i += 4) {
        uint64_t four = 0;
        std::memcpy(&four, value.units + i, sizeof four);
        if ((four - ones) & ~four & highs)
            return true;
    }
    for (; i < value.count; ++i) {
        if (value.units[i] == 0)
            return true;
    }
    return false;
}

// The lent text `value`, too long for its place or holding a NUL, copied
// into `spare` and placed by DSDataSource::placeValue. Kept out of
// PlaceLentValue, so that placing the usual short value saves and restores
// only what its own few steps use.
[[nodiscard]] uint32_t PlaceLongLentText(const DSReadingField& field, const DSLentValue& value,
    std::vector<uint8_t>& buffer, DSMemoValCollection& memos, DSRowValue& spare);

// DSDataSource::placeLentValue: the lent `value` placed as placeValue places
// the same value copied; 14596 for a value that is not lent.
[[gnu::always_inline]] [[nodiscard]] inline uint32_t PlaceLentValue(const DSReadingField& field,
    const DSLentValue& value, std::vector<uint8_t>& buffer, DSMemoValCollection& memos, DSRowValue& spare)
{
    if (value.kind == DSLentValue::Kind::Unlent)
        return ReportError(Status::NotSupported);
    const bool text = value.kind == DSLentValue::Kind::Units || value.kind == DSLentValue::Kind::Ascii;
    if (text && (IsLongValue(field, value.count) || HoldsZeroUnit(value))) [[unlikely]]
        return PlaceLongLentText(field, value, buffer, memos, spare);
    if (field.offset > buffer.size() || field.width > buffer.size() - field.offset)
        return ReportError(Status::NotSupported);
    uint8_t* place = buffer.data() + field.offset;
    // The bytes written from the place's start; the rest is zeroed.
    size_t filled = 0;
    switch (value.kind) {
    case DSLentValue::Kind::Unlent:
    case DSLentValue::Kind::Null:
        break;
    case DSLentValue::Kind::Units:
        filled = UnitsThatFitPlace(value.units, value.count, field.width) * 2;
        std::memcpy(place, value.units, filled);
        break;
    case DSLentValue::Kind::Ascii: {
        // No surrogates: as many units as the place holds beside the
        // terminator, each widened where it lies.
        const size_t most = field.width >= 2 ? field.width / 2 - 1 : 0;
        const size_t count = std::min(value.count, most);
        WidenAsciiInto(place, value.ascii, count);
        filled = count * 2;
        break;
    }
    case DSLentValue::Kind::Raw:
        filled = std::min<size_t>(value.count, field.width);
        // The usual widths are copied as one store.
        if (filled == 8)
            std::memcpy(place, value.raw, 8);
        else if (filled == 4)
            std::memcpy(place, value.raw, 4);
        else
            std::memcpy(place, value.raw, filled);
        break;
    }
    if (filled < field.width)
        std::memset(place + filled, 0, field.width - filled);
    SetValuePresent(buffer, field.fieldNumber, value.kind != DSLentValue::Kind::Null);
    return Status::Ok;
}
