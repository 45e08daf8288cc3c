#pragma once
// Where the mouse is, and being told when it leaves a window: a window that asks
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

// The screen position of the last mouse event the event source delivered
// (x in the low word, y in the high word, each signed); 0 before any.
DWORD GetMessagePos();

// The input layer's: a mouse event happened at `screen`; for a move, over
// `window` (none: over no window of ours), and a tracked window it left
// hears of it.
void NoteMouseEvent(POINT screen, bool moved, HWND window);
