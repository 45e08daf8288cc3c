#pragma once
// The framework's rectangle tracker: the frame, handles and hit testing of
// a rectangle a user moves or resizes. Its handles are numbered as
// TrackerHit says; which of them show comes from GetHandleMask (bit n for
// handle n). A class that tracks the mouse over it builds its loop from the
// modify pointers and DrawTrackerRect here.
#include "platform/gdi/GdiTypes.h"

class CDC;
class CWnd;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(const RECT* rect, UINT style);
    virtual ~CRectTracker() = default;

    // Draws the rectangle being dragged (in wnd's client coordinates, moved
    // into clipWnd's when one is given): the last one drawn is taken away
    // and this one drawn, inverted with a grey brush; nothing new on the
    // final erase, nothing at all on an erase that is not final. The
    // rectangle and border drawn are remembered as the last ones.
    virtual void DrawTrackerRect(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd);
    // Called with the rectangle as the mouse left it, before it is drawn;
    // unless it may invert, the edges the handle moves keep m_sizeMin.
    virtual void AdjustRect(int handle, RECT* rect);
    // Called after the rectangle changed from `oldRect`; the base does nothing.
    virtual void OnChangedRect(const RECT& oldRect);
    // The handles shown: the corners always, the sides when the rectangle
    // is more than three handles and 4 pixels long that way.
    virtual UINT GetHandleMask() const;
    // The handle size for `rect` (null: m_rect): inside handles shrink to
    // half the shorter side.
    virtual int GetHandleSize(const RECT* rect = nullptr) const;

    // The rectangle with its handles and border.
    void GetTrueRect(RECT* rect) const;
    void GetHandleRect(int handle, RECT* rect) const;
    // The handle (or hitMiddle, or hitNothing) under the point, in the
    // tracked window's client coordinates.
    int HitTest(POINT point) const;
    // The handle a hit on an inverted rectangle means on the normalised one.
    int NormalizeHit(int handle) const;
    // Which of m_rect's x and y fields the handle moves (null: none) and their values now.
    void GetModifyPointers(int handle, LONG** x, LONG** y, LONG* xValue, LONG* yValue);

    UINT m_nStyle = 0;
    RECT m_rect{0, 0, 0, 0};
    SIZE m_sizeMin{0, 0};
    int m_nHandleSize = 4;
    BOOL m_bAllowInvert = FALSE;
    RECT m_rectLast{0, 0, 0, 0};
    SIZE m_sizeLast{0, 0};
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;

protected:
    // DrawTrackerRect with the border a tracker without a hatched border
    // draws and the colour it inverts with.
    void drawTrackerRectWith(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd, SIZE plainBorder,
                             COLORREF colour);
    // The last frame inverted away and this one inverted in with the brush
    // (a border of 0 draws none).
    void DrawDragFrame(CDC* dc, const RECT& rect, SIZE size, HBRUSH brush);

private:
    int hitTestHandles(POINT point) const;
};

// The rectangle with left at most right and top at most bottom.
RECT NormalizedRect(const RECT& rect);
