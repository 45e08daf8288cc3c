/*
 * Keeps a bitmap handle and a disabled flag, then paints both when the button is asked to draw
 * itself, filling the background before the picture.
 */
#include "designer/experts/CDrawWnd.h"

#include "platform/gdi/DrawState.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"

IMPLEMENT_DYNAMIC(CDrawWnd, CButton)

void CDrawWnd::setBitmap(HBITMAP bitmap, bool disabled)
{
    m_bitmap = bitmap;
    m_disabled = disabled;
    // Without a window the values are just stored for the first paint.
    if (m_hWnd)
        Invalidate(TRUE);
}

void CDrawWnd::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item)
        return;
    const RECT& frame = item->rcItem;
    HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(item->hDC, &frame, window);
    DeleteObject(window);
    if (!m_bitmap)
        return;
    BITMAP size{};
    GetObjectW(m_bitmap, sizeof size, &size);
    // A 40-wide bitmap in a 100-wide frame starting at 10 lands at 10 + 30 = 40.
    const int32_t x = frame.left + (frame.right - frame.left - size.bmWidth) / 2;
    const int32_t y = frame.top + (frame.bottom - frame.top - size.bmHeight) / 2;
    DrawStateW(item->hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(m_bitmap), 0, x, y, 0, 0,
        DST_BITMAP | (m_disabled ? DSS_DISABLED : DSS_NORMAL));
}
