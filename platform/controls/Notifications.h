#pragma once
// How the common controls tell their parent what happened: WM_NOTIFY with
// the control's id in wParam and a header (NMHDR, often the start of a
// larger structure) in lParam; the answer is the parent's.
#include "platform/controls/ControlMessages.h"

constexpr UINT WM_NOTIFY = 0x004E;
// Asks the window for its context menu: wParam the window clicked in, lParam
// the point in screen coordinates.
constexpr UINT WM_CONTEXTMENU = 0x007B;

struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// Sends the notification `code` from the control to its parent; the parent's answer (0 without a parent).
LRESULT NotifyParentOfCode(HWND control, UINT code);
