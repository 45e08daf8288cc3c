#include "database/engine/QEValueTypes.h"

#include "foundation/calendar/DateTimeArithmetic.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Day number of 30 December 1899, day 0 of automation dates.
constexpr int32_t AutomationDateOrigin = 2415018;

template <typename Integer> bool writeInteger(const VARIANT& value, void* buffer, uint32_t length)
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &value, 0, VT_I8)))
        return false;
    const int64_t whole = number.llVal;
    if (whole < static_cast<int64_t>(std::numeric_limits<Integer>::min())
        || whole > static_cast<int64_t>(std::numeric_limits<Integer>::max()) || length < sizeof(Integer))
        return false;
    const auto narrowed = static_cast<Integer>(whole);
    std::memcpy(buffer, &narrowed, sizeof narrowed);
    return true;
}

bool writeNumber(const VARIANT& value, void* buffer, uint32_t length)
{
    VARIANT number;
    VariantInit(&number);
    if (length < sizeof(double) || FAILED(VariantChangeType(&number, &value, 0, VT_R8)))
        return false;
    const double hundredths = number.dblVal * 100.0;
    std::memcpy(buffer, &hundredths, sizeof hundredths);
    return true;
}

bool writeDateTime(const VARIANT& value, void* buffer, uint32_t length, int32_t fieldType)
{
    VARIANT date;
    VariantInit(&date);
    if (FAILED(VariantChangeType(&date, &value, 0, VT_DATE)) || !std::isfinite(date.date))
        return false;
    int32_t days = 0;
    int32_t seconds = 0;
    DaysToDateTime(date.date, days, seconds);
    DateTimePair pair{days + AutomationDateOrigin, seconds};
    NormalizeDateTime(pair);
    const int32_t parts[2] = {fieldType == 10 ? pair.time : pair.date, pair.time};
    const uint32_t size = fieldType == 15 ? 2 * sizeof(int32_t) : sizeof(int32_t);
    if (length < size)
        return false;
    std::memcpy(buffer, parts, size);
    return true;
}

bool writeText(const VARIANT& value, void* buffer, uint32_t length)
{
    VARIANT text;
    VariantInit(&text);
    if (length < sizeof(char16_t) || FAILED(VariantChangeType(&text, &value, 0, VT_BSTR)))
        return false;
    const size_t room = length / sizeof(char16_t) - 1;
    const size_t units = std::min<size_t>(SysStringLen(text.bstrVal), room);
    auto* out = static_cast<char16_t*>(buffer);
    if (units)
        std::memcpy(out, text.bstrVal, units * sizeof(char16_t));
    out[units] = 0;
    VariantClear(&text);
    return true;
}

bool writeBytes(const VARIANT& value, void* buffer, uint32_t length)
{
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray || SafeArrayGetDim(value.parray) != 1)
        return false;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(value.parray, &data)))
        return false;
    const size_t count = std::min<size_t>(static_cast<size_t>(upper - lower + 1), length);
    if (count)
        std::memcpy(buffer, data, count);
    SafeArrayUnaccessData(value.parray);
    return true;
}

} // namespace

int32_t VarTypeToQEType(VARTYPE type)
{
    if (type & VT_ARRAY)
        return (type & VT_TYPEMASK) == VT_UI1 ? 14 : QEOtherValueType;
    switch (type & VT_TYPEMASK) {
    case VT_I1:
        return 0;
    case VT_UI1:
        return 1;
    case VT_I2:
        return 2;
    case VT_UI2:
        return 3;
    case VT_I4:
    case VT_INT:
        return 4;
    case VT_UI4:
    case VT_UINT:
        return 5;
    case VT_R4:
    case VT_R8:
    case VT_I8:
    case VT_UI8:
        return 6;
    case VT_CY:
        return 7;
    case VT_BOOL:
        return 8;
    case VT_BSTR:
        return 11;
    case VT_DATE:
        return 15;
    default:
        return QEOtherValueType;
    }
}

int32_t FieldTypeToQEType(int32_t fieldType)
{
    if (fieldType < 0 || fieldType > 15 || fieldType == 12)
        return QEOtherValueType;
    return fieldType;
}

uint32_t FieldValueSize(int32_t fieldType)
{
    switch (fieldType) {
    case 0:
    case 1:
    case 8:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
    case 5:
    case 9:
    case 10:
        return 4;
    case 6:
    case 7:
    case 15:
        return 8;
    default:
        return 0;
    }
}

bool VariantToFieldValue(const VARIANT& value, void* buffer, int32_t fieldType, uint32_t length, bool& noValue)
{
    noValue = value.vt == VT_EMPTY || value.vt == VT_NULL;
    if (noValue || !buffer)
        return noValue;
    switch (fieldType) {
    case 0:
        return writeInteger<int8_t>(value, buffer, length);
    case 1:
        return writeInteger<uint8_t>(value, buffer, length);
    case 2:
        return writeInteger<int16_t>(value, buffer, length);
    case 3:
        return writeInteger<uint16_t>(value, buffer, length);
    case 4:
        return writeInteger<int32_t>(value, buffer, length);
    case 5:
        return writeInteger<uint32_t>(value, buffer, length);
    case 6:
    case 7:
        return writeNumber(value, buffer, length);
    case 8: {
        VARIANT flag;
        VariantInit(&flag);
        if (length < 1 || FAILED(VariantChangeType(&flag, &value, 0, VT_BOOL)))
            return false;
        *static_cast<uint8_t*>(buffer) = flag.boolVal ? 1 : 0;
        return true;
    }
    case 9:
    case 10:
    case 15:
        return writeDateTime(value, buffer, length, fieldType);
    case 11:
    case 12:
    case 13:
        return writeText(value, buffer, length);
    case 14:
        return writeBytes(value, buffer, length);
    default:
        return false;
    }
}
