#include "widgets/lists/ImageListBox.h"

#include "platform/controls/ListMessages.h"
#include "widgets/lists/ImageItemDrawing.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(ImageListBox, CSListBox)

namespace {

// The room a full item rectangle keeps after the text.
constexpr int imageListBoxTextMargin = 4;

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
    if (index < 0 || index >= getItemCount())
        return;
    const ImageItem& item = getItem(index);
    DrawImageItem(draw, draw.rcItem.left, m_imageList, item.imageIndex, item.text, m_textOffset);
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
