/*
 * Follows the messages that add, delete and clear items and keeps the list's horizontal extent in
 * step with m_widest. Strings are measured on the way in; only a deletion can call for measuring
 * the whole list again.
 */
#include "widgets/lists/CSHSLBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSHSLBox, CSListBox)

uint32_t CSHSLBox::stringWidth(const CString& text) const
{
    HDC dc = GetDC(m_hWnd);
    if (!dc)
        return 0;
    // Without this the text would be measured in the DC's default font.
    if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(m_hWnd, dc);
    return static_cast<uint32_t>(std::max<LONG>(0, extent.cx + metrics.tmAveCharWidth));
}

uint32_t CSHSLBox::itemWidth(int index) const
{
    CString text;
    return GetText(index, text) == LB_ERR ? 0 : stringWidth(text);
}

BOOL CSHSLBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const uint32_t width = stringWidth(CString(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""));
        if (width > m_widest) {
            // The first width raises m_widest from 0 and leaves the flag clear: widths 80 then 50
            // never set it, 50 then 80 do.
            if (m_widest != 0)
                m_grown = TRUE;
            m_widest = width;
            SendMessage(LB_SETHORIZONTALEXTENT, m_widest);
        }
        break;
    }
    case LB_DELETESTRING: {
        if (!m_grown)
            break;
        // Measured now, as Default removes the string.
        const uint32_t width = itemWidth(static_cast<int>(static_cast<INT_PTR>(wParam)));
        *result = Default();
        // Only the loss of a widest string can lower the extent: of 50, 80 and 60, deleting 80
        // rescans the rest and gives 60.
        if (width == m_widest) {
            m_widest = 0;
            for (int index = 0; index < GetCount(); ++index)
                m_widest = std::max(m_widest, itemWidth(index));
            SendMessage(LB_SETHORIZONTALEXTENT, m_widest);
        }
        return TRUE;
    }
    case LB_RESETCONTENT:
        m_widest = 0;
        m_grown = FALSE;
        SendMessage(LB_SETHORIZONTALEXTENT, 0);
        break;
    default:
        break;
    }
    return CSListBox::OnWndMsg(message, wParam, lParam, result);
}
