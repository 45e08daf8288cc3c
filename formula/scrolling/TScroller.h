#pragma once
// The scroll state of one of the designer's windows, as the window's
// scroller link hands it creation, resizing, scroll-bar messages and
// left-button drags. The designer's widget library supplies the scroller
// itself; this is what the link relies on.
#include <cstdint>

class TScroller {
public:
    virtual ~TScroller() = default;

    // From the window's client rectangle, the page size of each axis.
    virtual void setPageSizeFromClient() = 0;
    // The range of each present scroll bar.
    virtual void setScrollBarRanges() = 0;
    // A scroll-bar message's code and thumb position, along one axis.
    virtual void horizontalScroll(uint32_t code, uint32_t position) = 0;
    virtual void verticalScroll(uint32_t code, uint32_t position) = 0;
    // While the mouse lies outside the client area, scrolls toward it.
    virtual void autoScroll() = 0;
    // Which scroll bars the window's style gives it.
    virtual void updateScrollBarPresence() = 0;

    // Whether a left-button drag keeps scrolling toward the cursor.
    uint16_t autoScrollMode = 0;
};
