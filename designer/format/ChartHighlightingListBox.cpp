#include "designer/format/ChartHighlightingListBox.h"

#include "designer/format/VChtColorFmtDialogModel.h"
#include "fields/objects/ChartHighlightingItem.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/SystemColors.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(ChartHighlightingListBox, VDDListBox)

namespace {

void chartListFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

void ChartHighlightingListBox::setRowHeight(int height)
{
    m_rowHeight = height > 0 ? height : 24;
    SendMessage(LB_SETITEMHEIGHT, 0, m_rowHeight);
}

void ChartHighlightingListBox::MeasureItem(MEASUREITEMSTRUCT* measure) const
{
    if (measure)
        measure->itemHeight = static_cast<UINT>(m_rowHeight);
}

void ChartHighlightingListBox::DrawItem(const DRAWITEMSTRUCT& draw)
{
    const auto row = static_cast<int32_t>(draw.itemID);
    const ChartHighlightingItem* condition = m_model ? m_model->getRow(row) : nullptr;
    if (row < 0 || !condition || !draw.hDC)
        return;
    HDC dc = draw.hDC;
    const int saved = SaveDC(dc);
    // The rows are written in the list's own font.
    if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        SelectObject(dc, font);
    const RECT& item = draw.rcItem;
    const int height = item.bottom - item.top;
    // The list is as wide as its widest row.
    int widest = 0;
    for (int32_t i = 0; i < m_model->getRowCount(); ++i) {
        const CString text = m_model->getRowText(i);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 2 * height + 10));
    COLORREF background = GetBkColor(dc);
    if (draw.itemState & ODS_SELECTED) {
        background = GetSysColor(COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    chartListFill(dc, RECT{item.left + 2 * height + 2, item.top, item.right, item.bottom}, background);
    const CString text = m_model->getRowText(row);
    RECT textRect{item.left + 2 * height + 7, item.top, item.right, item.bottom};
    DrawTextW(dc, text.GetString(), text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
    const RECT cell{item.left + 2, item.top + 2, item.left + 30, item.bottom - 2};
    chartListFill(dc, cell, condition->riserColour & 0xFFFFFF);
    HBRUSH black = CreateSolidBrush(0);
    FrameRect(dc, &cell, black);
    DeleteObject(black);
    RestoreDC(dc, saved);
}

BOOL ChartHighlightingListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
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

BOOL ChartHighlightingListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_KEYDOWN && wParam == VK_DELETE && GetCurSel() >= 0) {
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageW(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(RemoveButton), BN_CLICKED),
                reinterpret_cast<LPARAM>(m_hWnd));
        *result = 0;
        return TRUE;
    }
    return VDDListBox::OnWndMsg(message, wParam, lParam, result);
}
