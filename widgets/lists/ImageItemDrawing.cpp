#include "widgets/lists/ImageItemDrawing.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Windows.h"

namespace {

// The text stands this far below the row's top.
constexpr int imageItemTextTop = 2;

} // namespace

void DrawImageItem(const DRAWITEMSTRUCT& draw, int left, HIMAGELIST images, int imageIndex, const CString& text,
                   int textOffset)
{
    if (!draw.hDC)
        return;
    const RECT& row = draw.rcItem;
    if (images && imageIndex != -1) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(images, &width, &height);
        ImageList_Draw(images, imageIndex, draw.hDC, left, row.top + (row.bottom - row.top - height) / 2,
                       ILD_TRANSPARENT);
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ previousFont = font ? SelectObject(draw.hDC, font) : nullptr;
    const int x = left + textOffset;
    const int y = row.top + imageItemTextTop;
    SIZE extent{};
    GetTextExtentPoint32W(draw.hDC, text.GetString(), text.GetLength(), &extent);
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const RECT behind{x, y, x + extent.cx, y + extent.cy};
    HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(draw.hDC));
    FillRect(draw.hDC, &behind, brush);
    DeleteObject(brush);
    const COLORREF previousColour =
        selected ? SetTextColor(draw.hDC, GetSysColor(COLOR_HIGHLIGHTTEXT)) : GetTextColor(draw.hDC);
    const int previousMode = SetBkMode(draw.hDC, TRANSPARENT);
    TextOutW(draw.hDC, x, y, text.GetString(), text.GetLength());
    SetBkMode(draw.hDC, previousMode);
    SetTextColor(draw.hDC, previousColour);
    if (previousFont)
        SelectObject(draw.hDC, previousFont);
}
