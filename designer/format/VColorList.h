#pragma once
// A list box of named colours, each item a swatch and a name with a
// ColourListEntry as its data, owned by the control (deleted with its
// window); the chart colour format dialog's list. The same operations as
// VColorCombo, through the list box messages.
#include "designer/format/ColourListEntry.h"
#include "platform/mfc/windows/CListBox.h"
#include "platform/user/OwnerDraw.h"

class VColorList : public CListBox {
    DECLARE_DYNAMIC(VColorList)
public:
    VColorList() = default;

    int addColour(uint32_t colour, const CString& name);
    void addStandardColours();
    int findColour(uint32_t colour) const;
    int selectColour(uint32_t colour);
    ColourListEntry* entryAt(int index) const;

    void MeasureItem(MEASUREITEMSTRUCT* measure);
    void DrawItem(const DRAWITEMSTRUCT* draw);
    int CompareItem(ULONG_PTR firstData, ULONG_PTR secondData) const;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void deleteEntries();
};
