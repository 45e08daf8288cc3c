/*
 * Draws a text, a bitmap or a callback's picture, either directly or through a mask that is then
 * recoloured. With no state flag set, DrawStateW sends the picture straight to the target.
 * Otherwise it draws the picture on a white off-screen canvas, and drawStatePaintShape sets a
 * target pixel wherever the canvas is no longer white. The off-screen context and canvas belong to
 * DrawStateW until it deletes them.
 */
#include "platform/gdi/DrawState.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/SystemColors.h"

#include <string>

namespace {

constexpr UINT drawStateKindMask = 0x000F;
// DSS_NORMAL is 0, so a picture is drawn as it is when none of these bits is set.
constexpr UINT drawStateStateMask = DSS_UNION | DSS_DISABLED | DSS_MONO;
constexpr COLORREF drawStateShapeBackground = 0xFFFFFF;

struct DrawStateText {
    std::u16string shown;
    // Index into shown of the character to underline, or -1 for none.
    int mnemonic = -1;
};

DrawStateText drawStateTextOf(LPARAM data, WPARAM wData, UINT flags)
{
    const auto* text = reinterpret_cast<const char16_t*>(data);
    if (!text)
        return {};
    // A count of 0 means the text is null-terminated; any other count is used as it stands,
    // without looking for a terminator.
    std::u16string_view whole = wData ? std::u16string_view(text, wData) : std::u16string_view(text);
    if ((flags & drawStateKindMask) != DST_PREFIXTEXT)
        return {std::u16string(whole), -1};
    MnemonicText stripped = StripMnemonicPrefix(whole);
    return {stripped.shown, (flags & DSS_HIDEPREFIX) ? -1 : stripped.mnemonic};
}

void drawStateUnderline(HDC dc, int32_t x, int32_t y, const DrawStateText& text, COLORREF colour)
{
    if (text.mnemonic < 0 || static_cast<size_t>(text.mnemonic) >= text.shown.size())
        return;
    // The underline runs from the width of the text before the mnemonic to the width of the text
    // including it. With widths of 12 and 20, it covers x + 12 up to x + 20.
    SIZE before{};
    SIZE through{};
    TEXTMETRICW metrics{};
    if (!GetTextExtentPoint32W(dc, text.shown.c_str(), text.mnemonic, &before) ||
        !GetTextExtentPoint32W(dc, text.shown.c_str(), text.mnemonic + 1, &through) ||
        !GetTextMetricsW(dc, &metrics))
        return;
    // One pixel high, one row below the baseline offset tmAscent, which takes y as the top of the
    // text.
    RECT line{x + before.cx, y + metrics.tmAscent + 1, x + through.cx, y + metrics.tmAscent + 2};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &line, brush);
    DeleteObject(brush);
}

void drawStateDrawText(HDC dc, int32_t x, int32_t y, const DrawStateText& text, UINT flags, COLORREF colour)
{
    if (!(flags & DSS_PREFIXONLY))
        TextOutW(dc, x, y, text.shown.c_str(), static_cast<int32_t>(text.shown.size()));
    drawStateUnderline(dc, x, y, text, colour);
}

SIZE drawStateBitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    // A zero size makes DrawStateW return FALSE when the caller gave no size of its own.
    if (!bitmap || GetObjectW(bitmap, sizeof info, &info) == 0)
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

bool drawStateBlitBitmap(HDC dc, int32_t x, int32_t y, int32_t cx, int32_t cy, HBITMAP bitmap)
{
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return false;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    bool drawn = BitBlt(dc, x, y, cx, cy, memory, 0, 0, SRCCOPY) != FALSE;
    SelectObject(memory, previous);
    DeleteDC(memory);
    return drawn;
}

// The owner's drawing over what the context holds there: copied out,
// drawn on at its origin, copied back.
bool drawStateDrawComplex(HDC dc, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int32_t x, int32_t y, int32_t cx,
                 int32_t cy)
{
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP canvas = memory ? CreateCompatibleBitmap(dc, cx, cy) : nullptr;
    if (!canvas) {
        if (memory)
            DeleteDC(memory);
        return false;
    }
    // A new memory context starts with default attributes, so the font, colours and background
    // mode are carried over for the procedure to draw as it would on dc.
    HGDIOBJ previous = SelectObject(memory, canvas);
    SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
    SetTextColor(memory, GetTextColor(dc));
    SetBkColor(memory, GetBkColor(dc));
    SetBkMode(memory, GetBkMode(dc));
    BitBlt(memory, 0, 0, cx, cy, dc, x, y, SRCCOPY);
    bool drawn = proc(memory, data, wData, cx, cy) != FALSE;
    // When the procedure fails, its canvas is dropped and dc keeps what it showed before.
    if (drawn)
        BitBlt(dc, x, y, cx, cy, memory, 0, 0, SRCCOPY);
    // The canvas must be out of the context before DeleteObject can free it.
    SelectObject(memory, previous);
    DeleteObject(canvas);
    DeleteDC(memory);
    return drawn;
}

// The shape in black on white, cx by cy: the text's strokes, the bitmap's
// pixels, or what the procedure draws.
HDC drawStateShapeContext(HDC dc, HBITMAP& canvas, int32_t cx, int32_t cy)
{
    HDC memory = CreateCompatibleDC(dc);
    canvas = memory ? CreateCompatibleBitmap(dc, cx, cy) : nullptr;
    if (!canvas) {
        if (memory)
            DeleteDC(memory);
        return nullptr;
    }
    // The canvas stays selected when this returns; the caller deletes the context first and the
    // canvas after it.
    SelectObject(memory, canvas);
    PatBlt(memory, 0, 0, cx, cy, WHITENESS);
    SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    return memory;
}

COLORREF drawStateBrushColour(HDC dc, HBRUSH brush)
{
    LOGBRUSH logical{};
    // Without a usable brush the text colour stands in.
    if (brush && GetObjectW(brush, sizeof logical, &logical) == sizeof logical)
        return logical.lbColor;
    return GetTextColor(dc);
}

void drawStatePaintShape(HDC dc, HDC shape, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags, COLORREF colour)
{
    // Any pixel that is not pure white counts as covered, so a light grey one is painted in the
    // full colour too.
    auto covered = [&](int32_t px, int32_t py) {
        COLORREF pixel = GetPixel(shape, px, py);
        return pixel != CLR_INVALID && pixel != drawStateShapeBackground;
    };
    // The highlight pass must finish before the shadow pass. A covered pixel (3, 3) lights (4, 4),
    // and if (4, 4) is covered as well, the shadow then replaces the light there.
    if (flags & DSS_DISABLED) {
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
        for (int32_t py = 0; py < cy; ++py)
            for (int32_t px = 0; px < cx; ++px)
                if (covered(px, py))
                    SetPixelV(dc, x + px + 1, y + py + 1, light);
        for (int32_t py = 0; py < cy; ++py)
            for (int32_t px = 0; px < cx; ++px)
                if (covered(px, py))
                    SetPixelV(dc, x + px, y + py, dark);
        return;
    }
    // DSS_MONO overrides DSS_UNION. The dither counts from the shape's own corner, so (0, 0) and
    // (1, 1) are painted and (1, 0) is not.
    const bool dithered = (flags & DSS_UNION) && !(flags & DSS_MONO);
    for (int32_t py = 0; py < cy; ++py)
        for (int32_t px = 0; px < cx; ++px)
            if (covered(px, py) && (!dithered || (px + py) % 2 == 0))
                SetPixelV(dc, x + px, y + py, colour);
}

} // namespace

BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int32_t x, int32_t y,
                int32_t cx, int32_t cy, UINT flags)
{
    const UINT kind = flags & drawStateKindMask;
    if (!dc || kind == DST_ICON || kind > DST_BITMAP)
        return FALSE;
    const bool isText = kind == DST_TEXT || kind == DST_PREFIXTEXT;
    const DrawStateText text = isText ? drawStateTextOf(data, wData, flags) : DrawStateText{};
    const auto bitmap = reinterpret_cast<HBITMAP>(data);
    if (cx == 0 || cy == 0) {
        SIZE size{0, 0};
        if (isText)
            GetTextExtentPoint32W(dc, text.shown.c_str(), static_cast<int32_t>(text.shown.size()), &size);
        else if (kind == DST_BITMAP)
            size = drawStateBitmapSize(bitmap);
        // Only a dimension given as 0 is replaced. A DST_COMPLEX picture has no size of its own,
        // so a 0 there fails the next test.
        cx = cx ? cx : size.cx;
        cy = cy ? cy : size.cy;
    }
    if (cx <= 0 || cy <= 0 || (kind == DST_COMPLEX && !proc))
        return FALSE;

    if (!(flags & drawStateStateMask)) {
        // A procedure takes precedence over the kind: even with DST_TEXT it does the drawing, and
        // the text then serves only for measuring.
        if (proc)
            return drawStateDrawComplex(dc, proc, data, wData, x, y, cx, cy) ? TRUE : FALSE;
        if (isText) {
            drawStateDrawText(dc, x, y, text, flags, GetTextColor(dc));
            return TRUE;
        }
        return drawStateBlitBitmap(dc, x, y, cx, cy, bitmap) ? TRUE : FALSE;
    }

    HBITMAP canvas = nullptr;
    HDC shape = drawStateShapeContext(dc, canvas, cx, cy);
    if (!shape)
        return FALSE;
    bool drawn = true;
    if (proc)
        drawn = proc(shape, data, wData, cx, cy) != FALSE;
    else if (isText)
        drawStateDrawText(shape, 0, 0, text, flags, RGB(0, 0, 0));
    else
        drawn = drawStateBlitBitmap(shape, 0, 0, cx, cy, bitmap);
    if (drawn)
        drawStatePaintShape(dc, shape, x, y, cx, cy, flags, drawStateBrushColour(dc, brush));
    // The context goes first because the canvas is still selected in it.
    DeleteDC(shape);
    DeleteObject(canvas);
    return drawn ? TRUE : FALSE;
}
