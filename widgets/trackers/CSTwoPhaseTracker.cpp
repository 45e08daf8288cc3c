/*
 * Runs a variant of the base tracking loop in which m_firstPhase decides what DrawTrackerRect
 * shows. Both track and trackRubberBand set the flag and enter trackTwoPhases, which borrows
 * beginTracking, nextMessage, moveEdges and endTracking from the base. A left press clears the
 * flag and calls onSecondPhase, and a release ends the loop in either phase. The inherited
 * trackMove still runs the base loop, drawing by whatever value m_firstPhase has.
 */
#include "widgets/trackers/CSTwoPhaseTracker.h"

#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"

CSTwoPhaseTracker::CSTwoPhaseTracker(COLORREF frameColor, COLORREF fillColor) : CSTracker(frameColor, fillColor) {}

CSTwoPhaseTracker::CSTwoPhaseTracker(const RECT* rect, UINT style, COLORREF frameColor, COLORREF fillColor)
    : CSTracker(rect, style, frameColor, fillColor)
{
}

BOOL CSTwoPhaseTracker::isAllowed(LPARAM, LPARAM)
{
    return TRUE;
}

void CSTwoPhaseTracker::DrawTrackerRect(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd)
{
    if (m_firstPhase)
        drawFirstPhase(rect, clipWnd, dc, wnd);
    else
        drawSecondPhase(rect, clipWnd, dc, wnd);
}

void CSTwoPhaseTracker::drawFirstPhase(const RECT*, CWnd*, CDC*, CWnd*) {}

void CSTwoPhaseTracker::drawSecondPhase(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd)
{
    CSTracker::DrawTrackerRect(rect, clipWnd, dc, wnd);
}

void CSTwoPhaseTracker::onSecondPhase(int, RECT*) {}

// Hides the base's method rather than overriding it, since that one is not virtual: a call through
// a CSTracker pointer runs the one-phase loop.
BOOL CSTwoPhaseTracker::track(CWnd* wnd, LONG x, LONG y, BOOL allowInvert, CWnd* clipWnd)
{
    const int handle = HitTest(POINT{x, y});
    if (handle == hitNothing)
        return FALSE;
    m_bAllowInvert = allowInvert;
    m_firstPhase = 1;
    return trackTwoPhases(handle, wnd, POINT{x, y}, clipWnd);
}

BOOL CSTwoPhaseTracker::trackRubberBand(CWnd* wnd, LONG x, LONG y, BOOL allowInvert)
{
    m_bAllowInvert = allowInvert;
    m_rect = RECT{x, y, x, y};
    m_firstPhase = 1;
    return trackTwoPhases(hitBottomRight, wnd, POINT{x, y}, nullptr);
}

BOOL CSTwoPhaseTracker::trackTwoPhases(int handle, CWnd* wnd, POINT point, CWnd* clipWnd)
{
    Tracking tracking;
    if (!beginTracking(tracking, handle, wnd, point, clipWnd))
        return FALSE;
    MSG msg;
    while (nextMessage(tracking, msg)) {
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_RETURN) {
                // IsRectEmpty also holds for an inverted rectangle. With the cursor at (40, 30)
                // and a default of 100 by 50, the result is 40, 30, 140, 80.
                if (IsRectEmpty(&m_rect)) {
                    const POINT at = tracking.cursor;
                    m_rect = RECT{at.x, at.y, at.x + (m_defaultRect.right - m_defaultRect.left),
                                  at.y + (m_defaultRect.bottom - m_defaultRect.top)};
                    // Without this endTracking would put the starting rectangle back and report no
                    // change.
                    tracking.drawn = true;
                }
                break;
            }
            LONG dx = 0;
            LONG dy = 0;
            // The cursor moves, and the rectangle with it through the mouse message that gives.
            if (arrowOffset(msg.wParam, dx, dy)) {
                tracking.cursor.x += dx;
                tracking.cursor.y += dy;
                // The posted move comes back through this loop and so gets the same offsets and
                // AdjustRect as a real one. Right arrow at (50, 40) posts (60, 40); the pointer on
                // screen stays where it is.
                PostMessageW(wnd->m_hWnd, WM_MOUSEMOVE, 0,
                             static_cast<LPARAM>(MAKELONG(static_cast<WORD>(tracking.cursor.x),
                                                          static_cast<WORD>(tracking.cursor.y))));
            }
            continue;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            const RECT old = m_rect;
            moveEdges(tracking, msg.lParam);
            tracking.cursor = POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(msg.lParam))),
                                    static_cast<SHORT>(HIWORD(static_cast<DWORD>(msg.lParam)))};
            AdjustRect(handle, &m_rect);
            m_drawingNew = 0;
            m_bFinalErase = msg.message == WM_LBUTTONUP;
            const bool changed = !EqualRect(&old, &m_rect);
            if (changed || m_bFinalErase) {
                if (tracking.drawn) {
                    m_bErase = TRUE;
                    DrawTrackerRect(&old, clipWnd, &tracking.dc, wnd);
                }
                // Called between erasing and redrawing, so that an override finds no frame on
                // screen.
                OnChangedRect(old);
                if (!m_bFinalErase)
                    tracking.drawn = true;
            }
            if (m_bFinalErase)
                break;
            m_drawingNew = 1;
            if (changed) {
                m_bErase = FALSE;
                DrawTrackerRect(&m_rect, clipWnd, &tracking.dc, wnd);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONDOWN) {
            // Erasing must come before the phase changes: DrawTrackerRect picks the drawing by
            // m_firstPhase, and the second phase's would try to remove a frame that was never
            // drawn.
            m_bErase = m_bFinalErase = TRUE;
            DrawTrackerRect(&m_rect, clipWnd, &tracking.dc, wnd);
            m_firstPhase = 0;
            // The hook gets m_rect itself, so what it changes there shows in the frame drawn next.
            onSecondPhase(handle, &m_rect);
            // Cleared again, or the next call would erase instead of draw and the code after the
            // loop would take the frame for removed.
            m_bErase = m_bFinalErase = FALSE;
            m_drawingNew = 1;
            DrawTrackerRect(&m_rect, clipWnd, &tracking.dc, wnd);
            tracking.drawn = true;
            continue;
        }
        // Swallowed, so that a right click neither cancels nor reaches a window.
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONUP)
            continue;
        DispatchMessageW(&msg);
    }
    if (tracking.drawn && !m_bFinalErase) {
        m_bErase = m_bFinalErase = TRUE;
        DrawTrackerRect(&m_rect, clipWnd, &tracking.dc, wnd);
    }
    return endTracking(tracking);
}
