#include "designer/format/VColorList.h"

#include "designer/format/ColourListItems.h"
#include "platform/controls/ListMessages.h"

IMPLEMENT_DYNAMIC(VColorList, CListBox)

int VColorList::addColour(uint32_t colour, const CString& name)
{
    auto* copy = new ColourListEntry(colour, name);
    const int index = AddString(copy->name().GetString());
    if (index < 0) {
        // The control refused the item: the entry has no item to own it.
        delete copy;
        return index;
    }
    SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(copy));
    return index;
}

void VColorList::addStandardColours()
{
    for (const ColourListEntry& entry : StandardColourListEntries())
        addColour(entry.colour(), entry.name());
}

ColourListEntry* VColorList::entryAt(int index) const
{
    if (!m_hWnd || index < 0 || index >= GetCount())
        return nullptr;
    const LRESULT data = SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index));
    return data == LB_ERR ? nullptr : reinterpret_cast<ColourListEntry*>(data);
}

int VColorList::findColour(uint32_t colour) const
{
    const int count = m_hWnd ? GetCount() : 0;
    for (int i = 0; i < count; ++i)
        if (const ColourListEntry* entry = entryAt(i); entry && entry->colour() == colour)
            return i;
    return -1;
}

int VColorList::selectColour(uint32_t colour)
{
    const int index = findColour(colour);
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
    if (draw && static_cast<int>(draw->itemID) >= 0)
        DrawColourListItem(*draw, entryAt(static_cast<int>(draw->itemID)));
}

int VColorList::CompareItem(ULONG_PTR firstData, ULONG_PTR secondData) const
{
    const auto* first = reinterpret_cast<const ColourListEntry*>(firstData);
    const auto* second = reinterpret_cast<const ColourListEntry*>(secondData);
    return first && second ? CompareColourListEntries(*first, *second) : 0;
}

void VColorList::deleteEntries()
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        delete entryAt(i);
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
    }
}

BOOL VColorList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DESTROY) {
        const BOOL handled = CListBox::OnWndMsg(message, wParam, lParam, result);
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
