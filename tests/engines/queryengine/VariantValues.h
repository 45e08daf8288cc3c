#pragma once
// The VARIANTs and BSTRs that the query engines' tests pass and take back.
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <string>

// A VT_I4 VARIANT.
inline VARIANT number(LONG value)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_I4;
    made.lVal = value;
    return made;
}

// The text of a BSTR handed over to the caller, which is freed.
inline std::u16string taken(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}
