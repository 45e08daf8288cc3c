// Reads arbitrary UTF-16 text as every scalar variant type. Whatever a
// conversion accepts must write back as text that reads to the same value:
// integers, currency, booleans and dates (to the second) exactly.
#include "platform/com/Variant.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr VARTYPE exactTypes[] = {VT_I1, VT_I2, VT_I4, VT_I8, VT_UI1, VT_UI2, VT_UI4, VT_UI8, VT_INT, VT_UINT, VT_CY,
    VT_BOOL, VT_DATE};
constexpr VARTYPE otherTypes[] = {VT_R4, VT_R8, VT_EMPTY, VT_NULL, VT_ERROR, VT_DISPATCH, VT_UNKNOWN};

bool sameText(BSTR a, BSTR b)
{
    return SysStringLen(a) == SysStringLen(b) && std::memcmp(a, b, SysStringByteLen(a)) == 0;
}

bool sameValue(const VARIANT& a, const VARIANT& b)
{
    return a.vt == b.vt && std::memcmp(&a.llVal, &b.llVal, sizeof a.llVal) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocStringLen(nullptr, static_cast<UINT>(size / 2));
    if (!text.bstrVal)
        return 0;
    std::memcpy(text.bstrVal, data, size / 2 * 2);
    for (VARTYPE type : exactTypes) {
        VARIANT value;
        VariantInit(&value);
        if (FAILED(VariantChangeType(&value, &text, 0, type)))
            continue;
        VARIANT written;
        VariantInit(&written);
        if (FAILED(VariantChangeType(&written, &value, 0, VT_BSTR)))
            std::abort();
        VARIANT read;
        VariantInit(&read);
        if (FAILED(VariantChangeType(&read, &written, 0, type)))
            std::abort();
        if (type == VT_DATE) {
            // Texts carry whole seconds: compare what both write.
            VARIANT again;
            VariantInit(&again);
            if (FAILED(VariantChangeType(&again, &read, 0, VT_BSTR)) || !sameText(written.bstrVal, again.bstrVal))
                std::abort();
            VariantClear(&again);
        } else if (!sameValue(value, read)) {
            std::abort();
        }
        VariantClear(&read);
        VariantClear(&written);
        VariantClear(&value);
    }
    for (VARTYPE type : otherTypes) {
        VARIANT value;
        VariantInit(&value);
        VariantChangeType(&value, &text, 0, type);
        VariantClear(&value);
    }
    VariantClear(&text);
    return 0;
}
