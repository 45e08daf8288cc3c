#pragma once
// Values between the engine and its drivers: the engine's value-type
// codes, the ISO text of dates and times, and a caller's buffer (in the
// report's value representation) decoded into the value a driver binds.
#include "platform/com/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qevalues {

// The engine's value-type codes: the report's internal field value types.
namespace ValueType {
constexpr LONG Int8s = 0;
constexpr LONG Int8u = 1;
constexpr LONG Int16s = 2;
constexpr LONG Int16u = 3;
constexpr LONG Int32s = 4;
constexpr LONG Int32u = 5;
constexpr LONG Number = 6;
constexpr LONG Currency = 7;
constexpr LONG Boolean = 8;
constexpr LONG Date = 9;
constexpr LONG Time = 10;
constexpr LONG String = 11;
constexpr LONG TransientMemo = 12;
constexpr LONG PersistentMemo = 13;
constexpr LONG Blob = 14;
constexpr LONG DateTime = 15;
constexpr LONG Other = 255;
} // namespace ValueType

struct ColumnType {
    LONG valueType;
    // Bytes of the value as the report holds it: of the number, date or
    // time; of a text's UTF-16 units and terminator (TextByteLength of the
    // declared size, or of MaxTextLength without one); 0 for blobs.
    LONG length;
};
// The most characters a text holds.
constexpr LONG MaxTextLength = 65534;

// The bytes a text of `characters` UTF-16 units takes with its terminator:
// the length the engine gives a text column or field.
constexpr LONG TextByteLength(LONG characters)
{
    return (characters + 1) * 2;
}

// The automation date of an ISO date, time or date-time text
// ("YYYY-MM-DD", "HH:MM[:SS]", "YYYY-MM-DD HH:MM[:SS]", "T" allowed).
bool ParseIsoDateTime(std::u16string_view text, double& date);
// The ISO text of a report day number and seconds after midnight; a
// negative part is left out.
std::string IsoDateTimeText(int32_t dayNumber, int32_t seconds);

// A bound value as a driver takes it.
struct BoundData {
    enum class Kind { Integer, Real, Text, Blob, Date, Time, DateTime };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double real = 0;
    // The text of a text value; the ISO text of a date, time or date-time.
    std::u16string text;
    std::vector<uint8_t> bytes;
};

// Decodes the value in `buffer` (the report's representation of
// `valueType`, at most `length` bytes): whole numbers and Booleans as
// integers, numbers and currency (held in hundredths) as reals, dates and
// times as ISO text, text up to its terminator or the end of the buffer
// (however long), blobs whole. E_INVALIDARG when the buffer is too short for
// the type or the type has no representation.
HRESULT DecodeBoundBuffer(LONG valueType, const void* buffer, LONG length, BoundData& data);

} // namespace qevalues
