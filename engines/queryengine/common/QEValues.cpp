/*
 * Converts dates, times and bound values between the report's representation and the forms drivers
 * take. Parsing turns ISO text into a double whose whole part counts days from 30 December 1899
 * and whose fraction is the time of day. Decoding goes the other way for a raw buffer: it checks
 * the size for the value type, copies the bytes out and fills one BoundData, passing dates and
 * times through IsoDateTimeText. Both directions share the civil calendar helpers, which count
 * days from 1 January 1970, so a fixed offset joins the two day counts. The functions keep no
 * state between calls.
 */
#include "engines/queryengine/common/QEValues.h"

#include <cstdio>
#include <cstring>

namespace qevalues {

namespace {

// Day number of 30 December 1899, day 0 of automation dates.
constexpr int32_t AutomationDateOrigin = 2415018;
constexpr double SecondsPerDay = 86400.0;

// Days from 1 January 1970 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day)
{
    // Counting years from March puts the leap day last, so January and February belong to the year
    // before. For 1970-01-01 the year becomes 1969, era 4, year 369 of the era and day 306 of that
    // year; the sum is 719468, which the final subtraction brings to 0.
    year -= month <= 2;
    // Integer division rounds toward zero, so negative years are shifted by 399 first to round
    // down: year -1 falls in era -1, not 0, and yearOfEra stays within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

// The inverse of daysFromCivil. Day 0 becomes 719468, which is era 4 and day 135080 of it, then
// year 369, day 306 and month index 10: January 1, with the year raised from 1969 to 1970 because
// January closes a March-based year.
void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The corrections take out the leap days already passed (one per 1460 days, except at most
    // century ends), so that dividing by 365 gives the right year even on the last day of a leap
    // year.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

// Days from 1970-01-01 to 1899-12-30.
constexpr int64_t AutomationEpochFromUnix = -25569;

// Takes exactly `count` digits and moves `at` past them. A sign, a blank or a short field fails,
// leaving `at` on the offending position, so callers give up at once instead of trying another
// reading.
bool readDigits(std::u16string_view text, size_t& at, size_t count, unsigned& value)
{
    value = 0;
    for (size_t i = 0; i < count; ++i, ++at) {
        if (at >= text.size() || text[at] < u'0' || text[at] > u'9')
            return false;
        value = value * 10 + static_cast<unsigned>(text[at] - u'0');
    }
    return true;
}

bool parseTime(std::u16string_view text, size_t& at, double& seconds)
{
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    // The short-circuit order matters: the bounds test comes before text[at++], so a text that
    // ends after the hour is refused without being read past its end.
    if (!readDigits(text, at, 2, hour) || at >= text.size() || text[at++] != u':' || !readDigits(text, at, 2, minute))
        return false;
    if (at < text.size() && text[at] == u':') {
        ++at;
        if (!readDigits(text, at, 2, second))
            return false;
        // Fractions of a second are dropped, as the report keeps whole ones.
        if (at < text.size() && text[at] == u'.')
            for (++at; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
            }
    }
    // Two digits can hold up to 99, so the ranges are checked here; "24:00" and a 60th second are
    // refused.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    seconds = hour * 3600.0 + minute * 60.0 + second;
    return true;
}

template <typename Integer> int64_t readInteger(const void* buffer)
{
    // Copying the bytes avoids any alignment demand on the buffer, and the type chosen decides the
    // sign: a byte 0xFF gives -1 as int8_t and 255 as uint8_t.
    Integer value;
    std::memcpy(&value, buffer, sizeof value);
    return static_cast<int64_t>(value);
}

} // namespace

// Leaves `date` untouched on failure. "1970-01-01 06:00" gives 25569 days plus 21600 / 86400, that
// is 25569.25; "06:00" alone gives 0.25.
bool ParseIsoDateTime(std::u16string_view text, double& date)
{
    size_t at = 0;
    double days = 0;
    double seconds = 0;
    // A colon in third place can only be a time, since a date has a digit there. A single-digit
    // hour such as "9:30" therefore goes to the date branch and fails.
    if (text.size() >= 5 && text[2] == u':') {
        if (!parseTime(text, at, seconds))
            return false;
    } else {
        unsigned year = 0;
        unsigned month = 0;
        unsigned day = 0;
        if (!readDigits(text, at, 4, year) || at >= text.size() || text[at++] != u'-' || !readDigits(text, at, 2, month)
            || at >= text.size() || text[at++] != u'-' || !readDigits(text, at, 2, day))
            return false;
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return false;
        // Subtracting the negative offset adds 25569, so 1970-01-01 becomes 25569 and 1899-12-30
        // becomes 0.
        days = static_cast<double>(daysFromCivil(year, month, day) - AutomationEpochFromUnix);
        if (at < text.size() && (text[at] == u' ' || text[at] == u'T')) {
            ++at;
            if (!parseTime(text, at, seconds))
                return false;
        }
    }
    // Anything left over, such as a zone suffix, refuses the whole text.
    if (at != text.size())
        return false;
    date = days + seconds / SecondsPerDay;
    return true;
}

// Day 2415018 with 3661 seconds gives "1899-12-30 01:01:01". With both parts negative the text is
// empty.
std::string IsoDateTimeText(int32_t dayNumber, int32_t seconds)
{
    char text[40] = {};
    int used = 0;
    if (dayNumber >= 0) {
        int64_t year = 0;
        unsigned month = 0;
        unsigned day = 0;
        civilFromDays(static_cast<int64_t>(dayNumber) - AutomationDateOrigin + AutomationEpochFromUnix, year, month, day);
        used = std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(year), month, day);
    }
    if (seconds >= 0) {
        // Whole days in the seconds are dropped without moving the date: 86400 prints as 00:00:00
        // of the same day.
        seconds %= 86400;
        // Writes on from where the date ended; `used` is 0 without a date, which also leaves out
        // the separating blank.
        std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%s%02d:%02d:%02d", used ? " " : "",
            seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return text;
}

// The result is reset first and filled only once the checks of its type have passed, so a refused
// buffer leaves a default BoundData. A buffer longer than a fixed-size type needs is accepted and
// the excess ignored.
HRESULT DecodeBoundBuffer(LONG valueType, const void* buffer, LONG length, BoundData& data)
{
    data = BoundData();
    if (!buffer || length < 0)
        return E_INVALIDARG;
    const auto size = static_cast<size_t>(length);
    const auto needs = [&](size_t bytes) { return size >= bytes; };
    const auto whole = [&](int64_t value) {
        data.kind = BoundData::Kind::Integer;
        data.integer = value;
        return S_OK;
    };
    switch (valueType) {
    case ValueType::Int8s:
        return needs(1) ? whole(readInteger<int8_t>(buffer)) : E_INVALIDARG;
    case ValueType::Int8u:
        return needs(1) ? whole(readInteger<uint8_t>(buffer)) : E_INVALIDARG;
    case ValueType::Int16s:
        return needs(2) ? whole(readInteger<int16_t>(buffer)) : E_INVALIDARG;
    case ValueType::Int16u:
        return needs(2) ? whole(readInteger<uint16_t>(buffer)) : E_INVALIDARG;
    case ValueType::Int32s:
        return needs(4) ? whole(readInteger<int32_t>(buffer)) : E_INVALIDARG;
    case ValueType::Int32u:
        return needs(4) ? whole(readInteger<uint32_t>(buffer)) : E_INVALIDARG;
    case ValueType::Boolean:
        return needs(1) ? whole(*static_cast<const uint8_t*>(buffer) ? 1 : 0) : E_INVALIDARG;
    case ValueType::Number:
    case ValueType::Currency: {
        if (!needs(sizeof(double)))
            return E_INVALIDARG;
        // The amount is a double counting hundredths, so a stored 12345 becomes 123.45.
        double hundredths = 0;
        std::memcpy(&hundredths, buffer, sizeof hundredths);
        data.kind = BoundData::Kind::Real;
        data.real = hundredths / 100.0;
        return S_OK;
    }
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime: {
        // A part that stays -1 is left out by IsoDateTimeText, which is how a Date gets no time
        // and a Time no date. A DateTime takes 8 bytes: the day number, then the seconds.
        int32_t parts[2] = {-1, -1};
        const size_t wanted = valueType == ValueType::DateTime ? 2 * sizeof(int32_t) : sizeof(int32_t);
        if (!needs(wanted))
            return E_INVALIDARG;
        std::memcpy(valueType == ValueType::Time ? &parts[1] : &parts[0], buffer, wanted);
        // A negative part that the type requires is refused; otherwise IsoDateTimeText would
        // silently leave it out and the driver would get an incomplete text.
        if ((valueType != ValueType::Time && parts[0] < 0) || (valueType != ValueType::Date && parts[1] < 0))
            return E_INVALIDARG;
        data.kind = valueType == ValueType::Date ? BoundData::Kind::Date
            : valueType == ValueType::Time       ? BoundData::Kind::Time
                                                 : BoundData::Kind::DateTime;
        for (char c : IsoDateTimeText(parts[0], parts[1]))
            data.text.push_back(static_cast<char16_t>(c));
        return S_OK;
    }
    case ValueType::String:
    case ValueType::TransientMemo:
    case ValueType::PersistentMemo: {
        // The slot need not be aligned for 16-bit units: read them bytewise.
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        data.kind = BoundData::Kind::Text;
        // Stops when fewer than two bytes remain, so an odd last byte is ignored: 5 bytes yield at
        // most 2 units.
        for (size_t at = 0; at + 1 < size; at += sizeof(char16_t)) {
            char16_t unit = 0;
            std::memcpy(&unit, bytes + at, sizeof unit);
            if (unit == 0)
                break;
            data.text.push_back(unit);
        }
        return S_OK;
    }
    case ValueType::Blob: {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        data.kind = BoundData::Kind::Blob;
        data.bytes.assign(bytes, bytes + size);
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

} // namespace qevalues
