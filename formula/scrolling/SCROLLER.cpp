/*
 * Passes a window's events on to its scroller, if it has one. Sizing and scroll-bar calls return
 * after one step, while a left-button drag runs its own message loop until the button is released.
 */
#include "formula/scrolling/SCROLLER.h"

#include "formula/scrolling/TScroller.h"
#include "platform/user/Messages.h"
#include "platform/user/MouseCapture.h"

namespace {

constexpr UINT LeftButtonUp = 514;

} // namespace

void SCROLLER::releaseScroller()
{
    delete scroller;
}

void SCROLLER::setUpScrollBars()
{
    if (!scroller)
        return;
    // Comes first because ranges are set for the present scroll bars only.
    scroller->updateScrollBarPresence();
    scroller->setScrollBarRanges();
}

void SCROLLER::resizeScroller(uint32_t sizeType)
{
    if (!scroller || sizeType == SizeMinimized)
        return;
    scroller->setPageSizeFromClient();
    scroller->setScrollBarRanges();
}

int32_t SCROLLER::forwardHorizontalScroll(uint32_t code, uint32_t position)
{
    if (!scroller)
        return 0;
    scroller->horizontalScroll(code, position);
    return 1;
}

int32_t SCROLLER::forwardVerticalScroll(uint32_t code, uint32_t position)
{
    if (!scroller)
        return 0;
    scroller->verticalScroll(code, position);
    return 1;
}

void SCROLLER::trackAutoScroll(HWND window)
{
    if (!scroller || !scroller->autoScrollMode)
        return;
    SetCapture(window);
    MSG message;
    // The loop reads this field even when the queue has given nothing yet, so it needs a defined
    // value other than the button-up message.
    message.message = 0;
    // Never waits: the view keeps scrolling toward a cursor held outside
    // the window until the button comes up.
    while (message.message != LeftButtonUp) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Runs on empty looks at the queue too, so scrolling continues while the mouse rests.
        scroller->autoScroll();
    }
    ReleaseCapture();
}
