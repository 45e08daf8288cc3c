#pragma once
// Being told when the mouse leaves a window: a window that asks
// (_TrackMouseEvent with TME_LEAVE) is sent WM_MOUSELEAVE once, posted
// when the next mouse move the event source delivers goes to another
// window; it asks again to hear of the next leave.
#include "platform/base/WinTypes.h"

constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};

// TME_LEAVE for hwndTrack (with TME_CANCEL: no longer); FALSE for a
// structure of another size, another request or a handle that is no window.
BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request);

// The input layer's: the mouse moved over `window` (none: over no window of
// ours); a tracked window it left hears of it.
void NoteMouseOver(HWND window);
