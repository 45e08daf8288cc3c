/*
 * Turns the stored bytes of a parameter value into a typed raw value, chosen by its SQL type code,
 * and maps the same codes to value type numbers. Numeric results are scaled by 100, while dates,
 * times and texts are not. The functions share no state, but the two switches cover the same
 * codes, so a type added to one belongs in the other too.
 */
#include "database/legacy/LegacyParameterValues.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/propsets/PropertyStreamIo.h"
#include "foundation/strings/NumberText.h"

#include <cstring>
#include <string>

namespace {

namespace SqlType {
// These are the ODBC type codes, in which the extended types are negative.
constexpr int16_t Char = 1;
constexpr int16_t Numeric = 2;
constexpr int16_t Decimal = 3;
constexpr int16_t Integer = 4;
constexpr int16_t SmallInt = 5;
constexpr int16_t Float = 6;
constexpr int16_t Real = 7;
constexpr int16_t Double = 8;
constexpr int16_t Date = 9;
constexpr int16_t Time = 10;
constexpr int16_t Timestamp = 11;
constexpr int16_t VarChar = 12;
constexpr int16_t LongVarChar = -1;
constexpr int16_t BigInt = -5;
constexpr int16_t TinyInt = -6;
constexpr int16_t Bit = -7;
} // namespace SqlType

// Puts the low byte first whatever the host's order, and needs no alignment: 0x34 0x12 gives
// 0x1234. The caller must have checked that offset + 1 is inside the value.
uint16_t word(const uint8_t* bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

LegacyRawValue number(double value)
{
    LegacyRawValue raw;
    raw.kind = LegacyRawValue::Kind::Number;
    raw.number = value;
    return raw;
}

} // namespace

// Gives no value for null bytes, an unknown type or fewer bytes than a fixed-size type needs;
// bytes beyond that size are ignored.
std::optional<LegacyRawValue> ConvertOdbcParameterValue(const uint8_t* bytes, size_t length, int16_t sqlType)
{
    if (!bytes)
        return std::nullopt;
    LegacyRawValue raw;
    switch (sqlType) {
    case SqlType::Numeric:
    case SqlType::Decimal: {
        std::u16string text;
        // The number is stored as UTF-16 text that ends at a zero unit or at the end of the bytes;
        // an odd last byte is left out. The text 12.5 gives 1250.
        for (size_t offset = 0; offset + 1 < length; offset += 2) {
            const char16_t unit = word(bytes, offset);
            if (unit == 0)
                break;
            text.push_back(unit);
        }
        return number(StringToDoubleWithDot(text.c_str()) * 100);
    }
    case SqlType::Integer: {
        if (length < 4)
            return std::nullopt;
        // The product wraps: 30000000 times 100 is 3000000000, which comes out as -1294967296.
        const uint32_t value = static_cast<uint32_t>(word(bytes, 0)) | static_cast<uint32_t>(word(bytes, 2)) << 16;
        // Multiplied in 32 bits, as the data engine always did.
        return number(static_cast<int32_t>(value * 100u));
    }
    case SqlType::SmallInt:
        if (length < 2)
            return std::nullopt;
        return number(static_cast<int16_t>(word(bytes, 0)) * 100.0);
    case SqlType::Float:
    case SqlType::Double: {
        if (length < 8)
            return std::nullopt;
        double value = 0;
        // Copied rather than cast, since the bytes may not be aligned for a double. Unlike word(),
        // this takes the host's byte order.
        std::memcpy(&value, bytes, sizeof value);
        return number(value * 100);
    }
    case SqlType::Real: {
        if (length < 4)
            return std::nullopt;
        float value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return number(static_cast<double>(value) * 100);
    }
    case SqlType::Date:
        if (length < 6)
            return std::nullopt;
        raw.kind = LegacyRawValue::Kind::Date;
        // The year is the only signed part, as in ODBC's date structure.
        raw.day = DateToDayNumber(static_cast<int16_t>(word(bytes, 0)), word(bytes, 2), word(bytes, 4));
        return raw;
    case SqlType::Time:
        if (length < 6)
            return std::nullopt;
        raw.kind = LegacyRawValue::Kind::Time;
        raw.seconds = TimeToSeconds(word(bytes, 0), word(bytes, 2), word(bytes, 4));
        return raw;
    case SqlType::Timestamp:
        // Twelve bytes hold the six words from year to second; a fraction stored after them is not
        // read.
        if (length < 12)
            return std::nullopt;
        raw.kind = LegacyRawValue::Kind::DateTime;
        raw.day = DateToDayNumber(static_cast<int16_t>(word(bytes, 0)), word(bytes, 2), word(bytes, 4));
        raw.seconds = TimeToSeconds(word(bytes, 6), word(bytes, 8), word(bytes, 10));
        return raw;
    case SqlType::Bit:
    case SqlType::TinyInt:
        if (length < 1)
            return std::nullopt;
        // The byte is unsigned, so 1 gives 100 and 255 gives 25500.
        return number(bytes[0] * 100.0);
    case SqlType::Char:
    case SqlType::VarChar:
    case SqlType::LongVarChar:
    // A big integer is handled as text, which agrees with the 11 that ValueTypeOfSqlType gives it.
    case SqlType::BigInt:
        raw.kind = LegacyRawValue::Kind::Text;
        raw.text = PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(length));
        return raw;
    default:
        return std::nullopt;
    }
}

// Bit has a type number of its own, although its converted value is a Number like those of the
// types that give 6. An unknown code gives 250 here, where the conversion gives no value.
uint16_t ValueTypeOfSqlType(int16_t sqlType)
{
    switch (sqlType) {
    case SqlType::Bit:
        return 8;
    case SqlType::TinyInt:
    case SqlType::Numeric:
    case SqlType::Decimal:
    case SqlType::Integer:
    case SqlType::SmallInt:
    case SqlType::Float:
    case SqlType::Real:
    case SqlType::Double:
        return 6;
    case SqlType::BigInt:
    case SqlType::LongVarChar:
    case SqlType::Char:
    case SqlType::VarChar:
        return 11;
    case SqlType::Date:
        return 9;
    case SqlType::Time:
        return 10;
    case SqlType::Timestamp:
        return 15;
    default:
        return 250;
    }
}

bool IsNullMarkerValue(const std::vector<uint8_t>& value)
{
    // The length must be exactly eight, one more than the marker's seven letters, so longer text
    // that begins with the marker is not taken for it. Case does not matter in the comparison.
    if (value.size() != 8)
        return false;
    const CString text = PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(value.data()), 8);
    return text.CompareNoCase(u"LMWNull") == 0;
}
