#pragma once
// Whether windows are shown and enabled, and which one has the keyboard
// focus. There is one focus for the process: its interface runs on one
// thread.
#include "platform/user/Windows.h"

constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CANCELMODE = 0x001F;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

// Shows (any command but SW_HIDE) or hides the window, which receives
// WM_SHOWWINDOW when that changes; hiding the window that has the focus,
// or an ancestor of it, gives the focus to the hidden window's parent.
// Showing a top-level window other than a menu or a dropped list activates
// it (not with SW_SHOWNA or SW_SHOWNOACTIVATE); hiding the active one
// activates the topmost other shown one.
// Whether the window was shown before.
BOOL ShowWindow(HWND window, int command);
// Whether the window and all its ancestors are shown.
BOOL IsWindowVisible(HWND window);
// Enables or disables the window, which receives WM_ENABLE when that
// changes; disabling the window that has the focus, or an ancestor of it,
// takes the focus away (after WM_CANCELMODE). Whether the window was
// disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// Gives the focus to the window (null: to none): the window losing it
// receives WM_KILLFOCUS with the one gaining it, which then receives
// WM_SETFOCUS with the one that lost it; its top-level window becomes the
// active one first (Activation.h). The window that had the focus;
// null with ERROR_INVALID_WINDOW_HANDLE for a handle that is no window.
HWND SetFocus(HWND window);
HWND GetFocus();
