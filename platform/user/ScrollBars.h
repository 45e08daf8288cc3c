#pragma once
// A window's own scroll bars: a range, a position and whether the bar is
// shown. A shown horizontal bar takes SM_CYHSCROLL from the bottom of the
// client area, a shown vertical one SM_CXVSCROLL from its right; the window
// draws and drives its bars itself (a control paints them in its own area).
#include "platform/user/Windows.h"

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_BOTH = 3;

constexpr UINT WM_HSCROLL = 0x0114;
// The scroll requests of WM_HSCROLL and WM_VSCROLL (in wParam's low word).
constexpr WPARAM SB_LINELEFT = 0;
constexpr WPARAM SB_LINERIGHT = 1;
constexpr WPARAM SB_PAGELEFT = 2;
constexpr WPARAM SB_PAGERIGHT = 3;
constexpr WPARAM SB_LEFT = 6;
constexpr WPARAM SB_RIGHT = 7;

// Shows or hides the bar (SB_HORZ, SB_VERT or SB_BOTH); FALSE for no window.
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
// Whether the bar is shown.
BOOL IsScrollBarShown(HWND window, int bar);
// The bar's range; the position is held within it. FALSE for no window or bar.
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// The earlier position; 0 for no window or bar.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
