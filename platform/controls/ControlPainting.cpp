/*
 * Paints a control in one pass between BeginPaint and EndPaint: background, lines, an owner's
 * field, drop button, scroll bar and frame, in that order, so that later parts lie over earlier
 * ones. PaintControl turns a single selected index into a list of flags and leaves the drawing to
 * PaintControlLines. ControlCaretFromX goes the other way, from a pixel to a place in the text,
 * and relies on the same font and left inset as the painting. Nothing is kept between calls, so
 * each call reads colours, font and scroll position afresh from the window.
 */
#include "platform/controls/ControlPainting.h"

#include "platform/base/Utf.h"
#include "platform/controls/TabbedText.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cstdlib>

namespace {

// `colour` is a system colour index (COLOR_...), not an RGB value. The brush lives only for this
// call.
void fillWith(HDC dc, const RECT& rect, int colour, bool frame)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    if (frame)
        FrameRect(dc, &rect, brush);
    else
        FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A line under the character at `index` of the text drawn at (x, y).
void underlineCharacter(HDC dc, int x, int y, const std::u16string& text, int index, COLORREF colour)
{
    // The default mnemonic of -1 ends here, as does an index past the text.
    if (index < 0 || static_cast<size_t>(index) >= text.size())
        return;
    SIZE before;
    SIZE through;
    TEXTMETRICW metrics;
    // The character's left and right edges are the widths of the text before it and through it:
    // with 12 and 19 pixels and x at 2, the line runs from 14 to 21.
    if (!GetTextExtentPoint32W(dc, text.c_str(), index, &before) ||
        !GetTextExtentPoint32W(dc, text.c_str(), index + 1, &through) || !GetTextMetricsW(dc, &metrics))
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    const int baseline = y + metrics.tmAscent + 1;
    MoveToEx(dc, x + before.cx, baseline, nullptr);
    LineTo(dc, x + through.cx, baseline);
    // The pen has to leave the context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// A button of the scroll bar's width at the right end with a small arrow pointing down.
void paintDropButton(HDC dc, const RECT& client)
{
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    // In a client area narrower than the button, the button shrinks to fit instead of starting
    // left of the client area.
    RECT button{std::max<LONG>(client.left, client.right - width), client.top, client.right, client.bottom};
    fillWith(dc, button, COLOR_BTNFACE, false);
    fillWith(dc, button, COLOR_BTNSHADOW, true);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ previous = SelectObject(dc, pen);
    const int middle = (button.left + button.right) / 2;
    const int top = (button.top + button.bottom) / 2 - 2;
    // LineTo leaves out its end point, so the rows are 7, 5, 3 and 1 pixels wide and narrow to a
    // tip.
    for (int row = 0; row < 4; ++row) {
        MoveToEx(dc, middle - 3 + row, top + row, nullptr);
        LineTo(dc, middle + 4 - row, top + row);
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// The strip below the client area with a thumb as wide as the shown part of the range.
void paintHorizontalBar(HWND window, HDC dc, const RECT& client)
{
    RECT strip{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    fillWith(dc, strip, COLOR_SCROLLBAR, false);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(window, SB_HORZ, &minimum, &maximum);
    // Both ends of the range count: 0 to 299 is 300 positions.
    const int range = maximum - minimum + 1;
    const int width = client.right - client.left;
    if (range <= 0 || width <= 0)
        return;
    // A width of 100 over a range of 400 gives a thumb of 25 and a travel of 300; position 150
    // then puts the thumb at 75 * 150 / 300 = 37. A range no wider than the strip gives a thumb
    // that fills it. The travel of at least 1 keeps the division and the clamp valid.
    const int thumb = std::max(8, width * width / std::max(range, width));
    const int travel = std::max(1, range - width);
    const int left = (width - thumb) * std::clamp(GetScrollPos(window, SB_HORZ) - minimum, 0, travel) / travel;
    RECT thumbRect{client.left + left, strip.top + 1, client.left + left + thumb, strip.bottom - 1};
    fillWith(dc, thumbRect, COLOR_BTNFACE, false);
    fillWith(dc, thumbRect, COLOR_BTNSHADOW, true);
}

} // namespace

void PaintControl(HWND window, int backgroundColour, const std::vector<std::u16string>& lines, int selectedLine,
                  bool framed, const ControlPaintOptions& options)
{
    // An index outside the lines, such as -1, leaves every flag unset and so highlights nothing.
    std::vector<bool> selected(lines.size(), false);
    if (selectedLine >= 0 && static_cast<size_t>(selectedLine) < lines.size())
        selected[static_cast<size_t>(selectedLine)] = true;
    PaintControlLines(window, backgroundColour, lines, selected, framed, options);
}

void PaintControlLines(HWND window, int backgroundColour, const std::vector<std::u16string>& lines,
                       const std::vector<bool>& selectedLines, bool framed, const ControlPaintOptions& options)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
        int textColour = IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        // These are set before the parent is asked, so whatever its handler leaves alone on the
        // context keeps the control's own values.
        SetTextColor(dc, GetSysColor(textColour));
        SetBkColor(dc, GetSysColor(backgroundColour));
        SetBkMode(dc, OPAQUE);
        HWND parent = GetParent(window);
        HBRUSH brush = options.colourMessage && parent
            ? reinterpret_cast<HBRUSH>(SendMessageW(parent, options.colourMessage, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(window)))
            : nullptr;
        // The parent's colours, when it gave a brush; else the control's own, text on its background.
        COLORREF lineColour = GetSysColor(textColour);
        if (brush) {
            FillRect(dc, &client, brush);
            // A disabled control stays grey even when the parent chose a text colour.
            lineColour = IsWindowEnabled(window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
        } else {
            fillWith(dc, client, backgroundColour, false);
            // Without a brush, any background mode the parent set is overruled, and the text lets
            // the fill show through.
            SetBkMode(dc, TRANSPARENT);
        }
        // Remembered because a selected line switches to TRANSPARENT; the end of each pass puts it
        // back for the next line.
        const int lineMode = GetBkMode(dc);
        for (size_t i = 0; i < lines.size(); ++i) {
            int top = static_cast<int>(i) * ControlLineHeight;
            // The flags may be fewer than the lines; a line without one counts as not selected.
            bool selected = i < selectedLines.size() && selectedLines[i];
            if (selected) {
                fillWith(dc, RECT{0, top, client.right, top + ControlLineHeight}, COLOR_HIGHLIGHT, false);
                SetBkMode(dc, TRANSPARENT);
            }
            COLORREF colour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : lineColour;
            SetTextColor(dc, colour);
            // Centred and right-aligned placement below replaces this value, so scrollX moves only
            // lines that stay left-aligned.
            int left = ControlTextInset - options.scrollX;
            const bool centredLine = i == 0 && (options.centreHorizontally || options.centreVertically);
            if (centredLine || options.alignment != ControlLineAlignment::Left) {
                SIZE extent{};
                GetTextExtentPoint32W(dc, lines[i].c_str(), static_cast<int32_t>(lines[i].size()), &extent);
                const int width = client.right - client.left;
                // In a width of 100, text 40 wide starts at 30 when centred and at 58 when
                // right-aligned. Text too wide for the area starts at the inset, so its beginning
                // stays visible.
                if (options.alignment == ControlLineAlignment::Centre || (i == 0 && options.centreHorizontally))
                    left = std::max(ControlTextInset, (width - extent.cx) / 2);
                else if (options.alignment == ControlLineAlignment::Right)
                    left = std::max(ControlTextInset, width - ControlTextInset - extent.cx);
                if (i == 0 && options.centreVertically)
                    top = std::max(0, (client.bottom - client.top - ControlLineHeight) / 2);
            }
            // Tab stops are counted from `left`, so they move along with scrolled text.
            if (options.expandTabs)
                TabbedTextOutW(dc, left, top + 1, lines[i].c_str(), static_cast<int>(lines[i].size()),
                               static_cast<int>(options.tabStops.size()), options.tabStops.data(), left);
            else
                TextOutW(dc, left, top + 1, lines[i].c_str(), static_cast<int32_t>(lines[i].size()));
            if (i == options.mnemonicLine)
                underlineCharacter(dc, left, top + 1, lines[i], options.mnemonic, colour);
            SetBkMode(dc, lineMode);
        }
        if (options.drawField) {
            RECT field = client;
            // Takes the button's width off first, then one pixel on each side for the frame: a
            // client area 100 wide with a 17 pixel button leaves 1 to 82 for the field.
            if (options.dropButton)
                field.right = std::max<LONG>(field.left, field.right - GetSystemMetrics(SM_CXVSCROLL));
            InflateRect(&field, -1, -1);
            options.drawField(dc, field);
        }
        if (options.dropButton)
            paintDropButton(dc, client);
        if (IsScrollBarShown(window, SB_HORZ))
            paintHorizontalBar(window, dc, client);
        // Drawn last, so the frame's line stays whole where the field or the button touches the
        // edge.
        if (framed)
            fillWith(dc, client, COLOR_WINDOWTEXT, true);
        if (previousFont)
            SelectObject(dc, previousFont);
    }
    // Outside the test above, so each BeginPaint is paired with an EndPaint even when it gave no
    // context.
    EndPaint(window, &paint);
}

size_t ControlCaretFromX(HWND window, std::u16string_view text, int x)
{
    if (text.empty() || x <= ControlTextInset)
        return 0;
    HDC dc = CreateControlMeasuringContext(window);
    if (!dc)
        return 0;
    std::vector<INT> extents(text.size());
    INT fit = 0;
    SIZE size;
    BOOL measured = GetTextExtentExPointW(dc, text.data(), static_cast<int32_t>(text.size()), 0, &fit,
                                          extents.data(), &size);
    // Deleted before the result is looked at, so a failed measurement does not leak the context.
    DeleteDC(dc);
    if (!measured)
        return 0;
    int wanted = x - ControlTextInset;
    size_t best = 0;
    // Place 0 is the first candidate, at distance `wanted` from the text's start.
    int bestDistance = wanted;
    for (size_t place = 1; place <= text.size(); ++place) {
        // A caret never stands between the two halves of a surrogate pair.
        if (place < text.size() && StartsSurrogatePair(text, place - 1))
            continue;
        // extents[n] is the width of the first n + 1 units, so place p stands at extents[p - 1].
        // With extents 8, 16, 24 and 13 wanted, the distances are 5, 3 and 11 and place 2 wins. On
        // a tie the earlier place stays.
        int distance = std::abs(extents[place - 1] - wanted);
        if (distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

HDC CreateControlMeasuringContext(HWND window)
{
    // A context like the one painting gets, in the same font.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    // A control that was given no font is measured in the context's default one, which is also
    // what painting then uses.
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))
        SelectObject(dc, font);
    return dc;
}
