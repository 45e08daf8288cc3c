/*
 * Keeps a list box of colour swatches in step with the ColourListEntry objects its items point to.
 * Items are added, found and freed through ListBoxColourItems by window handle, while
 * OnChildNotify brings in the paint and measure requests. The entries live until WM_DESTROY.
 */
#include "designer/format/VColorList.h"

#include "designer/format/ColourListItems.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VColorList, CListBox)

int VColorList::addColour(uint32_t colour, const CString& name)
{
    auto* copy = new ColourListEntry(colour, name);
    return ListBoxColourItems.adopt(m_hWnd, AddString(copy->name().GetString()), copy);
}

void VColorList::addStandardColours()
{
    // Only the colour and the name of a standard entry pass into the list; addColour builds a new
    // entry from them.
    for (const ColourListEntry& entry : StandardColourListEntries())
        addColour(entry.colour(), entry.name());
}

ColourListEntry* VColorList::entryAt(int index) const
{
    return ListBoxColourItems.entryAt(m_hWnd, index);
}

int VColorList::findColour(uint32_t colour) const
{
    return ListBoxColourItems.find(m_hWnd, colour);
}

int VColorList::selectColour(uint32_t colour)
{
    const int index = findColour(colour);
    // A list box takes -1 as a request to drop the selection, so a colour that is not found must
    // not reach SetCurSel.
    return index < 0 ? -1 : SetCurSel(index);
}

void VColorList::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    if (measure)
        measure->itemHeight = static_cast<UINT>(MeasureColourListItem(m_hWnd));
}

void VColorList::DrawItem(const DRAWITEMSTRUCT* draw)
{
    // A request for no item (-1) has no entry to read.
    if (!draw || static_cast<int>(draw->itemID) < 0)
        return;
    // The names are written in the list's own font (a list box's drawing
    // context starts with the system's).
    const int saved = SaveDC(draw->hDC);
    // WM_GETFONT answers null for a control that uses the system font; the context then keeps the
    // font it came with.
    if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        SelectObject(draw->hDC, font);
    DrawColourListItem(*draw, entryAt(static_cast<int>(draw->itemID)));
    // The context belongs to the sender of the request, so the selected font is taken out again
    // before returning.
    RestoreDC(draw->hDC, saved);
}

int VColorList::CompareItem(ULONG_PTR firstData, ULONG_PTR secondData) const
{
    return CompareColourListItems(firstData, secondData);
}

void VColorList::deleteEntries()
{
    ListBoxColourItems.deleteAll(m_hWnd);
}

BOOL VColorList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DESTROY) {
        const BOOL handled = CListBox::OnWndMsg(message, wParam, lParam, result);
        // The handle must still be valid here, as deleteAll reaches the entries through the
        // window.
        deleteEntries();
        return handled;
    }
    return CListBox::OnWndMsg(message, wParam, lParam, result);
}

BOOL VColorList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}
