#pragma once
// The chart colour format dialog's list of conditions: each row a cell of
// the condition's riser colour in a black frame, then the condition's text,
// drawn from the dialog's model (the row's string is that text, for the
// keyboard and the list's width). Rows are dragged to change the priority.
#include "designer/format/ConditionListBox.h"
#include "platform/user/OwnerDraw.h"

class VChtColorFmtDialogModel;

class ChartHighlightingListBox : public ConditionListBox {
    DECLARE_DYNAMIC(ChartHighlightingListBox)
public:
    ChartHighlightingListBox() = default;

    // Not owned; it outlives the list.
    void setModel(const VChtColorFmtDialogModel* model) { m_model = model; }
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    void MeasureItem(MEASUREITEMSTRUCT* measure) const override;
    void DrawItem(const DRAWITEMSTRUCT& draw) override;

private:
    const VChtColorFmtDialogModel* m_model = nullptr;
    int m_rowHeight = 24;
};
