/*
 * Keeps one image index for each row of an owner-drawn combo box and paints picture and text
 * together when a draw message is reflected to the control. attach has to succeed first, since the
 * other calls send to the window it subclasses. addItem and resetContent change the strings and
 * the index vector in step; rows are paired with pictures by position alone, so a string added or
 * deleted by a direct combo box message shifts the pairing.
 */
#include "widgets/combos/ImageDropDownList.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemColors.h"
#include "platform/user/Windows.h"
#include "widgets/lists/ImageItemDrawing.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(ImageDropDownList, CComboBox)

BOOL ImageDropDownList::attach(int id, CWnd* parent)
{
    if (!SubclassDlgItem(static_cast<UINT>(id), parent))
        return FALSE;
    // The rows were measured as the template made the control, before it was ours.
    ::SendMessageW(m_hWnd, CB_SETITEMHEIGHT, 0, RowHeight);
    return TRUE;
}

void ImageDropDownList::resetContent()
{
    ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0);
    m_itemImages.clear();
}

int32_t ImageDropDownList::addItem(const CString& text, int imageIndex)
{
    // A sorted combo box can place the string before existing rows, so its answer decides where
    // the image goes: images 4, 7 and an answer of 1 give 4, imageIndex, 7.
    const auto index = static_cast<int32_t>(::SendMessageW(m_hWnd, CB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(text.GetString())));
    // CB_ERR and CB_ERRSPACE are both negative and become the one failure value, with no image
    // stored.
    if (index < 0)
        return -1;
    // The position is capped at the vector's end, as inserting beyond it is undefined; the vector
    // is shorter when the combo box held strings not added here.
    m_itemImages.insert(m_itemImages.begin() + std::min<size_t>(static_cast<size_t>(index), m_itemImages.size()),
        imageIndex);
    return index;
}

int ImageDropDownList::getItemImage(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_itemImages.size() ? m_itemImages[static_cast<size_t>(index)]
                                                                           : -1;
}

void ImageDropDownList::drawItem(const DRAWITEMSTRUCT& draw) const
{
    // An item id of -1 means that there is no row to draw, as in an empty combo box.
    if (!draw.hDC || draw.itemID == static_cast<UINT>(-1))
        return;
    const auto index = static_cast<int32_t>(draw.itemID);
    CString text;
    if (GetLBText(index, text) < 0)
        return;
    const bool disabled = (draw.itemState & ODS_DISABLED) != 0;
    HBRUSH background = CreateSolidBrush(GetSysColor(disabled ? COLOR_3DFACE : COLOR_WINDOW));
    FillRect(draw.hDC, &draw.rcItem, background);
    DeleteObject(background);
    const COLORREF before = SetTextColor(draw.hDC, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    const COLORREF behind = SetBkColor(draw.hDC, GetSysColor(disabled ? COLOR_3DFACE : COLOR_WINDOW));
    DrawImageItem(draw, draw.rcItem.left + ImageLeft, m_images, getItemImage(index), text, TextOffset);
    SetBkColor(draw.hDC, behind);
    SetTextColor(draw.hDC, before);
}

BOOL ImageDropDownList::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result)
{
    if (message == WM_MEASUREITEM && lParam) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemHeight = std::max<UINT>(measure->itemHeight, RowHeight);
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
