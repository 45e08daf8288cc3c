#include "designer/format/VColorCombo.h"

#include "designer/format/ColourListItems.h"
#include "platform/controls/ListMessages.h"

IMPLEMENT_DYNAMIC(VColorCombo, CSComboBox)

int VColorCombo::addColour(uint32_t colour, const CString& name)
{
    return addEntry(ColourListEntry(colour, name));
}

int VColorCombo::addEntry(const ColourListEntry& entry)
{
    auto* copy = new ColourListEntry(entry);
    const int index = AddString(copy->name().GetString());
    if (index < 0) {
        // The control refused the item: the entry has no item to own it.
        delete copy;
        return index;
    }
    SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(copy));
    return index;
}

void VColorCombo::addStandardColours()
{
    for (const ColourListEntry& entry : StandardColourListEntries())
        addEntry(entry);
}

ColourListEntry* VColorCombo::entryAt(int index) const
{
    if (!m_hWnd || index < 0 || index >= GetCount())
        return nullptr;
    const LRESULT data = SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index));
    return data == CB_ERR ? nullptr : reinterpret_cast<ColourListEntry*>(data);
}

int VColorCombo::findColour(uint32_t colour) const
{
    const int count = m_hWnd ? GetCount() : 0;
    for (int i = 0; i < count; ++i)
        if (const ColourListEntry* entry = entryAt(i); entry && entry->colour() == colour)
            return i;
    return -1;
}

int VColorCombo::selectColour(uint32_t colour)
{
    const int index = findColour(colour);
    return index < 0 ? -1 : SetCurSel(index);
}

void VColorCombo::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    if (measure)
        measure->itemHeight = static_cast<UINT>(MeasureColourListItem(m_hWnd));
}

void VColorCombo::DrawItem(const DRAWITEMSTRUCT* draw)
{
    // An empty control draws its selection field with item -1: no entry to read.
    if (draw && static_cast<int>(draw->itemID) >= 0)
        DrawColourListItem(*draw, entryAt(static_cast<int>(draw->itemID)));
}

int VColorCombo::CompareItem(ULONG_PTR firstData, ULONG_PTR secondData) const
{
    const auto* first = reinterpret_cast<const ColourListEntry*>(firstData);
    const auto* second = reinterpret_cast<const ColourListEntry*>(secondData);
    return first && second ? CompareColourListEntries(*first, *second) : 0;
}

void VColorCombo::deleteEntries()
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        delete entryAt(i);
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(i), 0);
    }
}

BOOL VColorCombo::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DESTROY) {
        const BOOL handled = CSComboBox::OnWndMsg(message, wParam, lParam, result);
        deleteEntries();
        return handled;
    }
    return CSComboBox::OnWndMsg(message, wParam, lParam, result);
}

BOOL VColorCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return CSComboBox::OnChildNotify(message, wParam, lParam, result);
}
