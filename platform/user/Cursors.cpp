#include "platform/user/Cursors.h"

#include "platform/user/DisplayConnection.h"

#include <string_view>

namespace {

// A stock cursor's handle is the address of its entry.
struct StockCursor {
    uintptr_t id;
};

StockCursor stockCursors[] = {{IDC_ARROW},    {IDC_IBEAM},  {IDC_WAIT},   {IDC_SIZENWSE},
                               {IDC_SIZENESW}, {IDC_SIZEWE}, {IDC_SIZENS}, {IDC_SIZEALL}};

// The module's named cursors; a handle is the address of its entry.
struct NamedCursor {
    const char16_t* name;
    DisplayCursor shown;
};

NamedCursor namedCursors[] = {{u"MoveCursor", DisplayCursor::Move},
                              {u"DragDropCursor", DisplayCursor::Copy},
                              {u"DragRemoveCursor", DisplayCursor::NoDrop}};

thread_local HCURSOR shown = nullptr;

// The desktop's cursor of a handle; one the display has no name for shows as the arrow.
DisplayCursor displayCursorOf(HCURSOR cursor)
{
    if (!cursor)
        return DisplayCursor::Hidden;
    if (cursor == LoadCursorW(nullptr, IDC_IBEAM))
        return DisplayCursor::IBeam;
    if (cursor == LoadCursorW(nullptr, IDC_WAIT))
        return DisplayCursor::Wait;
    for (const NamedCursor& named : namedCursors)
        if (cursor == reinterpret_cast<HCURSOR>(const_cast<NamedCursor*>(&named)))
            return named.shown;
    return DisplayCursor::Arrow;
}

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

HCURSOR LoadCursorW(HINSTANCE, const char16_t* name)
{
    if (!name)
        return nullptr;
    for (NamedCursor& cursor : namedCursors)
        if (std::u16string_view(cursor.name) == name)
            return reinterpret_cast<HCURSOR>(&cursor);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = shown;
    shown = cursor;
    if (DisplayConnection* display = DisplayOfThisThread(); display && cursor != previous)
        display->setCursor(displayCursorOf(cursor));
    return previous;
}

HCURSOR GetCursor()
{
    return shown;
}
