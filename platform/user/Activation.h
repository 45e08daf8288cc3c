#pragma once
// Which top-level window of the application is active, and whether the
// application is. Showing a top-level window or giving the focus into one
// activates it: the window losing the activation hears WM_ACTIVATE with
// WA_INACTIVE and the one gaining it, then WM_ACTIVATE with WA_ACTIVE
// (lParam the other window). When the application loses the activation,
// the active window hears WM_ACTIVATE with WA_INACTIVE, every top-level
// window WM_ACTIVATEAPP with FALSE, and the focus is taken away (WM_KILLFOCUS)
// and kept; when it gains it again, WM_ACTIVATEAPP with TRUE, WM_ACTIVATE
// with WA_ACTIVE and the kept focus comes back. The application starts
// active.
#include "platform/user/Windows.h"

constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;

// The active top-level window; null when none is or the application is not active.
HWND GetActiveWindow();
// Activates the top-level window of `window` (null: none); the window active before.
HWND SetActiveWindow(HWND window);
bool IsApplicationActive();
// The application gains or loses the activation, as another application's
// window is chosen and left again.
void SetApplicationActive(bool active);
// A top-level window is hidden: when it is the active one, the topmost other
// shown top-level window becomes active.
void ActivateAfterHiding(HWND window);
