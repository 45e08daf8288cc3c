/*
 * Loads one bitmap from the resources and stretches it over the button's face whenever the button
 * is drawn. setSampleBitmap() replaces the bitmap, notes its size and asks for a repaint;
 * DrawItem() takes that size as the source area, so bitmap and size must change together.
 */
#include "designer/experts/VSampleStyleWnd.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Painting.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VSampleStyleWnd, CButton)

VSampleStyleWnd::~VSampleStyleWnd()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

void VSampleStyleWnd::setSampleBitmap(UINT bitmapId)
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = bitmapId ? LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)))
                        : nullptr;
    BITMAP header{};
    // No bitmap, or one whose header cannot be read, gives a size of 0 by 0.
    if (!m_bitmap || !GetObjectW(m_bitmap, sizeof header, &header))
        header = BITMAP{};
    m_width = header.bmWidth;
    m_height = header.bmHeight;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void VSampleStyleWnd::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !m_bitmap)
        return;
    HDC memory = CreateCompatibleDC(item->hDC);
    if (!memory)
        return;
    if (HGDIOBJ old = SelectObject(memory, m_bitmap)) {
        const RECT& rect = item->rcItem;
        StretchBlt(item->hDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0,
            m_width, m_height, SRCCOPY);
        // Puts the former bitmap back, since GDI does not delete one that is still selected into a
        // device context.
        SelectObject(memory, old);
    }
    DeleteDC(memory);
}
