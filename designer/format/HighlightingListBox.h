#pragma once
// The highlighting expert's list of conditions: each row a sample cell
// showing "ab12" as the condition shows the field (its font style, font
// colour, background and border), then the condition's text, drawn from
// the dialog's model (the row's string is that text, for the keyboard and
// the list's width). Rows are dragged to change the priority. The same
// sample fills the dialog's "Sample:" frame.
#include "designer/format/ConditionListBox.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/OwnerDraw.h"

class HighlightingDialogModel;
class HighlightingItem;

// The colours a condition's default colour words stand for: the field
// object's own font colour and background.
struct HighlightingSampleColours {
    COLORREF font = 0;
    COLORREF background = 0xFFFFFF;
};

// Draws the sample of the condition into `rect`: the background, the
// border's lines (single or double, by side) and "ab12" centred in the
// font colour and style, in the context's font.
void DrawHighlightingSample(HDC dc, const RECT& rect, const HighlightingItem& condition,
    const HighlightingSampleColours& colours);

class HighlightingListBox : public ConditionListBox {
    DECLARE_DYNAMIC(HighlightingListBox)
public:
    static constexpr int RowHeight = 24;

    HighlightingListBox() = default;

    // Not owned; it outlives the list.
    void setModel(const HighlightingDialogModel* model) { m_model = model; }
    void setSampleColours(const HighlightingSampleColours& colours) { m_colours = colours; }

    void MeasureItem(MEASUREITEMSTRUCT* measure) const override;
    void DrawItem(const DRAWITEMSTRUCT& draw) override;

private:
    const HighlightingDialogModel* m_model = nullptr;
    HighlightingSampleColours m_colours;
};
