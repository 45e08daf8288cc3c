/*
 * Paints the selection frame through a theme painter and runs a modal message loop of its own
 * while the user drags it. track, trackRubberBand and trackMove choose the handle and the starting
 * point and end in trackHandle, which keeps its loop between beginTracking and endTracking. A
 * Tracking object holds the state of one run, but m_rect is edited in place, through pointers to
 * its edges. The drag frame is drawn and taken away by the same DrawTrackerRect, told apart by
 * m_bErase, so a frame must be erased with the rectangle it was drawn with.
 */
#include "widgets/trackers/CSTracker.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "widgets/themes/CSThemeFactory.h"

#include <cstdlib>
#include <memory>

namespace {

// A move of this many pixels or fewer sets no direction.
constexpr LONG csTrackerDeadZone = 2;
// The cursors of the handles 0 to 7, the middle (8) and a move by a hatched border (9).
constexpr uintptr_t csTrackerCursorIds[10] = {
    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
    IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL,  IDC_SIZEALL,
};
constexpr int csTrackerMoveCursor = 9;

// The SHORT casts keep the sign: a low word of 0xFFFB is -5, not 65531. With the capture held,
// points left of or above the client area do arrive.
POINT csTrackerPointOf(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

} // namespace

CSTracker::CSTracker() : m_frameColor(GetSysColor(COLOR_HIGHLIGHT)), m_fillColor(GetSysColor(COLOR_WINDOW)) {}

CSTracker::CSTracker(COLORREF frameColor, COLORREF fillColor)
    : m_frameColor(frameColor == CLR_INVALID ? GetSysColor(COLOR_HIGHLIGHT) : frameColor),
      m_fillColor(fillColor == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : fillColor)
{
}

CSTracker::CSTracker(const RECT* rect, UINT style, COLORREF frameColor, COLORREF fillColor)
    : CRectTracker(rect, style), m_frameColor(frameColor), m_fillColor(fillColor)
{
    if (style & themedInside)
        m_nStyle |= hatchInside;
    // The framework bit is what setCursor tests for the border, so themedBorder alone would lose
    // the move cursor there. draw looks at the themed bit first and so still paints the themed
    // band.
    if (style & themedBorder)
        m_nStyle |= hatchedBorder;
}

BOOL CSTracker::isAllowed(LPARAM, LPARAM)
{
    return TRUE;
}

UINT CSTracker::GetHandleMask() const
{
    // With a handle size of 5 the limit is 30: a rectangle 29 wide shows only handles 4 to 7, one
    // of 30 by 30 all eight. The absolute values matter because m_rect may be inverted during a
    // drag.
    const LONG room = 2 * 3 * m_nHandleSize;
    if (std::abs(m_rect.right - m_rect.left) < room || std::abs(m_rect.bottom - m_rect.top) < room)
        return 0xF0;
    return 0xFF;
}

void CSTracker::draw(CDC* dc)
{
    HDC target = dc ? dc->GetSafeHdc() : nullptr;
    if (!target)
        return;
    // The painting below works in device pixels, so the mapping mode and origins are reset, and
    // RestoreDC gives the caller's back.
    const int saved = SaveDC(target);
    SetMapMode(target, MM_TEXT);
    SetViewportOrgEx(target, 0, 0, nullptr);
    SetWindowOrgEx(target, 0, 0, nullptr);
    RECT rect = NormalizedRect(m_rect);
    std::unique_ptr<CSThemeSelect> painter(getThemeFactory().createSelect(dc, m_frameColor, m_fillColor));
    if (painter) {
        if (m_nStyle & (solidLine | dottedLine))
            painter->drawOutline(&rect, (m_nStyle & dottedLine) ? 1 : 0);
        if (m_nStyle & themedInside)
            painter->fillFrame(&rect);
        else if (m_nStyle & hatchInside)
            painter->drawHatchedFrame(&rect);
        // The true rectangle takes in the border and outside handles; the band is painted between
        // it and the normalized inner rectangle.
        RECT outer;
        GetTrueRect(&outer);
        if (m_nStyle & themedBorder)
            painter->fillBand(&outer, &rect);
        else if (m_nStyle & hatchedBorder)
            painter->drawHatchedBand(&outer, &rect);
        if (m_nStyle & (resizeInside | resizeOutside)) {
            const UINT mask = GetHandleMask();
            for (int i = 0; i < 8; ++i) {
                if (!(mask & (1u << i)))
                    continue;
                RECT handle;
                GetHandleRect(i, &handle);
                painter->fillHighlight(&handle);
            }
        }
    }
    RestoreDC(target, saved);
}

BOOL CSTracker::setCursor(CWnd* wnd, UINT hitTest, BOOL allowResize)
{
    if (hitTest != HTCLIENT || !wnd)
        return FALSE;
    const DWORD position = GetMessagePos();
    POINT point = csTrackerPointOf(static_cast<LPARAM>(position));
    ScreenToClient(wnd->m_hWnd, &point);
    int hit = HitTest(point);
    if (hit == hitNothing)
        return FALSE;
    // On an inverted rectangle the handle hit is renamed to the one it looks like on screen, so
    // the arrow points the right way.
    hit = NormalizeHit(hit);
    if (!allowResize)
        hit = hitMiddle;
    const RECT rect = NormalizedRect(m_rect);
    // A middle hit outside the rectangle itself can only lie on what surrounds it. PtInRect needs
    // the normalized copy, since it finds no point in an inverted rectangle.
    if (hit == hitMiddle && !PtInRect(&rect, point) && (m_nStyle & hatchedBorder))
        hit = csTrackerMoveCursor;
    if (hit < 0 || hit > csTrackerMoveCursor)
        return FALSE;
    SetCursor(LoadCursorW(nullptr, csTrackerCursorIds[hit]));
    return TRUE;
}

BOOL CSTracker::track(CWnd* wnd, LONG x, LONG y, BOOL allowInvert, CWnd* clipWnd)
{
    const int handle = HitTest(POINT{x, y});
    if (handle == hitNothing)
        return FALSE;
    m_bAllowInvert = allowInvert;
    return trackHandle(handle, wnd, POINT{x, y}, clipWnd);
}

// The rectangle starts with no size, so its bottom-right corner is the press point and both
// offsets come out as 0.
BOOL CSTracker::trackRubberBand(CWnd* wnd, LONG x, LONG y, BOOL allowInvert)
{
    m_bAllowInvert = allowInvert;
    m_rect = RECT{x, y, x, y};
    return trackHandle(hitBottomRight, wnd, POINT{x, y}, nullptr);
}

BOOL CSTracker::trackMove(CWnd* wnd, BOOL allowInvert, CWnd* clipWnd)
{
    m_bAllowInvert = allowInvert;
    return trackHandle(hitMiddle, wnd, POINT{m_rect.left + 2, m_rect.top + 2}, clipWnd);
}

// Does not decide whether it draws or erases: callers set m_bErase and m_bFinalErase beforehand.
// Without a guideline object the frame is light grey.
void CSTracker::DrawTrackerRect(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd)
{
    std::unique_ptr<CSThemeGuideline> guideline(getThemeFactory().createGuideline());
    drawTrackerRectWith(rect, clipWnd, dc, wnd, SIZE{3, 3}, guideline ? guideline->getLineColour() : RGB(192, 192, 192));
}

bool CSTracker::beginTracking(Tracking& tracking, int handle, CWnd* wnd, POINT point, CWnd* clipWnd)
{
    // Refusing here comes before anything is taken, so a false return must not be followed by
    // endTracking.
    if (!wnd || GetCapture())
        return false;
    tracking.handle = handle;
    tracking.wnd = wnd;
    tracking.clipWnd = clipWnd;
    tracking.saved = m_rect;
    tracking.width = m_rect.right - m_rect.left;
    tracking.height = m_rect.bottom - m_rect.top;
    tracking.cursor = point;
    SetCapture(wnd->m_hWnd);
    // Pending painting is done now; carried out later, it would wipe parts of the drag frame drawn
    // straight onto the window.
    UpdateWindow(wnd->m_hWnd);
    if (clipWnd)
        UpdateWindow(clipWnd->m_hWnd);
    // x and y now point at the edges of m_rect that the handle moves, or are null for an axis it
    // leaves alone. The offsets become the distance from edge to press point: an edge at 100
    // pressed at 105 gives 5.
    GetModifyPointers(handle, &tracking.x, &tracking.y, &tracking.xDiff, &tracking.yDiff);
    tracking.xDiff = point.x - tracking.xDiff;
    tracking.yDiff = point.y - tracking.yDiff;
    tracking.dc.Attach(GetDC(clipWnd ? clipWnd->m_hWnd : wnd->m_hWnd));
    m_cancelled = 0;
    return true;
}

BOOL CSTracker::endTracking(Tracking& tracking)
{
    // Detached first, so that the CDC does not delete a context that came from GetDC. The window
    // is chosen as in beginTracking, since the release must name the same one.
    if (HDC dc = tracking.dc.Detach())
        ReleaseDC(tracking.clipWnd ? tracking.clipWnd->m_hWnd : tracking.wnd->m_hWnd, dc);
    if (GetCapture() == tracking.wnd->m_hWnd)
        ReleaseCapture();
    // Nothing drawn means no move changed the rectangle, so a mere click, or a first message that
    // is already the release, leaves it as it was.
    if (!tracking.drawn)
        m_rect = tracking.saved;
    m_bErase = m_bFinalErase = FALSE;
    return EqualRect(&tracking.saved, &m_rect) ? FALSE : TRUE;
}

bool CSTracker::nextMessage(const Tracking& tracking, MSG& msg)
{
    // Losing the capture ends the tracking as Enter would.
    if (GetCapture() != tracking.wnd->m_hWnd)
        return false;
    // The queue is polled first so that the event source is asked about further input only when
    // nothing is waiting.
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        EventSource* source = GetEventSource();
        if (source && source->exhausted())
            return false;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // The quit message is posted again because this inner loop has removed it, and the
            // outer loop needs it to end too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
    } else if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    // Asked again because windows may have handled sent messages during the wait and taken the
    // capture.
    return GetCapture() == tracking.wnd->m_hWnd;
}

void CSTracker::moveEdges(const Tracking& tracking, LPARAM point)
{
    const POINT at = csTrackerPointOf(point);
    // With an offset of 5, a mouse at 125 puts the edge at 120, so the edge does not jump to the
    // pointer.
    if (tracking.x)
        *tracking.x = at.x - tracking.xDiff;
    if (tracking.y)
        *tracking.y = at.y - tracking.yDiff;
    // For the middle the pointers move only the left and top edges; the other two follow at the
    // stored size.
    if (tracking.handle == hitMiddle) {
        m_rect.right = m_rect.left + tracking.width;
        m_rect.bottom = m_rect.top + tracking.height;
    }
}

bool CSTracker::arrowOffset(WPARAM key, LONG& dx, LONG& dy)
{
    // The high bit of GetKeyState is set while the key is down. Left gives dx -10, or -1 with
    // Shift.
    const LONG step = (GetKeyState(VK_SHIFT) & 0x8000) ? fineArrowStep : arrowStep;
    dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
    dy = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
    return dx != 0 || dy != 0;
}

void CSTracker::setDirections(bool up, bool left, bool down, bool right)
{
    m_movedUp = up ? 1 : 0;
    m_movedLeft = left ? 1 : 0;
    m_movedDown = down ? 1 : 0;
    m_movedRight = right ? 1 : 0;
}

// Keys, mouse moves and buttons are consumed here, and other messages are dispatched so that
// painting and timers go on. TRUE means that the final rectangle differs from the one at the
// start.
BOOL CSTracker::trackHandle(int handle, CWnd* wnd, POINT point, CWnd* clipWnd)
{
    Tracking tracking;
    if (!beginTracking(tracking, handle, wnd, point, clipWnd))
        return FALSE;
    bool firstMove = true;
    MSG msg;
    while (nextMessage(tracking, msg)) {
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_RETURN)
                break;
            LONG dx = 0;
            LONG dy = 0;
            if (!arrowOffset(msg.wParam, dx, dy))
                continue; // Escape and the other keys change nothing
            // Arrow keys shift the whole rectangle, whichever handle is being tracked.
            OffsetRect(&m_rect, dx, dy);
            tracking.cursor.x += dx;
            tracking.cursor.y += dy;
            setDirections(dy < 0, dx < 0, dy > 0, dx > 0);
            AdjustRect(handle, &m_rect);
            m_drawingNew = 1;
            m_bErase = FALSE;
            DrawTrackerRect(&m_rect, clipWnd, &tracking.dc, wnd);
            tracking.drawn = true;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // The flag swallows a single release and is cleared with it, so the next release ends
            // the drag.
            if (msg.message == WM_LBUTTONUP && m_skipNextButtonUp) {
                m_skipNextButtonUp = 0;
                continue;
            }
            const RECT old = m_rect;
            moveEdges(tracking, msg.lParam);
            tracking.cursor = csTrackerPointOf(msg.lParam);
            // A message that leaves the corner where it was keeps the last move's directions.
            const bool cornerMoved = old.left != m_rect.left || old.top != m_rect.top;
            if (!firstMove && cornerMoved)
                setDirections(m_rect.top + csTrackerDeadZone < old.top, m_rect.left + csTrackerDeadZone < old.left,
                              old.top + csTrackerDeadZone < m_rect.top, old.left + csTrackerDeadZone < m_rect.left);
            if (msg.message == WM_MOUSEMOVE || !firstMove)
                AdjustRect(handle, &m_rect);
            firstMove = false;
            // AdjustRect can be overridden and may change the height; a later middle move then
            // keeps the adjusted one.
            tracking.height = m_rect.bottom - m_rect.top;
            m_drawingNew = 0;
            m_bFinalErase = msg.message == WM_LBUTTONUP;
            const bool changed = !EqualRect(&old, &m_rect);
            if (changed || m_bFinalErase) {
                m_changed = 1;
                // The old frame goes before OnChangedRect and the new one comes after it, so an
                // override can repaint with no frame on screen.
                if (tracking.drawn) {
                    m_bErase = TRUE;
                    DrawTrackerRect(&old, clipWnd, &tracking.dc, wnd);
                }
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
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONUP)
            continue;
        if (msg.message == WM_RBUTTONDOWN) {
            m_cancelled = 1;
            if (tracking.drawn) {
                // Erased before m_rect is put back, because the frame stands at the current
                // rectangle. m_bFinalErase also keeps the code after the loop from erasing it
                // again.
                m_bErase = m_bFinalErase = TRUE;
                DrawTrackerRect(&m_rect, clipWnd, &tracking.dc, wnd);
            }
            m_rect = tracking.saved;
            break;
        }
        DispatchMessageW(&msg);
    }
    // A drag frame still shown is taken away.
    if (tracking.drawn && !m_bFinalErase) {
        m_bErase = m_bFinalErase = TRUE;
        DrawTrackerRect(&m_rect, clipWnd, &tracking.dc, wnd);
    }
    return endTracking(tracking);
}
