#include "engines/queryengine/sqlite/SqliteValues.h"

#include "platform/com/SafeArray.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace sqlitequeryengine {

namespace {

// Day number of 30 December 1899, day 0 of automation dates.
constexpr int32_t AutomationDateOrigin = 2415018;
constexpr double SecondsPerDay = 86400.0;

std::u16string upper(const std::u16string& text)
{
    std::u16string result = text;
    for (char16_t& c : result)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return result;
}

bool holds(const std::u16string& text, const char16_t* word)
{
    return text.find(word) != std::u16string::npos;
}

// The n of "NAME(n)" or "NAME(n, m)"; `fallback` without one.
LONG declaredSize(const std::u16string& declared, LONG fallback)
{
    const size_t open = declared.find(u'(');
    if (open == std::u16string::npos)
        return fallback;
    LONG size = 0;
    size_t at = open + 1;
    while (at < declared.size() && declared[at] == u' ')
        ++at;
    const size_t first = at;
    for (; at < declared.size() && declared[at] >= u'0' && declared[at] <= u'9'; ++at) {
        size = size * 10 + (declared[at] - u'0');
        if (size > MaxTextLength)
            return MaxTextLength;
    }
    return at > first && size > 0 ? size : fallback;
}

// Days from 1 January 1970 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

// Days from 1970-01-01 to 1899-12-30.
constexpr int64_t AutomationEpochFromUnix = -25569;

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
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    seconds = hour * 3600.0 + minute * 60.0 + second;
    return true;
}

template <typename Integer> int64_t readInteger(const void* buffer)
{
    Integer value;
    std::memcpy(&value, buffer, sizeof value);
    return static_cast<int64_t>(value);
}

} // namespace

ColumnType ColumnTypeOf(const std::u16string& declared)
{
    const std::u16string type = upper(declared);
    if (holds(type, u"BOOL"))
        return {ValueType::Boolean, 1};
    if (holds(type, u"DATETIME") || holds(type, u"TIMESTAMP"))
        return {ValueType::DateTime, 8};
    if (holds(type, u"DATE"))
        return {ValueType::Date, 4};
    if (holds(type, u"TIME"))
        return {ValueType::Time, 4};
    if (holds(type, u"CURRENCY") || holds(type, u"MONEY"))
        return {ValueType::Currency, 8};
    // SQLite's affinity rules, in its order.
    if (holds(type, u"INT"))
        return holds(type, u"BIGINT") || holds(type, u"INT8") ? ColumnType{ValueType::Number, 8}
                                                                : ColumnType{ValueType::Int32s, 4};
    if (holds(type, u"CHAR") || holds(type, u"CLOB") || holds(type, u"TEXT"))
        return {ValueType::String, declaredSize(type, MaxTextLength)};
    if (holds(type, u"BLOB") || type.empty())
        return {ValueType::Blob, 0};
    return {ValueType::Number, 8};
}

bool ParseIsoDateTime(std::u16string_view text, double& date)
{
    size_t at = 0;
    double days = 0;
    double seconds = 0;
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
        days = static_cast<double>(daysFromCivil(year, month, day) - AutomationEpochFromUnix);
        if (at < text.size() && (text[at] == u' ' || text[at] == u'T')) {
            ++at;
            if (!parseTime(text, at, seconds))
                return false;
        }
    }
    if (at != text.size())
        return false;
    date = days + seconds / SecondsPerDay;
    return true;
}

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
        seconds %= 86400;
        std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%s%02d:%02d:%02d", used ? " " : "",
            seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return text;
}

HRESULT ReadColumn(sqlite3_stmt* statement, int column, LONG valueType, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const int stored = sqlite3_column_type(statement, column);
    if (stored == SQLITE_NULL) {
        value->vt = VT_NULL;
        return S_OK;
    }
    switch (valueType) {
    case ValueType::Int8s:
    case ValueType::Int8u:
    case ValueType::Int16s:
    case ValueType::Int16u:
    case ValueType::Int32s:
    case ValueType::Int32u:
        if (stored == SQLITE_INTEGER) {
            const sqlite3_int64 whole = sqlite3_column_int64(statement, column);
            if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()) {
                value->vt = VT_I4;
                value->lVal = static_cast<int32_t>(whole);
            } else {
                value->vt = VT_R8;
                value->dblVal = static_cast<double>(whole);
            }
            return S_OK;
        }
        break;
    case ValueType::Number:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT) {
            value->vt = VT_R8;
            value->dblVal = sqlite3_column_double(statement, column);
            return S_OK;
        }
        break;
    case ValueType::Currency:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT) {
            const double amount = sqlite3_column_double(statement, column) * 10000.0;
            if (!std::isfinite(amount) || std::fabs(amount) >= 9.2e18)
                return DISP_E_OVERFLOW;
            value->vt = VT_CY;
            value->cyVal.int64 = std::llround(amount);
            return S_OK;
        }
        break;
    case ValueType::Boolean:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT) {
            value->vt = VT_BOOL;
            value->boolVal = sqlite3_column_double(statement, column) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        break;
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime:
        if (stored == SQLITE_TEXT) {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
            const auto units = static_cast<size_t>(sqlite3_column_bytes16(statement, column)) / sizeof(char16_t);
            double date = 0;
            if (text && ParseIsoDateTime(std::u16string_view(text, units), date)) {
                value->vt = VT_DATE;
                value->date = date;
                return S_OK;
            }
        }
        break;
    case ValueType::Blob:
        if (stored == SQLITE_BLOB) {
            const auto bytes = static_cast<ULONG>(sqlite3_column_bytes(statement, column));
            SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, bytes);
            if (!array)
                return E_OUTOFMEMORY;
            void* data = nullptr;
            if (bytes && SUCCEEDED(SafeArrayAccessData(array, &data))) {
                std::memcpy(data, sqlite3_column_blob(statement, column), bytes);
                SafeArrayUnaccessData(array);
            }
            value->vt = VT_ARRAY | VT_UI1;
            value->parray = array;
            return S_OK;
        }
        break;
    default:
        break;
    }
    // Text, and any value whose storage does not match its column's type,
    // is handed on as the text SQLite makes of it.
    const auto* text = static_cast<const OLECHAR*>(sqlite3_column_text16(statement, column));
    const auto units = static_cast<UINT>(sqlite3_column_bytes16(statement, column) / sizeof(char16_t));
    value->bstrVal = SysAllocStringLen(text ? text : u"", text ? units : 0);
    if (!value->bstrVal)
        return E_OUTOFMEMORY;
    value->vt = VT_BSTR;
    return S_OK;
}

HRESULT BindBuffer(sqlite3_stmt* statement, int index, LONG valueType, const void* buffer, LONG length)
{
    if (!buffer || length < 0)
        return E_INVALIDARG;
    const auto size = static_cast<size_t>(length);
    int result = SQLITE_OK;
    const auto needs = [&](size_t bytes) { return size >= bytes; };
    switch (valueType) {
    case ValueType::Int8s:
        if (!needs(1))
            return E_INVALIDARG;
        result = sqlite3_bind_int64(statement, index, readInteger<int8_t>(buffer));
        break;
    case ValueType::Int8u:
        if (!needs(1))
            return E_INVALIDARG;
        result = sqlite3_bind_int64(statement, index, readInteger<uint8_t>(buffer));
        break;
    case ValueType::Int16s:
        if (!needs(2))
            return E_INVALIDARG;
        result = sqlite3_bind_int64(statement, index, readInteger<int16_t>(buffer));
        break;
    case ValueType::Int16u:
        if (!needs(2))
            return E_INVALIDARG;
        result = sqlite3_bind_int64(statement, index, readInteger<uint16_t>(buffer));
        break;
    case ValueType::Int32s:
        if (!needs(4))
            return E_INVALIDARG;
        result = sqlite3_bind_int64(statement, index, readInteger<int32_t>(buffer));
        break;
    case ValueType::Int32u:
        if (!needs(4))
            return E_INVALIDARG;
        result = sqlite3_bind_int64(statement, index, readInteger<uint32_t>(buffer));
        break;
    case ValueType::Number:
    case ValueType::Currency: {
        if (!needs(sizeof(double)))
            return E_INVALIDARG;
        double hundredths = 0;
        std::memcpy(&hundredths, buffer, sizeof hundredths);
        result = sqlite3_bind_double(statement, index, hundredths / 100.0);
        break;
    }
    case ValueType::Boolean:
        if (!needs(1))
            return E_INVALIDARG;
        result = sqlite3_bind_int(statement, index, *static_cast<const uint8_t*>(buffer) ? 1 : 0);
        break;
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime: {
        int32_t parts[2] = {-1, -1};
        const size_t wanted = valueType == ValueType::DateTime ? 2 * sizeof(int32_t) : sizeof(int32_t);
        if (!needs(wanted))
            return E_INVALIDARG;
        std::memcpy(valueType == ValueType::Time ? &parts[1] : &parts[0], buffer, wanted);
        if ((valueType != ValueType::Time && parts[0] < 0) || (valueType != ValueType::Date && parts[1] < 0))
            return E_INVALIDARG;
        const std::string text = IsoDateTimeText(parts[0], parts[1]);
        result = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case ValueType::String:
    case ValueType::TransientMemo:
    case ValueType::PersistentMemo: {
        // The slot need not be aligned for 16-bit units: read them bytewise.
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        std::u16string text;
        for (size_t at = 0; at + 1 < size; at += sizeof(char16_t)) {
            char16_t unit = 0;
            std::memcpy(&unit, bytes + at, sizeof unit);
            if (unit == 0)
                break;
            text.push_back(unit);
        }
        result = sqlite3_bind_text16(statement, index, text.data(), static_cast<int>(text.size() * sizeof(char16_t)),
            SQLITE_TRANSIENT);
        break;
    }
    case ValueType::Blob:
        result = sqlite3_bind_blob(statement, index, buffer, length, SQLITE_TRANSIENT);
        break;
    default:
        return E_INVALIDARG;
    }
    if (result == SQLITE_NOMEM)
        return E_OUTOFMEMORY;
    return result == SQLITE_OK ? S_OK : E_FAIL;
}

} // namespace sqlitequeryengine
