/*
 * Handles the window messages behind an owner-drawn condition list. Drawing and measuring
 * requests, reflected from the parent, go to the subclass's DrawItem and MeasureItem, and beginRow
 * prepares the device context for such a drawing. Delete is turned into a button click sent to the
 * parent.
 */
#include "designer/format/ConditionListBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/SystemColors.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(ConditionListBox, VDDListBox)

COLORREF ConditionListBox::beginRow(HDC dc, const DRAWITEMSTRUCT& draw, int rowCount,
    const std::function<CString(int)>& textOf, int lead)
{
    // The rows are written in the list's own font.
    if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        SelectObject(dc, font);
    // Measured after the font is selected, over all rows and not just the one being drawn: a
    // widest text of 120 with a lead of 20 gives an extent of 140.
    int widest = 0;
    for (int i = 0; i < rowCount; ++i) {
        const CString text = textOf(i);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + lead));
    if (!(draw.itemState & ODS_SELECTED))
        return GetBkColor(dc);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    return GetSysColor(COLOR_HIGHLIGHT);
}

BOOL ConditionListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return VDDListBox::OnChildNotify(message, wParam, lParam, result);
}

BOOL ConditionListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Without a selection GetCurSel is negative and the key goes on to the base class. The click
    // is sent, not posted, so the parent has handled it before this returns.
    if (message == WM_KEYDOWN && wParam == VK_DELETE && GetCurSel() >= 0) {
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageW(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(RemoveButton), BN_CLICKED),
                reinterpret_cast<LPARAM>(m_hWnd));
        *result = 0;
        return TRUE;
    }
    return VDDListBox::OnWndMsg(message, wParam, lParam, result);
}
