#pragma once
// The link from a designer window to its optional scroller: the window's
// message handlers call these to hand creation, resizing, scroll-bar
// messages and left-button drags on. Each does nothing for a window that
// does not scroll.
#include "platform/base/WinTypes.h"

#include <cstdint>

class TScroller;

// The SIZE_MINIMIZED kind of a size message.
constexpr uint32_t SizeMinimized = 1;

class SCROLLER {
public:
    // Destroys the scroller on the window's clean-up path; the window is
    // going, so the pointer is left as it is.
    void releaseScroller();
    // Once the window is made: which scroll bars it has, then their ranges.
    void setUpScrollBars();
    // A new size of kind `sizeType`: page sizes and ranges follow the
    // client area, except while the window is minimised.
    void resizeScroller(uint32_t sizeType);
    // 1 once the scroller has taken the message; 0 without a scroller, so
    // the window's default handling runs.
    int32_t forwardHorizontalScroll(uint32_t code, uint32_t position);
    int32_t forwardVerticalScroll(uint32_t code, uint32_t position);
    // While the left button is down and the scroller auto-scrolls: holds
    // the mouse for `window`, dispatching every message without waiting and
    // scrolling after each look at the queue, until a left-button-up has
    // been dispatched.
    void trackAutoScroll(HWND window);

    // Owned by the window; none when it does not scroll.
    TScroller* scroller = nullptr;
};
