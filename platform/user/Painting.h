#pragma once
// Painting: each window collects the area that needs painting (its update
// rectangle); the queue of the window's thread gives it WM_PAINT when no
// posted message waits, parents before their children, and BeginPaint
// hands out the renderer's context for it and validates the area.
#include "platform/user/Messages.h"
#include "platform/user/WindowRenderer.h"
#include "platform/user/Windows.h"

struct HRGN__;
using HRGN = HRGN__*;

constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

// Adds the rectangle (client coordinates; null: the whole client area) to
// the window's update area and to its children's, asking for the
// background to be erased when `erase` is set.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Takes the rectangle (null: all) out of the window's update area.
BOOL ValidateRect(HWND window, const RECT* rect);
// Whether the window has an area to paint, and its bounds.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the window has an area to paint.
BOOL UpdateWindow(HWND window);
// Invalidates (RDW_INVALIDATE, with RDW_ERASE) or validates (RDW_VALIDATE)
// the rectangle, or the whole window when both it and the region are null
// (a region counts as the whole window); RDW_ALLCHILDREN does the same for
// the children and RDW_UPDATENOW paints what is due at once.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// The renderer's context for the window's update area, which is validated;
// the window receives WM_ERASEBKGND first when erasing was asked for, and
// the renderer fills the background when that answers 0. Null without a
// renderer (the area is validated all the same).
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// The layer's, after a window was made, moved, sized, shown or hidden: the
// window is painted anew, its parent where the window was (`formerArea`, in
// the parent's client coordinates, when given), and the renderer is told.
void RepaintAfterChange(HWND window, const RECT* formerArea);

// The queue's: the WM_PAINT of the first window of the calling thread with
// an area to paint that `window` (null: any) accepts; false when none has one.
bool TakePaintMessage(HWND window, MSG* msg);
