#include "platform/user/Cursors.h"

namespace {

// A stock cursor's handle is the address of its entry.
struct StockCursor {
    uintptr_t id;
};

StockCursor stockCursors[] = {{IDC_ARROW},    {IDC_IBEAM},  {IDC_WAIT},   {IDC_SIZENWSE},
                               {IDC_SIZENESW}, {IDC_SIZEWE}, {IDC_SIZENS}, {IDC_SIZEALL}};

thread_local HCURSOR shown = nullptr;

} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, uintptr_t id)
{
    if (instance)
        return nullptr;
    for (StockCursor& cursor : stockCursors)
        if (cursor.id == id)
            return reinterpret_cast<HCURSOR>(&cursor);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = shown;
    shown = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    return shown;
}
