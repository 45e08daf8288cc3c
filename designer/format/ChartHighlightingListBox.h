#pragma once
// The chart colour format dialog's list of conditions: each row a cell of
// the condition's riser colour in a black frame, then the condition's text,
// drawn from the dialog's model (the row's string is that text, for the
// keyboard and the list's width). Rows are dragged to change the priority.
#include "designer/format/VDDListBox.h"
#include "platform/user/OwnerDraw.h"

class VChtColorFmtDialogModel;

class ChartHighlightingListBox : public VDDListBox {
    DECLARE_DYNAMIC(ChartHighlightingListBox)
public:
    ChartHighlightingListBox() = default;

    // Not owned; it outlives the list.
    void setModel(const VChtColorFmtDialogModel* model) { m_model = model; }
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    void MeasureItem(MEASUREITEMSTRUCT* measure) const;
    void DrawItem(const DRAWITEMSTRUCT& draw);

    // The dialog's Remove button, which Delete presses while a row is selected.
    static constexpr int RemoveButton = 17364;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    const VChtColorFmtDialogModel* m_model = nullptr;
    int m_rowHeight = 24;
};
