#pragma once
// The owner-drawn, draggable list of conditions the highlighting and chart
// colour dialogs share: its rows are drawn by the subclass from the
// dialog's model, the list is as wide as its widest row, and Delete presses
// the dialog's Remove button while a row is selected.
#include "designer/format/VDDListBox.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/OwnerDraw.h"

#include <functional>

class ConditionListBox : public VDDListBox {
    DECLARE_DYNAMIC(ConditionListBox)
public:
    // The dialog's Remove button, which Delete presses while a row is selected.
    static constexpr int RemoveButton = 17364;

    ConditionListBox() = default;

    virtual void MeasureItem(MEASUREITEMSTRUCT* measure) const = 0;
    virtual void DrawItem(const DRAWITEMSTRUCT& draw) = 0;

protected:
    // The start of a row's drawing: the list's font chosen, the list made as
    // wide as the widest of `rowCount` texts after `lead` pixels, and the
    // selected row's text colour set; answers the row's background.
    COLORREF beginRow(HDC dc, const DRAWITEMSTRUCT& draw, int rowCount, const std::function<CString(int)>& textOf,
        int lead);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
