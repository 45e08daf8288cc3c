#include "database/lists/DBConversions.h"

#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"

#include <cstring>

void* CountedArrayGetAt(const void* countedArray, uint16_t index)
{
    if (!countedArray || index == 0)
        return nullptr;
    uint16_t count = 0;
    std::memcpy(&count, countedArray, sizeof count);
    if (index > count)
        return nullptr;
    // The pointers follow the count, aligned as pointers are.
    const auto* items = reinterpret_cast<void* const*>(static_cast<const uint8_t*>(countedArray) + sizeof(void*));
    return items[index - 1];
}

bool ListContains(const CSObArray& list, const void* pointer)
{
    const auto count = static_cast<uint16_t>(list.getSize());
    for (uint16_t index = 0; index < count && index < list.getSize(); ++index)
        if (list.getAt(index) == pointer)
            return true;
    return false;
}

int16_t DBVariantToShort(const VARIANT& value)
{
    if (value.vt == VT_I2)
        return value.iVal;
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_I2)))
        return 0;
    return converted.iVal;
}

uint32_t TextToByteArray(const CString& text, SAFEARRAY*& array)
{
    array = nullptr;
    const auto byteCount = static_cast<ULONG>((text.GetLength() + 1) * sizeof(char16_t));
    SAFEARRAY* made = SafeArrayCreateVector(VT_UI1, 0, byteCount);
    void* data = nullptr;
    if (!made || FAILED(SafeArrayAccessData(made, &data))) {
        SafeArrayDestroy(made);
        return ReportError(Status::MemoryFull);
    }
    // Little-endian units, as the engine reads them.
    auto* out = static_cast<uint8_t*>(data);
    for (int index = 0; index <= text.GetLength(); ++index) {
        const char16_t unit = index < text.GetLength() ? text[index] : u'\0';
        out[2 * index] = static_cast<uint8_t>(unit & 0xFF);
        out[2 * index + 1] = static_cast<uint8_t>(unit >> 8);
    }
    SafeArrayUnaccessData(made);
    array = made;
    return Status::Ok;
}

uint32_t BytesToText(const uint8_t* bytes, uint32_t byteCount, BSTR& text)
{
    text = nullptr;
    if (!bytes || byteCount == 0)
        return Status::Ok;
    const uint32_t units = byteCount / 2;
    text = SysAllocStringLen(nullptr, units);
    if (!text)
        return ReportError(Status::MemoryFull);
    for (uint32_t index = 0; index < units; ++index)
        text[index] = static_cast<char16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
    return Status::Ok;
}

bool LookupPointer(const CSMapStringToPtr& map, const CString& key, void*& pointer)
{
    pointer = nullptr;
    return map.lookup(key, pointer);
}

bool LessThanText(const CString& a, const CString& b)
{
    return a.str() < b.str();
}

LONG SafeArrayElementCount(SAFEARRAY* array)
{
    if (!array || SafeArrayGetDim(array) != 1)
        return -1;
    LONG lower = 0;
    LONG upper = 0;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return -1;
    return upper - lower + 1;
}

bool VariantsEqual(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_I1:
    case VT_UI1:
        return a.bVal == b.bVal;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return a.uiVal == b.uiVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        return a.ulVal == b.ulVal;
    case VT_I8:
    case VT_UI8:
    case VT_CY:
        return a.ullVal == b.ullVal;
    case VT_R4:
        return a.fltVal == b.fltVal;
    case VT_R8:
        return a.dblVal == b.dblVal;
    case VT_DATE:
        return a.date == b.date;
    case VT_BSTR: {
        const UINT length = SysStringLen(a.bstrVal);
        return length == SysStringLen(b.bstrVal)
            && (length == 0 || std::memcmp(a.bstrVal, b.bstrVal, length * sizeof(char16_t)) == 0);
    }
    case VT_DECIMAL: {
        const DECIMAL x = VariantDecimal(a);
        const DECIMAL y = VariantDecimal(b);
        return x.scale == y.scale && x.sign == y.sign && x.Hi32 == y.Hi32 && x.Lo64 == y.Lo64;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return a.punkVal == b.punkVal;
    default:
        return false;
    }
}

bool SplitQualifiedName(const CString& text, CString& left, CString& right)
{
    if (text.IsEmpty())
        return false;
    int separator = text.Find(u'.');
    if (separator < 0)
        separator = text.Find(u':');
    if (separator < 0)
        return false;
    left = text.Left(separator);
    right = text.Mid(separator + 1);
    return true;
}
