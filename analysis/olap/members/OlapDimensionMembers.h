#pragma once
// The list of every member of a server dimension, as the generation range
// and the level members read it: 31779 when the object is no dimension or
// its members cannot be listed. With the position and text helpers the
// readers of server lists share.
#include "platform/base/WinTypes.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct IOlapMemberList;
struct IUnknown;

[[nodiscard]] uint32_t OpenOlapDimensionMembers(IUnknown* object, ComPtr<IOlapMemberList>& list, LONG& count);
// The 1-based position of an item of a server list, as the lists take it.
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
