/*
 * Draws or measures a line by cutting it at its tabs and moving a pen from piece to piece. Both
 * public functions run the same walk and differ only in whether it draws, so a measured width
 * matches the drawn one as long as the text starts at its tab origin.
 */
#include "platform/controls/TabbedText.h"

#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"

#include <algorithm>
#include <string_view>

namespace {

// Stops every this many average character widths when none are given.
constexpr int tabbedDefaultStopCharacters = 8;

// The stops belong to the caller and are only read during the call. The average width is at least
// 1, which keeps the default spacing above 0.
struct TabbedLayout {
    int tabCount;
    const INT* stops;
    int averageWidth;
    int spaceWidth;
};

// The stop a tab at `position` (from the origin) moves on to.
int nextTabStop(const TabbedLayout& layout, int position)
{
    int spacing = 0;
    if (layout.tabCount <= 0 || !layout.stops)
        spacing = tabbedDefaultStopCharacters * layout.averageWidth;
    else if (layout.tabCount == 1)
        spacing = layout.stops[0] > 0 ? layout.stops[0] : tabbedDefaultStopCharacters * layout.averageWidth;
    if (spacing > 0)
        return (std::max(0, position) / spacing + 1) * spacing;
    if (layout.tabCount > 1) {
        for (int i = 0; i < layout.tabCount; ++i)
            if (layout.stops[i] > position)
                return layout.stops[i];
    }
    // At least one pixel, so a tab moves the pen even if the space measured 0.
    return position + std::max(1, layout.spaceWidth);
}

int tabbedPieceWidth(HDC dc, std::u16string_view text)
{
    SIZE extent{};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &extent);
    return extent.cx;
}

// Walks the text's pieces between tabs, drawing them when `draw`; the
// answer as TabbedTextOutW's.
LONG layOutTabbedText(HDC dc, int x, int y, LPCWSTR text, int count, int tabCount, const INT* stops, int tabOrigin,
                      bool draw)
{
    if (!dc || !text)
        return 0;
    const std::u16string_view line =
        count < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const TabbedLayout layout{tabCount, stops, std::max<int>(1, metrics.tmAveCharWidth), tabbedPieceWidth(dc, u" ")};
    int pen = x;
    size_t start = 0;
    // The bound includes the end, so a text ending in a tab still gets its last, empty piece and
    // leaves by the break below.
    while (start <= line.size()) {
        const size_t tab = std::min(line.find(u'\t', start), line.size());
        const std::u16string_view piece = line.substr(start, tab - start);
        if (draw && !piece.empty())
            TextOutW(dc, pen, y, piece.data(), static_cast<int32_t>(piece.size()));
        pen += tabbedPieceWidth(dc, piece);
        if (tab == line.size())
            break;
        // Stops count from the origin, not from x. With the origin at 0, one stop of 50 and a
        // piece of 30 drawn from 10, the pen goes from 40 to 50.
        pen = tabOrigin + nextTabStop(layout, pen - tabOrigin);
        start = tab + 1;
    }
    // The width includes the gaps made by tabs, not only the pieces.
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(pen - x), static_cast<WORD>(metrics.tmHeight)));
}

} // namespace

LONG TabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int tabCount, const INT* stops, int tabOrigin)
{
    return layOutTabbedText(dc, x, y, text, count, tabCount, stops, tabOrigin, true);
}

DWORD GetTabbedTextExtentW(HDC dc, LPCWSTR text, int count, int tabCount, const INT* stops)
{
    return static_cast<DWORD>(layOutTabbedText(dc, 0, 0, text, count, tabCount, stops, 0, false));
}
