#pragma once
// Automation strings: UTF-16 text preceded by its length in bytes (32 bits)
// and followed by a terminator. A null BSTR is the empty string.
#include "platform/base/WinTypes.h"

using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// A copy of the terminated `text`; null for null text or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// A string of `length` characters copied from `text`, or zeroed when
// `text` is null; null when memory runs out.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// The length in characters; 0 for null.
UINT SysStringLen(BSTR text);
// The length in bytes, as stored before the text; 0 for null.
UINT SysStringByteLen(BSTR text);
