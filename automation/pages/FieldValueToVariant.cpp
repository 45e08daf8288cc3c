#include "automation/pages/FieldValueToVariant.h"

#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/com/Bstr.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The day number of 1899-12-30, the DATE 0.0.
constexpr int32_t FieldVariantDayZero = 2415018;
// A stored day or time of -1 means none.
constexpr int32_t FieldVariantNone = -1;
constexpr double FieldVariantSecondsPerDay = 86400.0;

template <typename T>
T storedAs(const void* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void putDate(VARIANT& out, DATE date)
{
    out.vt = VT_DATE;
    out.date = date;
}

// Before 1899-12-30 a DATE's fraction counts the time forward from the
// day's midnight all the same, so it is taken off the negative day.
DATE dayAndTime(int32_t day, int32_t seconds)
{
    const double whole = static_cast<double>(day) - FieldVariantDayZero;
    const double fraction = seconds == FieldVariantNone ? 0.0 : seconds / FieldVariantSecondsPerDay;
    return whole < 0 ? whole - fraction : whole + fraction;
}

HRESULT convertStored(int32_t type, const void* bytes, VARIANT& out)
{
    switch (type) {
    case DSValueType::Int8:
    case DSValueType::UInt8:
        out.vt = VT_UI1;
        out.bVal = storedAs<BYTE>(bytes);
        return S_OK;
    case DSValueType::Int16:
    case DSValueType::UInt16:
        out.vt = VT_I2;
        out.iVal = storedAs<SHORT>(bytes);
        return S_OK;
    case DSValueType::Int32:
    case DSValueType::UInt32:
        out.vt = VT_I4;
        out.lVal = storedAs<LONG>(bytes);
        return S_OK;
    case DSValueType::Number:
    case DSValueType::Currency:
        out.vt = VT_R8;
        out.dblVal = storedAs<double>(bytes) / 100.0;
        return S_OK;
    case DSValueType::Boolean:
        // Hosts compare with VARIANT_TRUE: any stored non-zero is true.
        out.vt = VT_BOOL;
        out.boolVal = storedAs<int16_t>(bytes) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case DSValueType::Date: {
        const auto day = storedAs<int32_t>(bytes);
        if (day != FieldVariantNone)
            putDate(out, dayAndTime(day, FieldVariantNone));
        return S_OK;
    }
    case DSValueType::Time: {
        const auto seconds = storedAs<int32_t>(bytes);
        if (seconds != FieldVariantNone)
            putDate(out, seconds / FieldVariantSecondsPerDay);
        return S_OK;
    }
    case DSValueType::DateTime: {
        const auto day = storedAs<int32_t>(bytes);
        const auto seconds = storedAs<int32_t>(static_cast<const uint8_t*>(bytes) + sizeof(int32_t));
        if (day != FieldVariantNone)
            putDate(out, dayAndTime(day, seconds));
        return S_OK;
    }
    case DSValueType::String: {
        // A saved record may hold the text at an odd address: it is read a
        // unit at a time.
        std::u16string copied;
        for (const auto* at = static_cast<const uint8_t*>(bytes); storedAs<char16_t>(at) != 0; at += sizeof(char16_t))
            copied.push_back(storedAs<char16_t>(at));
        BSTR text = SysAllocStringLen(copied.data(), static_cast<UINT>(copied.size()));
        if (!text)
            return E_OUTOFMEMORY;
        out.vt = VT_BSTR;
        out.bstrVal = text;
        return S_OK;
    }
    default:
        return S_OK;
    }
}

} // namespace

HRESULT FieldValueToVariant(const RDFieldDefinition& field, DSDataValue* value, VARIANT& out)
{
    out.vt = VT_EMPTY;
    if (!value)
        return S_OK;
    const void* bytes = nullptr;
    if (value->getValuePointer(bytes) != 0)
        return E_FAIL;
    if (!bytes)
        return S_OK;
    return convertStored(field.getValueType(), bytes, out);
}
