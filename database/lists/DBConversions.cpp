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
