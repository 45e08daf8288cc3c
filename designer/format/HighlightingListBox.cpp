/*
 * Draws the rows of a condition list and the sample cell at the left of each. DrawItem fetches the
 * row's condition from the model, has the base class's beginRow start the row, then writes the
 * condition's text and calls DrawHighlightingSample for the cell. The sample function takes all it
 * needs as arguments and knows neither list nor model. Both functions bracket their work with
 * SaveDC and RestoreDC, so the colours, background mode and selected objects they change do not
 * leak into later drawing.
 */
#include "designer/format/HighlightingListBox.h"

#include "designer/format/HighlightingDialogModel.h"
#include "fields/objects/HighlightingItem.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/SystemColors.h"

#include <algorithm>
#include <array>

IMPLEMENT_DYNAMIC(HighlightingListBox, ConditionListBox)

namespace {

// A side marked with anything but 0 gets its outer line; 2 adds a second line further in.
constexpr int highlightingNoLine = 0;
constexpr int highlightingDoubleLine = 2;

// The lines of border kinds 1 to 8: left, right, top, bottom.
constexpr std::array<std::array<int, 4>, 8> highlightingBorderLines = {{
    {0, 0, 0, 0},
    {1, 1, 1, 1},
    {2, 2, 2, 2},
    {0, 0, 0, 1},
    {0, 0, 0, 2},
    {0, 0, 1, 0},
    {0, 0, 2, 0},
    {1, 1, 1, 2},
}};

void highlightingFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// One side's line, `inset` pixels in from the rectangle's edge.
void highlightingSide(HDC dc, const RECT& rect, int side, int inset)
{
    // A RECT's right and bottom lie one past its last pixel, hence the - 1. LineTo leaves out its
    // end point, hence the + 1 in the calls below; without it the bottom right corner of a full
    // box would stay open.
    const int left = rect.left + inset;
    const int right = rect.right - 1 - inset;
    const int top = rect.top + inset;
    const int bottom = rect.bottom - 1 - inset;
    switch (side) {
    case 0:
        MoveToEx(dc, left, top, nullptr);
        LineTo(dc, left, bottom + 1);
        break;
    case 1:
        MoveToEx(dc, right, top, nullptr);
        LineTo(dc, right, bottom + 1);
        break;
    case 2:
        MoveToEx(dc, left, top, nullptr);
        LineTo(dc, right + 1, top);
        break;
    default:
        MoveToEx(dc, left, bottom, nullptr);
        LineTo(dc, right + 1, bottom);
        break;
    }
}

COLORREF highlightingColour(uint32_t word, COLORREF byDefault)
{
    // The default flag is tested first and wins when both flags are set. The final mask strips the
    // flag bits, leaving the 24 bits of a COLORREF.
    if (word & HighlightingItem::DefaultColour)
        return byDefault;
    if (word & HighlightingItem::NoColour)
        return GetSysColor(COLOR_WINDOW);
    return word & 0xFFFFFF;
}

} // namespace

void DrawHighlightingSample(HDC dc, const RECT& rect, const HighlightingItem& condition,
    const HighlightingSampleColours& colours)
{
    const int saved = SaveDC(dc);
    highlightingFill(dc, rect, highlightingColour(condition.backgroundColour, colours.background));
    const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    // The check also guards the table index: any other kind draws no border.
    if (condition.borderKind >= 1 && condition.borderKind <= 8) {
        HPEN pen = CreatePen(PS_SOLID, 1, 0);
        HGDIOBJ previousPen = SelectObject(dc, pen);
        const auto& lines = highlightingBorderLines[static_cast<size_t>(condition.borderKind - 1)];
        for (int side = 0; side < 4; ++side) {
            if (lines[static_cast<size_t>(side)] == highlightingNoLine)
                continue;
            highlightingSide(dc, inner, side, 0);
            // In a row from 0 to 24 the sample ends at 23 and inner at 22, so a double bottom line
            // runs at y = 21 and y = 19 with one clear pixel between.
            if (lines[static_cast<size_t>(side)] == highlightingDoubleLine)
                highlightingSide(dc, inner, side, 2);
        }
        // The pen must leave the context before it is deleted; the font below is handled the same
        // way.
        SelectObject(dc, previousPen);
        DeleteObject(pen);
    }
    // Style 0 keeps the font as it is; 1 to 4 regular, italic, bold, bold italic.
    HFONT styled = nullptr;
    HGDIOBJ previousFont = nullptr;
    if (condition.fontStyle >= 1 && condition.fontStyle <= 4) {
        LOGFONTW font{};
        // Starting from the context's current font keeps its face and size. If it cannot be read
        // or the styled copy cannot be made, previousFont stays null and the sample text is drawn
        // in the current font.
        if (GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) != 0) {
            font.lfItalic = condition.fontStyle == 2 || condition.fontStyle == 4 ? 1 : 0;
            font.lfWeight = condition.fontStyle >= 3 ? FW_BOLD : FW_NORMAL;
            styled = CreateFontIndirectW(&font);
            previousFont = styled ? SelectObject(dc, styled) : nullptr;
        }
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, highlightingColour(condition.fontColour, colours.font));
    RECT text = inner;
    DrawTextW(dc, u"ab12", 4, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (previousFont)
        SelectObject(dc, previousFont);
    if (styled)
        DeleteObject(styled);
    RestoreDC(dc, saved);
}

void HighlightingListBox::MeasureItem(MEASUREITEMSTRUCT* measure) const
{
    if (measure)
        measure->itemHeight = RowHeight;
}

void HighlightingListBox::DrawItem(const DRAWITEMSTRUCT& draw)
{
    // An empty list can ask for item -1, which arrives unsigned; the cast restores the sign for
    // the check below.
    const auto row = static_cast<int32_t>(draw.itemID);
    const HighlightingItem* condition = m_model ? m_model->getRow(row) : nullptr;
    if (row < 0 || !condition || !draw.hDC)
        return;
    HDC dc = draw.hDC;
    const int saved = SaveDC(dc);
    const RECT& item = draw.rcItem;
    const int height = item.bottom - item.top;
    const COLORREF background = beginRow(dc, draw, m_model->getRowCount(),
        [this](int i) { return m_model->getRowText(i); }, 2 * height + 10);
    // The fill covers the whole row, so it has to come before the text and the sample.
    highlightingFill(dc, item, background);
    SetBkMode(dc, TRANSPARENT);
    const CString text = m_model->getRowText(row);
    // In a 24-pixel row the sample spans left + 1 to left + 50 and the text starts at left + 55.
    RECT textRect{item.left + 2 * height + 7, item.top, item.right, item.bottom};
    DrawTextW(dc, text.GetString(), text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
    DrawHighlightingSample(dc, RECT{item.left + 1, item.top + 1, item.left + 2 * height + 2, item.bottom - 1},
        *condition, m_colours);
    RestoreDC(dc, saved);
}
