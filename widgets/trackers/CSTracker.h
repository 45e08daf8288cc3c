#pragma once
// The designer's selection and move/resize frame of report objects, over
// the framework's rectangle tracker: drawn through the theme's selection
// painter, small objects showing only their side handles, its own cursors,
// and its own tracking loop, which moves by arrow keys, cancels with the
// right button and notes the direction of the last move. The loop waits
// on the thread's queue (GetMessageW); it never spins.
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/windows/CRectTracker.h"
#include "platform/user/Messages.h"

#include <cstdint>

class CWnd;

class CSTracker : public CRectTracker {
public:
    // Style bits of this class: the themed inside fill (with hatchInside)
    // and the themed border (with hatchedBorder).
    static constexpr UINT themedInside = 0x40;
    static constexpr UINT themedBorder = 0x80;
    // How far an arrow key moves, and with Shift held.
    static constexpr LONG arrowStep = 10;
    static constexpr LONG fineArrowStep = 1;

    // The frame in the highlight colour, the fill in the window colour.
    CSTracker();
    // -1 for either takes that system colour.
    CSTracker(COLORREF frameColor, COLORREF fillColor);
    // Both colours as given; themedInside and themedBorder bring their framework bits.
    CSTracker(const RECT* rect, UINT style, COLORREF frameColor, COLORREF fillColor);

    // The frame, fills and handles through the theme's selection painter.
    void draw(CDC* dc);
    // Shows the cursor of the handle under the current message's point in
    // the client area; FALSE outside the client area or any handle. Without
    // allowResize every handle moves.
    BOOL setCursor(CWnd* wnd, UINT hitTest, BOOL allowResize);
    // Tracks the handle under (x, y) in wnd's client coordinates; FALSE for
    // none. TRUE when the rectangle changed.
    BOOL track(CWnd* wnd, LONG x, LONG y, BOOL allowInvert = FALSE, CWnd* clipWnd = nullptr);
    // Tracks the bottom-right corner of an empty rectangle at (x, y).
    BOOL trackRubberBand(CWnd* wnd, LONG x, LONG y, BOOL allowInvert = TRUE);
    // Tracks the whole rectangle as if pressed two pixels inside its top-left corner.
    BOOL trackMove(CWnd* wnd, BOOL allowInvert = FALSE, CWnd* clipWnd = nullptr);

    // The rectangle being dragged with a 3-pixel frame in the theme's guideline colour.
    void DrawTrackerRect(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd) override;
    // All eight handles, or only the four side ones (0xF0) for an object
    // less than twice three handles wide or high, where the corners would
    // crowd the sides' handles.
    UINT GetHandleMask() const override;
    virtual BOOL isAllowed(LPARAM first, LPARAM second);

    COLORREF m_frameColor;
    COLORREF m_fillColor;
    int16_t m_movedUp = 0;
    int16_t m_movedLeft = 0;
    int16_t m_movedDown = 0;
    int16_t m_movedRight = 0;
    int16_t m_skipNextButtonUp = 0;
    int16_t m_drawingNew = 0;
    int16_t m_changed = 0;
    int16_t m_cancelled = 0;

protected:
    // What a tracking run holds: the context it draws on, the rectangle it
    // started from, the edges the handle moves and their offsets from the
    // point, and where the cursor is.
    struct Tracking {
        int handle = hitNothing;
        CWnd* wnd = nullptr;
        CWnd* clipWnd = nullptr;
        // Attached to the window's context while the tracking runs.
        CDC dc;
        RECT saved{0, 0, 0, 0};
        LONG width = 0;
        LONG height = 0;
        LONG* x = nullptr;
        LONG* y = nullptr;
        LONG xDiff = 0;
        LONG yDiff = 0;
        POINT cursor{0, 0};
        bool drawn = false;
    };
    // Takes the capture and a context; false when a window holds the capture already.
    bool beginTracking(Tracking& tracking, int handle, CWnd* wnd, POINT point, CWnd* clipWnd);
    // Lets go of both; without anything drawn the rectangle is what it was. TRUE when it changed.
    BOOL endTracking(Tracking& tracking);
    // The next message, waiting on the queue for it; false when the loop is
    // to end: the capture was lost, the thread is to quit, or the event
    // source will have no more input.
    bool nextMessage(const Tracking& tracking, MSG& msg);
    // The edges the handle moves put at the mouse point less their offsets.
    void moveEdges(const Tracking& tracking, LPARAM point);
    // The step of an arrow key (Shift held: 1 pixel), or false for another key.
    static bool arrowOffset(WPARAM key, LONG& dx, LONG& dy);

private:
    BOOL trackHandle(int handle, CWnd* wnd, POINT point, CWnd* clipWnd);
    void setDirections(bool up, bool left, bool down, bool right);
};
