#include "widgets/lists/ImageListBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Windows.h"
#include "platform/user/SystemColors.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(ImageListBox, CSListBox)

namespace {

// The room a full item rectangle keeps after the text.
constexpr int imageListBoxTextMargin = 4;
// The text stands this far below the item's top.
constexpr int imageListBoxTextTop = 2;

} // namespace

int32_t ImageListBox::setItemCounts(int32_t imageWidth, int32_t spaceAfterImage, int32_t gapBeforeText,
    int32_t rowHeight)
{
    (void)rowHeight;
    m_imageWidth = static_cast<uint16_t>(imageWidth);
    m_spaceAfterImage = static_cast<uint16_t>(spaceAfterImage);
    m_gapBeforeText = static_cast<uint16_t>(gapBeforeText);
    const int32_t sum = imageWidth + spaceAfterImage + gapBeforeText;
    m_textOffset = static_cast<uint16_t>(sum);
    return sum;
}

int32_t ImageListBox::addItem(const CString& text, uint32_t value, int16_t imageIndex)
{
    if (m_hWnd && !m_comboList && AddString(text.GetString()) < 0)
        return -1;
    m_items.push_back(ImageItem{text, value, imageIndex});
    return getItemCount() - 1;
}

void ImageListBox::deleteItem(int32_t index)
{
    if (index < 0 || index >= getItemCount())
        return;
    if (m_hWnd && !m_comboList)
        DeleteString(static_cast<UINT>(index));
    m_items.erase(m_items.begin() + index);
}

BOOL ImageListBox::takeOverComboList(HWND list)
{
    if (m_hWnd || !list || !SubclassWindow(list))
        return FALSE;
    m_comboList = true;
    return TRUE;
}

void ImageListBox::measureItem(MEASUREITEMSTRUCT& measure) const
{
    measure.itemHeight = m_rowHeight;
}

void ImageListBox::drawItem(const DRAWITEMSTRUCT& draw) const
{
    const auto index = static_cast<int32_t>(draw.itemID);
    if (!draw.hDC || index < 0 || index >= getItemCount())
        return;
    const ImageItem& item = getItem(index);
    const RECT& cell = draw.rcItem;
    if (m_imageList && item.imageIndex != -1) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(m_imageList, &width, &height);
        ImageList_Draw(m_imageList, item.imageIndex, draw.hDC, cell.left,
                       cell.top + (cell.bottom - cell.top - height) / 2, ILD_TRANSPARENT);
    }
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ previousFont = font ? SelectObject(draw.hDC, font) : nullptr;
    const int left = cell.left + m_imageWidth + m_spaceAfterImage + m_gapBeforeText;
    const int top = cell.top + imageListBoxTextTop;
    SIZE extent{};
    GetTextExtentPoint32W(draw.hDC, item.text.GetString(), item.text.GetLength(), &extent);
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const RECT behind{left, top, left + extent.cx, top + extent.cy};
    HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(draw.hDC));
    FillRect(draw.hDC, &behind, brush);
    DeleteObject(brush);
    const COLORREF previousColour =
        selected ? SetTextColor(draw.hDC, GetSysColor(COLOR_HIGHLIGHTTEXT)) : GetTextColor(draw.hDC);
    const int previousMode = SetBkMode(draw.hDC, TRANSPARENT);
    TextOutW(draw.hDC, left, top, item.text.GetString(), item.text.GetLength());
    SetBkMode(draw.hDC, previousMode);
    SetTextColor(draw.hDC, previousColour);
    if (previousFont)
        SelectObject(draw.hDC, previousFont);
}

int ImageListBox::getItemTextRect(int index, RECT* rect)
{
    const int answer = GetItemRect(index, rect);
    if (answer == LB_ERR || index < 0 || index >= getItemCount())
        return answer;
    rect->right = std::max<LONG>(rect->right,
                                 rect->left + m_textOffset + textWidth(getItem(index).text) + imageListBoxTextMargin);
    return answer;
}

CString ImageListBox::getTipText(int index)
{
    return index >= 0 && index < getItemCount() ? getItem(index).text : CString();
}

BOOL ImageListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    if (message == WM_MEASUREITEM && lParam) {
        measureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_DRAWITEM && lParam) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return FALSE;
}
