/*
 * Draws the rows of a condition list from the dialog's model: a framed colour cell at the left and
 * the condition's text to its right. The row height set here is used both for the list's items and
 * for measuring. The base class starts each row and supplies the background colour that the text
 * part is filled with.
 */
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

IMPLEMENT_DYNAMIC(ChartHighlightingListBox, ConditionListBox)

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
    // Zero or a negative height falls back to 24.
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
    // An empty list box can ask for item -1, which turns negative here and draws nothing.
    const auto row = static_cast<int32_t>(draw.itemID);
    const ChartHighlightingItem* condition = m_model ? m_model->getRow(row) : nullptr;
    if (row < 0 || !condition || !draw.hDC)
        return;
    HDC dc = draw.hDC;
    const int saved = SaveDC(dc);
    const RECT& item = draw.rcItem;
    const int height = item.bottom - item.top;
    const COLORREF background = beginRow(dc, draw, m_model->getRowCount(),
        [this](int i) { return m_model->getRowText(i); }, 2 * height + 10);
    SetBkMode(dc, TRANSPARENT);
    // The text part scales with the row: at height 24 its fill starts 50 pixels in and its text
    // 55.
    chartListFill(dc, RECT{item.left + 2 * height + 2, item.top, item.right, item.bottom}, background);
    const CString text = m_model->getRowText(row);
    RECT textRect{item.left + 2 * height + 7, item.top, item.right, item.bottom};
    DrawTextW(dc, text.GetString(), text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
    // The cell is 28 pixels wide at any row height.
    const RECT cell{item.left + 2, item.top + 2, item.left + 30, item.bottom - 2};
    // Drops the top byte, keeping the plain 0x00BBGGRR colour.
    chartListFill(dc, cell, condition->riserColour & 0xFFFFFF);
    HBRUSH black = CreateSolidBrush(0);
    FrameRect(dc, &cell, black);
    DeleteObject(black);
    RestoreDC(dc, saved);
}
