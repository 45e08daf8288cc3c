#pragma once
// Values between the data engine's raw forms and the VARIANTs of the query
// engine and the other components.
//
// The raw form of a value of each field value type:
//   0 to 5   the integer of that width and signedness (8-bit signed ...
//            32-bit unsigned);
//   6, 7     number, currency: an 8-byte double holding 100 times the value;
//   8        boolean: 16 bits, not 0 is true;
//   9        date: the 32-bit day number (VariantDates.h), -1 for none;
//   10       time: 32-bit seconds since midnight, -1 for none;
//   11       string: zero-terminated UTF-16;
//   12 to 14 memos and blobs, which have no VARIANT form here;
//   15       date-time: the day number, then the seconds.
// Raw values need not be aligned.
#include "database/engine/VariantDates.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "platform/com/OleDates.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

// `value` of `valueType` in its VARIANT form in `out`, which is cleared
// first: the integers as VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4; a
// number as VT_R8 and a currency amount as VT_CY of the value (not its
// hundredths); a boolean as VT_BOOL; dates, times and date-times as VT_DATE
// (year shift applied); a string as VT_BSTR. A null value, a memo, a blob
// or another type leaves `out` empty and gives 0. A currency amount beyond
// VT_CY's range fails with the engine's status of the overflow, 14594 when
// a text cannot be copied.
[[nodiscard]] uint32_t ValueToVariant(const void* value, int32_t valueType, VARIANT& out);

// `value` converted in place to what `valueType` needs, then copied into
// `buffer` of `bufferSize` bytes in the raw form (at most the type's size):
// - VT_EMPTY and VT_NULL set `isNull` and copy nothing; any other value
//   clears it;
// - numbers and currency arrive as 100 times their value, a decimal or a
//   currency amount without rounding through a double where its scale
//   allows;
// - dates and times come back through VariantDateToDayTime; a VT_DECIMAL
//   holds the engine's own day number (bytes 4 to 7) and seconds (bytes 12
//   to 15);
// - a string is cut to the buffer (bufferSize / 2 units with the
//   terminator, the buffer's last unit always 0) and its trailing blanks
//   cut off; a date is written as FormatVariantDate writes it; a null BSTR
//   sets `isNull`;
// - memos and blobs copy nothing.
// A value that does not convert (an integer or currency out of range, an
// invalid decimal, a text that is no number) sets `isNull` and gives the
// engine's status of the failure.
[[nodiscard]] uint32_t VariantToValue(VARIANT& value, void* buffer, int32_t valueType, uint32_t bufferSize,
    bool& isNull);

// What VariantToValue writes for `value` of `valueType` when it takes the
// form as it is, without a conversion and without changing `value`: the
// raw form's `size` bytes in `raw`. The forms engines lend are these: the
// type's own integer VARIANT type for types 0 to 5; VT_R8, VT_I4, or VT_CY
// whose ten-thousandths times 100 fit in 64 bits, for numbers and currency;
// VT_BOOL; VT_DATE strictly within the representable dates for dates,
// times and date-times. False, with nothing written, for any other form,
// type or null: VariantToValue converts it. Inline, for a reader that
// converts every value of every record.
[[gnu::always_inline]] inline bool ExactVariantToValue(const VARIANT& value, int32_t valueType, uint8_t (&raw)[8], uint32_t& size)
{
    switch (valueType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        static constexpr VARTYPE types[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4};
        static constexpr uint32_t sizes[] = {1, 1, 2, 2, 4, 4};
        if (value.vt != types[valueType])
            return false;
        size = sizes[valueType];
        // The integers lie at the start of the union, little-endian; each
        // width is one store.
        if (size == 4)
            std::memcpy(raw, &value.llVal, 4);
        else if (size == 2)
            std::memcpy(raw, &value.llVal, 2);
        else
            std::memcpy(raw, &value.llVal, 1);
        return true;
    }
    case 6:
    case 7: {
        double hundredths = 0;
        constexpr int64_t fitting = std::numeric_limits<int64_t>::max() / 100;
        if (value.vt == VT_R8)
            hundredths = value.dblVal * 100.0;
        else if (value.vt == VT_I4)
            hundredths = static_cast<double>(value.lVal) * 100.0;
        else if (value.vt == VT_CY && value.cyVal.int64 >= -fitting && value.cyVal.int64 <= fitting)
            hundredths = static_cast<double>(value.cyVal.int64 * 100) / 10000.0;
        else
            return false;
        size = sizeof hundredths;
        std::memcpy(raw, &hundredths, sizeof hundredths);
        return true;
    }
    case 8: {
        if (value.vt != VT_BOOL)
            return false;
        const int16_t flag = value.boolVal ? 1 : 0;
        size = sizeof flag;
        std::memcpy(raw, &flag, sizeof flag);
        return true;
    }
    case 9:
    case 10:
    case 15: {
        if (value.vt != VT_DATE || !(value.date > OleDateLowerLimit && value.date < OleDateUpperLimit))
            return false;
        DateTimePair dayTime;
        VariantDateToDaySeconds(value.date, dayTime);
        const int32_t parts[2] = {valueType == 10 ? dayTime.time : dayTime.date, dayTime.time};
        size = valueType == 15 ? sizeof parts : sizeof parts[0];
        if (valueType == 15)
            std::memcpy(raw, parts, sizeof parts);
        else
            std::memcpy(raw, parts, sizeof parts[0]);
        return true;
    }
    default:
        return false;
    }
}

// VariantToValue of a copy of `value`, which stays as it is.
[[nodiscard]] uint32_t VariantCopyToValue(const VARIANT& value, void* buffer, int32_t valueType, uint32_t bufferSize,
    bool& isNull);

// The kinds VariantToNumberOrDate reads a value as.
namespace NumberOrDateKind {
constexpr int32_t Number = 6;
constexpr int32_t Date = 9;
constexpr int32_t Time = 10;
constexpr int32_t DateTime = 15;
constexpr int32_t None = 255;
} // namespace NumberOrDateKind

// Reads `value` (which it clears) for a field of `valueType` as a number
// (types 0 to 8 and 11 to 13, 100 times the value in `number`), a date
// (`day`), a time (`seconds`) or a date-time (`dayTime`), `kind` telling
// which; kind None for another type, which converts nothing. A null value,
// or one that does not convert, fills no output; the latter gives its
// status.
[[nodiscard]] uint32_t VariantToNumberOrDate(VARIANT value, int32_t valueType, int32_t& kind, double& number,
    int32_t& day, int32_t& seconds, DateTimePair& dayTime);

// A new copy of a raw value: the text with its terminator for strings and
// persistent memos (11, 13), ValueTypeByteSize bytes for the types 0 to 10
// and 15; null for a null value, any other type, or when memory runs out.
std::unique_ptr<uint8_t[]> CopyTypedValue(const void* value, int32_t valueType);
