#pragma once
// What the readers of the OLAP server's lists and texts share: the position
// of a list item as the lists take it, and a text handed out as a BSTR.
#include "platform/base/WinTypes.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

// The 1-based position of an item of a server list.
VARIANT OlapListPosition(LONG position);
// The text `read` hands out (a call that fills a BSTR); false when it
// fails.
template <typename Read> bool ReadOlapText(Read read, CString& text)
{
    BSTR value = nullptr;
    const HRESULT result = read(&value);
    if (SUCCEEDED(result))
        text = CString(value ? value : u"");
    SysFreeString(value);
    return SUCCEEDED(result);
}
