/*
 * Pairs the rows of an owner-drawn list box with item records in a vector, where a record's
 * position equals its row number. Adding goes through the window first, because its answer decides
 * where the record is placed; emptying and WM_DESTROY drop the records. Drawing requests arrive as
 * child notifications and look up their record by row, so a row without a record is left
 * unpainted.
 */
#include "designer/format/VGridGroupListbox.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VGridGroupListbox, CListBox)

namespace {

// The text starts 5 pixels in and the selection box 3, so the box stands out 2 pixels to the left
// of the text, matching its reach on the right.
constexpr int gridGroupTextIndent = 5;
constexpr int gridGroupBoxIndent = 3;
constexpr int gridGroupBoxReach = 2;
constexpr COLORREF gridGroupFrameColour = 0x000000;

} // namespace

VGridGroupListbox::~VGridGroupListbox() = default;

int VGridGroupListbox::addItem(const CString& name, uint32_t colour, const CString& alias)
{
    auto item = std::make_unique<VGridGroupListboxItem>(VGridGroupListboxItem{name, colour, alias});
    // The control chooses the row, which in a sorted list may lie in the middle: if it answers 1
    // among three items, the record goes in before the old record 1. Without a window the record
    // goes to the end.
    const int index = m_hWnd ? AddString(name.GetString()) : static_cast<int>(m_items.size());
    // LB_ERR and LB_ERRSPACE are negative; the caller gets the code and the new record is freed.
    if (index < 0)
        return index;
    m_items.insert(m_items.begin() + std::min<size_t>(static_cast<size_t>(index), m_items.size()), std::move(item));
    return index;
}

VGridGroupListboxItem* VGridGroupListbox::getItem(int index) const
{
    // The sign is tested before the cast, as -1 would otherwise turn into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < m_items.size() ? m_items[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

void VGridGroupListbox::setItemColour(int index, uint32_t colour)
{
    VGridGroupListboxItem* item = getItem(index);
    if (!item)
        return;
    item->colour = colour;
    RECT rect{};
    if (m_hWnd && GetItemRect(index, &rect) >= 0)
        ::InvalidateRect(m_hWnd, &rect, TRUE);
}

uint32_t VGridGroupListbox::getItemColour(int index) const
{
    const VGridGroupListboxItem* item = getItem(index);
    return item ? item->colour : NoColour;
}

void VGridGroupListbox::setItemAlias(int index, const CString& alias)
{
    if (VGridGroupListboxItem* item = getItem(index))
        item->alias = alias;
}

void VGridGroupListbox::getItemAlias(int index, CString& alias) const
{
    const VGridGroupListboxItem* item = getItem(index);
    alias = item ? item->alias : CString();
}

bool VGridGroupListbox::isAliasInUse(const CString& alias) const
{
    // All records are compared, so an item's own present alias counts as in use too.
    for (const std::unique_ptr<VGridGroupListboxItem>& item : m_items) {
        if (item->alias == alias) {
            CString message;
            message.LoadString(AliasInUseId);
            message.Replace(u"%1s", alias.GetString());
            MessageBoxW(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
    }
    return false;
}

void VGridGroupListbox::deleteAllItems()
{
    // The records go first; should a row be drawn before the reset, drawItem finds no record and
    // returns.
    m_items.clear();
    if (m_hWnd)
        ResetContent();
}

BOOL VGridGroupListbox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CListBox::OnWndMsg(message, wParam, lParam, result);
    if (message == WM_DESTROY)
        m_items.clear();
    return handled;
}

BOOL VGridGroupListbox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM && lParam) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (result)
            *result = TRUE;
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}

void VGridGroupListbox::drawItem(const DRAWITEMSTRUCT& draw) const
{
    // For an empty list itemID is -1 as an unsigned value; the cast turns it back into -1, which
    // getItem answers with null.
    const VGridGroupListboxItem* item = getItem(static_cast<int>(draw.itemID));
    CDC* dc = draw.hDC ? CDC::FromHandle(draw.hDC) : nullptr;
    if (!item || !dc)
        return;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const RECT& rect = draw.rcItem;
    // Losing the selection also comes as ODA_SELECT, and refilling the whole row is what wipes the
    // old highlight box. A mere focus change skips the fill.
    if (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool coloured = item->colour != NoColour;
        dc->FillSolidRect(&rect, coloured ? item->colour : GetSysColor(COLOR_WINDOW));
        if (coloured) {
            CBrush frame(gridGroupFrameColour);
            dc->FrameRect(&rect, &frame);
        }
    }
    const SIZE text = dc->GetTextExtent(item->name.GetString(), item->name.GetLength());
    const int height = rect.bottom - rect.top;
    // Centres the text: a row 20 high with text 14 high gives a margin of 3. The selection box
    // below takes half of it, 1 pixel, above and below the text. Text taller than the row starts
    // at its top edge.
    const int margin = height > text.cy ? (height - text.cy) / 2 : 0;
    const int x = rect.left + gridGroupTextIndent;
    const int y = rect.top + margin;
    if (draw.itemState & ODS_SELECTED) {
        const RECT box{rect.left + gridGroupBoxIndent, y - margin / 2, x + text.cx + gridGroupBoxReach,
            y + text.cy + margin / 2};
        dc->FillSolidRect(&box, GetSysColor(COLOR_HIGHLIGHT));
        CBrush frame(gridGroupFrameColour);
        dc->FrameRect(&box, &frame);
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    dc->TextOut(x, y, item->name);
    // Brings back the text colour and background mode, so the focus rectangle is drawn with the
    // DC's own settings.
    dc->RestoreDC(saved);
    // DrawFocusRect works by XOR: the call on gaining focus shows the rectangle and the same call
    // on losing it takes it away, so the focus state need not be tested.
    if (draw.itemAction & ODA_FOCUS)
        dc->DrawFocusRect(&rect);
}
