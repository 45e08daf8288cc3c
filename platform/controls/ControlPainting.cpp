#include "platform/controls/ControlPainting.h"

#include "platform/base/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <cstdlib>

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

} // namespace

void PaintControl(HWND window, int backgroundColour, const std::vector<std::u16string>& lines, int selectedLine,
                  bool framed)
{
    std::vector<bool> selected(lines.size(), false);
    if (selectedLine >= 0 && static_cast<size_t>(selectedLine) < lines.size())
        selected[static_cast<size_t>(selectedLine)] = true;
    PaintControlLines(window, backgroundColour, lines, selected, framed);
}

void PaintControlLines(HWND window, int backgroundColour, const std::vector<std::u16string>& lines,
                       const std::vector<bool>& selectedLines, bool framed)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        fillWith(dc, client, backgroundColour, false);
        SetBkMode(dc, TRANSPARENT);
        int textColour = IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        for (size_t i = 0; i < lines.size(); ++i) {
            int top = static_cast<int>(i) * ControlLineHeight;
            bool selected = i < selectedLines.size() && selectedLines[i];
            if (selected)
                fillWith(dc, RECT{0, top, client.right, top + ControlLineHeight}, COLOR_HIGHLIGHT, false);
            SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : textColour));
            TextOutW(dc, ControlTextInset, top + 1, lines[i].c_str(), static_cast<int32_t>(lines[i].size()));
        }
        if (framed)
            fillWith(dc, client, COLOR_WINDOWTEXT, true);
    }
    EndPaint(window, &paint);
}

size_t ControlCaretFromX(HWND, std::u16string_view text, int x)
{
    if (text.empty() || x <= ControlTextInset)
        return 0;
    // Measured on a context like the one painting gets, in the same font.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return 0;
    std::vector<INT> extents(text.size());
    INT fit = 0;
    SIZE size;
    BOOL measured = GetTextExtentExPointW(dc, text.data(), static_cast<int32_t>(text.size()), 0, &fit,
                                          extents.data(), &size);
    DeleteDC(dc);
    if (!measured)
        return 0;
    int wanted = x - ControlTextInset;
    size_t best = 0;
    int bestDistance = wanted;
    for (size_t place = 1; place <= text.size(); ++place) {
        // A caret never stands between the two halves of a surrogate pair.
        if (place < text.size() && StartsSurrogatePair(text, place - 1))
            continue;
        int distance = std::abs(extents[place - 1] - wanted);
        if (distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}
