/*
 * Keeps a record for each registered control of an owner window and moves the controls when the
 * owner's size changes. The owner should be set and have its window before controls are added,
 * because rectangles are converted to its client coordinates. A record's base rectangle is the
 * start from which moveControls works out a layout, and its current rectangle is where the control
 * was last put. The current one lets unchanged controls be skipped and is also the area
 * excludeFromErase leaves out.
 */
#include "widgets/resize/CSResizeLayout.h"

#include "platform/gdi/Regions.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowPlacement.h"
#include "platform/user/WindowState.h"

#include <algorithm>

namespace {

// Room of the positioning batch; it grows past that for larger layouts.
constexpr int resizeLayoutBatchRoom = 20;

} // namespace

HWND CSResizeLayout::ownerWindow() const
{
    return m_owner ? m_owner->m_hWnd : nullptr;
}

BOOL CSResizeLayout::clientRectOf(HWND control, RECT& rect) const
{
    if (!control || !GetWindowRect(control, &rect))
        return FALSE;
    // GetWindowRect gives screen coordinates; the count of 2 converts both corners of the
    // rectangle in one call. Without an owner window the result stays in screen coordinates.
    if (HWND owner = ownerWindow())
        MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&rect), 2);
    return TRUE;
}

CSCtrlItemState* CSResizeLayout::addControl(UINT controlId, double widthFactor, double heightFactor,
                                            double moveXFactor, double moveYFactor, BOOL excludeFromErase)
{
    HWND owner = ownerWindow();
    RECT rect;
    if (!owner || !clientRectOf(::GetDlgItem(owner, static_cast<int>(controlId)), rect))
        return nullptr;
    auto item = std::make_unique<CSCtrlItemState>();
    item->m_controlId = controlId;
    item->m_baseRect = rect;
    item->m_currentRect = rect;
    item->m_widthFactor = widthFactor;
    item->m_heightFactor = heightFactor;
    item->m_moveXFactor = moveXFactor;
    item->m_moveYFactor = moveYFactor;
    item->m_excludeFromErase = excludeFromErase ? TRUE : FALSE;
    // An id already registered is not looked for: a second record is added, moveControls handles
    // both, and findControl returns the first.
    m_items.push_back(std::move(item));
    // The record lives on the heap, so this pointer stays valid while the vector grows; it ends
    // with removeControl, clear or the layout itself.
    return m_items.back().get();
}

CSCtrlItemState* CSResizeLayout::addControl(CWnd* window, double widthFactor, double heightFactor,
                                            double moveXFactor, double moveYFactor, BOOL excludeFromErase,
                                            const RECT* baseRect)
{
    RECT rect;
    if (!window || !clientRectOf(window->m_hWnd, rect))
        return nullptr;
    auto item = std::make_unique<CSCtrlItemState>();
    item->m_window = window;
    item->m_baseRect = baseRect ? *baseRect : rect;
    // With a base given, the current rectangle starts there too, so moveControls leaves the window
    // alone until a layout gives a different rectangle.
    item->m_currentRect = item->m_baseRect;
    item->m_widthFactor = widthFactor;
    item->m_heightFactor = heightFactor;
    item->m_moveXFactor = moveXFactor;
    item->m_moveYFactor = moveYFactor;
    item->m_excludeFromErase = excludeFromErase ? TRUE : FALSE;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void CSResizeLayout::removeControl(CWnd* window)
{
    auto found = std::find_if(m_items.begin(), m_items.end(), [window](const std::unique_ptr<CSCtrlItemState>& item) {
        return item->m_window == window;
    });
    if (found != m_items.end())
        m_items.erase(found);
}

CSCtrlItemState* CSResizeLayout::findControl(UINT controlId) const
{
    for (const std::unique_ptr<CSCtrlItemState>& item : m_items)
        if (item->m_controlId == controlId)
            return item.get();
    return nullptr;
}

BOOL CSResizeLayout::getOriginalRect(UINT controlId, RECT* rect) const
{
    const CSCtrlItemState* item = findControl(controlId);
    if (!item || !rect)
        return FALSE;
    *rect = item->m_baseRect;
    return TRUE;
}

CSCtrlItemState* CSResizeLayout::updateControl(UINT controlId, const RECT& baseRect, double widthFactor,
                                               double heightFactor, double moveXFactor, double moveYFactor,
                                               BOOL excludeFromErase)
{
    CSCtrlItemState* item = findControl(controlId);
    RECT present;
    if (!item || !clientRectOf(item->controlOf(ownerWindow()), present))
        return nullptr;
    item->m_baseRect = baseRect;
    // Nothing moves here. Because the control's real place is recorded, the next moveControls sees
    // the difference from the new base and moves it.
    item->m_currentRect = present;
    item->m_widthFactor = widthFactor;
    item->m_heightFactor = heightFactor;
    item->m_moveXFactor = moveXFactor;
    item->m_moveYFactor = moveYFactor;
    item->m_excludeFromErase = excludeFromErase ? TRUE : FALSE;
    return item;
}

// Later changes must be measured from the owner's size at this moment, as the old base is lost. A
// record whose control is gone keeps its rectangles.
void CSResizeLayout::recordLayout()
{
    HWND owner = ownerWindow();
    for (const std::unique_ptr<CSCtrlItemState>& item : m_items) {
        RECT present;
        if (clientRectOf(item->controlOf(owner), present)) {
            item->m_baseRect = present;
            item->m_currentRect = present;
        }
    }
}

void CSResizeLayout::moveControls(int dx, int dy, BOOL rebase)
{
    HWND owner = ownerWindow();
    HDWP batch = BeginDeferWindowPos(resizeLayoutBatchRoom);
    for (const std::unique_ptr<CSCtrlItemState>& item : m_items) {
        // Computed from the base, not from the last layout: without rebase, a change of 30
        // followed by one of 50 lays out for 50, not 80. With rebase the second starts where the
        // first ended, so changes must then be given as increments.
        RECT rect = item->anchoredRect(dx, dy);
        if (rect == item->m_currentRect)
            continue;
        // A control that has gone is added as none, which the batch passes over.
        batch = DeferWindowPos(batch, item->controlOf(owner), nullptr, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, SWP_NOZORDER);
        item->m_currentRect = rect;
        if (rebase)
            item->m_baseRect = rect;
    }
    // The windows move only now, in one step; the records already hold the new rectangles.
    EndDeferWindowPos(batch);
}

void CSResizeLayout::excludeFromErase(HDC dc) const
{
    HWND owner = ownerWindow();
    for (const std::unique_ptr<CSCtrlItemState>& item : m_items) {
        if (!item->m_excludeFromErase)
            continue;
        // A hidden control does not paint itself, so leaving its area out would keep stale pixels
        // there.
        HWND control = item->controlOf(owner);
        if (control && IsWindowVisible(control))
            ExcludeClipRect(dc, item->m_currentRect.left, item->m_currentRect.top, item->m_currentRect.right,
                            item->m_currentRect.bottom);
    }
}
