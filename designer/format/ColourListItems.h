#pragma once
// What the designer's two colour lists (VColorCombo, VColorList) share:
// their standard entries, and how an item is measured and drawn, a swatch
// of its colour and its name.
#include "designer/format/ColourListEntry.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/OwnerDraw.h"

#include <vector>

// The seventeen entries both lists start with: the sixteen named colours
// and "Custom", white until the caller gives it the colour the user chose.
std::vector<ColourListEntry> StandardColourListEntries();

// The height of an item: 16 pixels without dialog font substitution, else
// the line height of the control's font in the substituted face and size
// plus 3.
int MeasureColourListItem(HWND control);

// The swatch of an item rectangle: 18 pixels from left + 2, 2 pixels in from the top and bottom.
RECT ColourListSwatchRect(const RECT& item);
// The colour the swatch of an entry shows: 0xFFFFFFFF as the window colour,
// otherwise the colour word without its default or its no-colour mark.
COLORREF ColourListSwatchColour(uint32_t colourWord);
// Draws the item (a swatch and the entry's name; a disabled item in grey,
// a selected one on the highlight). Null entry: nothing is drawn.
void DrawColourListItem(const DRAWITEMSTRUCT& item, const ColourListEntry* entry);

// How a list box or a combo box keeps each item's entry as its item data,
// owned by the item: the control kind's messages, and what both lists do
// with them.
struct ColourItemData {
    UINT getCount;
    UINT getData;
    UINT setData;
    // Gives the item at `index` (the control's answer to adding it) the
    // entry, which it owns from then on; a negative index (the control
    // refused the item) deletes the entry. The index either way.
    int adopt(HWND control, int index, ColourListEntry* entry) const;
    // The item's entry; null for no such item.
    ColourListEntry* entryAt(HWND control, int index) const;
    // The first item whose colour word equals `colour` in all 32 bits; -1 for none.
    int find(HWND control, uint32_t colour) const;
    // Deletes every item's entry, leaving the items without one.
    void deleteAll(HWND control) const;
};
extern const ColourItemData ListBoxColourItems;
extern const ColourItemData ComboBoxColourItems;

// CompareColourListEntries of two items' entries (their item data); 0 when either has none.
int CompareColourListItems(ULONG_PTR firstData, ULONG_PTR secondData);
