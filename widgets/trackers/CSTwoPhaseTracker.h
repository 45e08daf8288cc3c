#pragma once
// A tracker whose tracking runs in two phases: first the rectangle follows
// the mouse unseen, then a left click begins the drawn second phase, which
// the release ends. The right button does not cancel it; Enter on an
// empty rectangle places one of m_defaultRect's size at the cursor.
#include "widgets/trackers/CSTracker.h"

class CSTwoPhaseTracker : public CSTracker {
public:
    CSTwoPhaseTracker() = default;
    CSTwoPhaseTracker(COLORREF frameColor, COLORREF fillColor);
    CSTwoPhaseTracker(const RECT* rect, UINT style, COLORREF frameColor, COLORREF fillColor);

    BOOL track(CWnd* wnd, LONG x, LONG y, BOOL allowInvert = FALSE, CWnd* clipWnd = nullptr);
    BOOL trackRubberBand(CWnd* wnd, LONG x, LONG y, BOOL allowInvert = TRUE);

    // Nothing in the first phase, the drag rectangle in the second.
    void DrawTrackerRect(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd) override;
    BOOL isAllowed(LPARAM first, LPARAM second) override;
    virtual void drawFirstPhase(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd);
    virtual void drawSecondPhase(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd);
    // The second phase begins with the handle and the rectangle; the base does nothing.
    virtual void onSecondPhase(int handle, RECT* rect);

    int16_t m_firstPhase = 0;
    RECT m_defaultRect{0, 0, 0, 0};

private:
    BOOL trackTwoPhases(int handle, CWnd* wnd, POINT point, CWnd* clipWnd);
};
