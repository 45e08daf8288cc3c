/*
 * Draws one line by taking out the prefix characters, measuring what is left and placing it in the
 * rectangle for ExtTextOutW. The stripping step remembers which character is to be underlined, and
 * a pen in the text colour draws that line afterwards. The caller's own pen is selected back
 * before the return.
 */
#include "platform/gdi/TextDrawing.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <string>

namespace {

struct TextDrawingPrefixedText {
    std::u16string shown;
    // Index into `shown` in UTF-16 units, -1 for no underline.
    int underlined = -1;
};

TextDrawingPrefixedText textDrawingWithoutPrefixes(std::u16string_view text)
{
    TextDrawingPrefixedText result;
    for (size_t i = 0; i < text.size(); ++i) {
        // An & at the very end has nothing to mark and is kept. "&Save &As" becomes "Save As" with
        // index 0, as the first mark wins; "R&&D" becomes "R&D" with no underline.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && result.underlined < 0)
                result.underlined = static_cast<int>(result.shown.size());
        }
        result.shown.push_back(text[i]);
    }
    return result;
}

} // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    if (!dc || !text || !rect)
        return 0;
    std::u16string_view whole = count < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));
    TextDrawingPrefixedText line = format & DT_NOPREFIX ? TextDrawingPrefixedText{std::u16string(whole), -1} : textDrawingWithoutPrefixes(whole);
    SIZE extent{};
    GetTextExtentPoint32W(dc, line.shown.c_str(), static_cast<int32_t>(line.shown.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // At least the font's height, so an empty text still has a line's height.
    const LONG height = std::max<LONG>(extent.cy, metrics.tmHeight);
    if (format & DT_CALCRECT) {
        rect->right = rect->left + extent.cx;
        rect->bottom = rect->top + height;
        return static_cast<int>(height);
    }
    LONG x = rect->left;
    // Centring wins when both flags are given. A text wider than the rectangle makes the
    // difference negative and sticks out on both sides, where ETO_CLIPPED cuts it.
    if (format & DT_CENTER)
        x = rect->left + (rect->right - rect->left - extent.cx) / 2;
    else if (format & DT_RIGHT)
        x = rect->right - extent.cx;
    LONG y = rect->top;
    if (format & DT_VCENTER)
        y = rect->top + (rect->bottom - rect->top - height) / 2;
    else if (format & DT_BOTTOM)
        y = rect->bottom - height;
    ExtTextOutW(dc, x, y, ETO_CLIPPED, rect, line.shown.c_str(), static_cast<UINT>(line.shown.size()), nullptr);
    if (line.underlined >= 0) {
        SIZE before{};
        SIZE through{};
        // Two prefix widths bound the character: for index 1 in "File" the line runs from the
        // width of "F" to that of "Fi".
        GetTextExtentPoint32W(dc, line.shown.c_str(), line.underlined, &before);
        GetTextExtentPoint32W(dc, line.shown.c_str(), line.underlined + 1, &through);
        HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
        HGDIOBJ previous = SelectObject(dc, pen);
        MoveToEx(dc, x + before.cx, y + metrics.tmAscent + 1, nullptr);
        LineTo(dc, x + through.cx, y + metrics.tmAscent + 1);
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
    return static_cast<int>(height);
}
