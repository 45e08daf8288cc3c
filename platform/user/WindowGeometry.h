#pragma once
// Where windows are: a child's rectangle in its parent's client
// coordinates (the screen's for any other window, owned pop-ups included)
// and each window's place in its siblings' z-order. Windows have no frame here, so the client area is the
// whole window.
#include "platform/user/Windows.h"

constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr WPARAM SIZE_RESTORED = 0;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_CHILD = 5;

constexpr UINT WM_GETMINMAXINFO = 0x0024;

// What a top-level window is asked with WM_GETMINMAXINFO (lParam points to
// it) before its size changes: the layer fills in its defaults, the window
// may narrow them, and the new size is held within the tracking sizes. The
// maximised size and place are kept for the window's own use: there is no
// maximised state here.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
// The default largest tracking size: the largest size a WM_SIZE can carry.
constexpr LONG DefaultMaxTrackSize = 0x7FFF;

// Moves, sizes and reorders the window as the flags allow: after
// `insertAfter` among its siblings, or to the top (HWND_TOP) or the bottom
// (HWND_BOTTOM). A window that moved receives WM_MOVE with its client
// origin in its parent's coordinates, one that changed size WM_SIZE with
// its new client size; SWP_SHOWWINDOW and SWP_HIDEWINDOW show and hide it.
// A top-level window whose size is to change is first sent WM_GETMINMAXINFO,
// and the size is held within the tracking sizes it answers.
// FALSE for a handle that is no window and for an `insertAfter` that is
// not a sibling.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
// The client area: (0, 0) to the window's size.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Maps points from the client coordinates of `from` to those of `to` (null:
// the screen) and returns the horizontal offset in the low word and the
// vertical one in the high word; 0 with ERROR_INVALID_WINDOW_HANDLE.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The first or last sibling, the next or previous one down the z-order, or
// the topmost child; null when there is none.
HWND GetWindow(HWND window, UINT command);
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;

// The topmost child of `parent`, or the topmost top-level window when it is null.
HWND GetTopWindow(HWND parent);
// The parent of a child (GA_PARENT) or the top-level window a child lies
// in (GA_ROOT, the window itself when it is no child); null for other
// commands and handles that are no window.
HWND GetAncestor(HWND window, UINT command);
// The topmost child whose rectangle holds the point (client coordinates of
// `parent`), hidden and disabled ones included; `parent` itself when no
// child does; null when the point is outside `parent`.
HWND ChildWindowFromPoint(HWND parent, POINT point);

inline BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

// Grows the rectangle by dx on the left and right and dy on the top and bottom (negative: shrinks it).
inline BOOL InflateRect(RECT* rect, int32_t dx, int32_t dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

inline BOOL OffsetRect(RECT* rect, int32_t dx, int32_t dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->top += dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

// TRUE for no rectangle and one with no area.
inline BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

inline BOOL EqualRect(const RECT* first, const RECT* second)
{
    return first && second && first->left == second->left && first->top == second->top &&
           first->right == second->right && first->bottom == second->bottom;
}
