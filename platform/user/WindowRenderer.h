#pragma once
// The seam through which windows reach a screen or an image: the layer asks
// the renderer for the context a window paints on and tells it what
// changed. Nothing else of the window layer draws. Without a renderer,
// painting validates windows and draws nothing.
#include "platform/base/WinTypes.h"

struct HDC__;
using HDC = HDC__*;

class WindowRenderer {
public:
    virtual ~WindowRenderer() = default;
    // The context to paint the window's client area on: its origin at the
    // client area's top left, clipped to `update` (client coordinates). Null
    // when the window cannot be painted now.
    virtual HDC beginPaint(HWND window, const RECT& update) = 0;
    virtual void endPaint(HWND window, HDC dc) = 0;
    // Fills `update` with the window's background, for a window that did not
    // erase it itself on WM_ERASEBKGND.
    virtual void eraseBackground(HWND window, HDC dc, const RECT& update) = 0;
    // The window was made, moved, sized, shown or hidden.
    virtual void windowChanged(HWND window) = 0;
    // The window is being destroyed; its handle is still valid.
    virtual void windowDestroyed(HWND window) = 0;
};

// Installs the renderer (null: none) for the process and returns the
// previous one; the caller keeps ownership and uninstalls it before freeing it.
WindowRenderer* SetWindowRenderer(WindowRenderer* renderer);
WindowRenderer* GetWindowRenderer();
