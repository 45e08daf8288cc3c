#include "platform/controls/ControlPainting.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

namespace {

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
    if (index < 0 || static_cast<size_t>(index) >= text.size())
        return;
    SIZE before;
    SIZE through;
    TEXTMETRICW metrics;
    if (!GetTextExtentPoint32W(dc, text.c_str(), index, &before) ||
        !GetTextExtentPoint32W(dc, text.c_str(), index + 1, &through) || !GetTextMetricsW(dc, &metrics))
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    const int baseline = y + metrics.tmAscent + 1;
    MoveToEx(dc, x + before.cx, baseline, nullptr);
    LineTo(dc, x + through.cx, baseline);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

} // namespace

void PaintControl(HWND window, int backgroundColour, const std::vector<std::u16string>& lines, int selectedLine,
                  bool framed, const ControlPaintOptions& options)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
        int textColour = IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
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
            lineColour = IsWindowEnabled(window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
        } else {
            fillWith(dc, client, backgroundColour, false);
            SetBkMode(dc, TRANSPARENT);
        }
        const int lineMode = GetBkMode(dc);
        for (size_t i = 0; i < lines.size(); ++i) {
            int top = static_cast<int>(i) * ControlLineHeight;
            bool selected = static_cast<int>(i) == selectedLine;
            if (selected) {
                fillWith(dc, RECT{0, top, client.right, top + ControlLineHeight}, COLOR_HIGHLIGHT, false);
                SetBkMode(dc, TRANSPARENT);
            }
            COLORREF colour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : lineColour;
            SetTextColor(dc, colour);
            TextOutW(dc, 2, top + 1, lines[i].c_str(), static_cast<int32_t>(lines[i].size()));
            if (i == 0)
                underlineCharacter(dc, 2, top + 1, lines[i], options.mnemonic, colour);
            SetBkMode(dc, lineMode);
        }
        if (framed)
            fillWith(dc, client, COLOR_WINDOWTEXT, true);
        if (previousFont)
            SelectObject(dc, previousFont);
    }
    EndPaint(window, &paint);
}
