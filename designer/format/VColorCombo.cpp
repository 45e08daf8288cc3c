/*
 * Fills, searches and paints an owner-drawn combo box whose items each point to a ColourListEntry
 * allocated here. Work on the items goes through ComboBoxColourItems, which is given the window
 * handle on each call, so the class keeps no list of its own. Requests to paint and measure arrive
 * through OnChildNotify, and WM_DESTROY is the moment the entries are freed.
 */
#include "designer/format/VColorCombo.h"

#include "designer/format/ColourListItems.h"

IMPLEMENT_DYNAMIC(VColorCombo, CSComboBox)

int VColorCombo::addColour(uint32_t colour, const CString& name)
{
    return addEntry(ColourListEntry(colour, name));
}

int VColorCombo::addEntry(const ColourListEntry& entry)
{
    // The item's text comes from the copy itself, and adopt receives AddString's answer, a refusal
    // included, along with that copy.
    auto* copy = new ColourListEntry(entry);
    return ComboBoxColourItems.adopt(m_hWnd, AddString(copy->name().GetString()), copy);
}

void VColorCombo::addStandardColours()
{
    for (const ColourListEntry& entry : StandardColourListEntries())
        addEntry(entry);
}

ColourListEntry* VColorCombo::entryAt(int index) const
{
    return ComboBoxColourItems.entryAt(m_hWnd, index);
}

int VColorCombo::findColour(uint32_t colour) const
{
    return ComboBoxColourItems.find(m_hWnd, colour);
}

int VColorCombo::selectColour(uint32_t colour)
{
    const int index = findColour(colour);
    // Setting the selection to -1 would clear it, so an unknown colour returns before the control
    // is asked.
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
    return CompareColourListItems(firstData, secondData);
}

void VColorCombo::deleteEntries()
{
    ComboBoxColourItems.deleteAll(m_hWnd);
}

BOOL VColorCombo::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DESTROY) {
        const BOOL handled = CSComboBox::OnWndMsg(message, wParam, lParam, result);
        // deleteAll works through m_hWnd, so the entries go while the window handle is still
        // valid.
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
