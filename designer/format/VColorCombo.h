#pragma once
// A drop-down list of named colours, each item a swatch and a name with a
// ColourListEntry as its data, owned by the control (deleted with its
// window). The caller fills it after the dialog is initialised: the
// standard entries, and entries of its own ("Default color" with the
// default mark, "No color" with the no-colour mark).
#include "designer/format/ColourListEntry.h"
#include "platform/user/OwnerDraw.h"
#include "widgets/combos/CSComboBox.h"

class VColorCombo : public CSComboBox {
    DECLARE_DYNAMIC(VColorCombo)
public:
    VColorCombo() = default;

    // Adds an item holding a new entry; its index, or the control's negative answer when it refused it.
    int addColour(uint32_t colour, const CString& name);
    int addEntry(const ColourListEntry& entry);
    // The sixteen named colours and "Custom" (white), in that order.
    void addStandardColours();
    // The first item whose colour word equals `colour` in all 32 bits; -1 for none.
    int findColour(uint32_t colour) const;
    // Selects findColour's item and returns the control's answer; -1, the selection kept, for none.
    int selectColour(uint32_t colour);
    // The item's entry; null for no such item.
    ColourListEntry* entryAt(int index) const;

    void MeasureItem(MEASUREITEMSTRUCT* measure);
    void DrawItem(const DRAWITEMSTRUCT* draw);
    // CompareColourListEntries of two items' entries (their item data), for a sorted control.
    int CompareItem(ULONG_PTR firstData, ULONG_PTR secondData) const;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void deleteEntries();
};
