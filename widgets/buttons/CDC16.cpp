/*
 * Draws button images, text and edges on the device context given to the constructor. For an
 * image, sourceRect finds the cell from the values set by setImageGeometry, and drawImage copies
 * it from a memory context in the look that the kind flags ask for. drawEdge works inward from the
 * rectangle, ring by ring, taking its colours from the object's table or from the system.
 */
#include "widgets/buttons/CDC16.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <cstring>

namespace {

// Past this a bitmap is taken to be a strip of 16-pixel images.
constexpr LONG cdc16LargestSide = 1024;
constexpr LONG cdc16StripSide = 16;
// The brushed look's raster operation: the brush where the source is black.
constexpr DWORD cdc16BrushWhereBlack = 0x00B8074A;

// Greys of the embossed look's background, which stay undrawn.
bool cdc16Background(COLORREF colour)
{
    return colour == RGB(192, 192, 192) || colour == RGB(223, 223, 223) || colour == RGB(255, 255, 255);
}

COLORREF cdc16Mapped(COLORREF colour)
{
    // Only these four exact colours follow the system scheme; others are drawn as they are.
    switch (colour) {
    case RGB(0, 0, 0):
        return GetSysColor(COLOR_BTNTEXT);
    case RGB(128, 128, 128):
        return GetSysColor(COLOR_BTNSHADOW);
    case RGB(192, 192, 192):
        return GetSysColor(COLOR_BTNFACE);
    case RGB(255, 255, 255):
        return GetSysColor(COLOR_BTNHIGHLIGHT);
    default:
        return colour;
    }
}

} // namespace

void CDC16::defaultColours(COLORREF colours[CDC16ColourCount])
{
    // Blackens the whole table first, so an entry not set below still has a defined colour.
    std::fill(colours, colours + CDC16ColourCount, RGB(0, 0, 0));
    colours[CDC16FaceUp] = GetSysColor(COLOR_BTNFACE);
    colours[CDC16FacePushed] = GetSysColor(COLOR_BTNFACE);
    colours[CDC16OuterLight] = GetSysColor(COLOR_BTNHIGHLIGHT);
    colours[CDC16InnerLight] = GetSysColor(COLOR_BTNFACE);
    colours[CDC16InnerDark] = GetSysColor(COLOR_BTNSHADOW);
    colours[CDC16OuterDark] = RGB(0, 0, 0);
    colours[CDC16Frame] = GetSysColor(COLOR_BTNTEXT);
    colours[CDC16Black] = RGB(0, 0, 0);
}

CDC16::CDC16(CDC* dc, const COLORREF* colours) : m_dc(dc), m_resources(AfxGetResourceHandle())
{
    // A whole table is copied, so the caller's array must hold CDC16ColourCount entries.
    if (colours)
        std::memcpy(m_colours, colours, sizeof m_colours);
    else
        defaultColours(m_colours);
}

void CDC16::setImageGeometry(int16_t mode, int16_t cellWidth, int16_t cellHeight, int16_t index, int16_t)
{
    m_mode = mode;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_index = index;
}

void CDC16::getImageRect(HBITMAP bitmap, RECT* out, int what)
{
    if (!out)
        return;
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof info, &info) == 0) {
        *out = RECT{0, 0, 0, 0};
        return;
    }
    const RECT whole{0, 0, info.bmWidth, info.bmHeight};
    // Cells apply only in mode 1 with positive sizes, which also keeps the divisions below from
    // dividing by zero.
    if (m_mode != 1 || m_cellWidth <= 0 || m_cellHeight <= 0 || what == CDC16WholeBitmap) {
        *out = whole;
        return;
    }
    if (what == CDC16CellAtOrigin) {
        *out = RECT{0, 0, m_cellWidth, m_cellHeight};
        return;
    }
    // A bitmap narrower than one cell still counts as one column. With a 64-pixel-wide bitmap, 16
    // by 16 cells and index 5, there are 4 columns; the cell is column 1, row 1, and the rectangle
    // is 16, 16, 32, 32.
    const int32_t columns = std::max<int32_t>(1, info.bmWidth / m_cellWidth);
    m_cellX = static_cast<int16_t>(m_index % columns);
    m_cellY = static_cast<int16_t>(m_index / columns);
    m_cellX = static_cast<int16_t>(m_cellX * m_cellWidth);
    m_cellY = static_cast<int16_t>(m_cellY * m_cellHeight);
    *out = RECT{m_cellX, m_cellY, m_cellX + m_cellWidth, m_cellY + m_cellHeight};
}

RECT CDC16::sourceRect(HBITMAP bitmap)
{
    RECT source;
    getImageRect(bitmap, &source, CDC16CellInBitmap);
    // Each side is judged alone: a 2000 by 16 source shrinks to its first 16 by 16 pixels, while a
    // side of exactly 1024 stays whole.
    if (source.right - source.left > cdc16LargestSide)
        source.right = source.left + cdc16StripSide;
    if (source.bottom - source.top > cdc16LargestSide)
        source.bottom = source.top + cdc16StripSide;
    return source;
}

void CDC16::drawImage(const POINT* at, HBITMAP bitmap, UINT kind)
{
    // The low four bits say what is drawn; the look flags are tested on kind itself further down.
    const UINT what = kind & 0xF;
    if (!at || !bitmap || !m_dc || (what != CDC16BitmapMapped && what != CDC16BitmapUnchanged))
        return;
    const bool mapped = what == CDC16BitmapMapped;
    HDC target = m_dc->GetSafeHdc();
    HDC memory = CreateCompatibleDC(target);
    if (!memory)
        return;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const RECT source = sourceRect(bitmap);
    const int32_t width = source.right - source.left;
    const int32_t height = source.bottom - source.top;
    // The cell's top left pixel defines the transparent colour, so a picture that fills that
    // corner loses that colour throughout.
    const COLORREF transparent = GetPixel(memory, source.left, source.top);
    // Every pixel of the cell that is not the transparent colour.
    auto eachShown = [&](auto&& paint) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                COLORREF pixel = GetPixel(memory, source.left + x, source.top + y);
                // GetPixel answers CLR_INVALID outside the bitmap, so a cell reaching past its
                // edge paints nothing there.
                if (pixel != transparent && pixel != CLR_INVALID)
                    paint(at->x + x, at->y + y, pixel);
            }
    };

    // The looks are tested in order: embossed wins over brushed, and brushed over silhouette.
    if (kind & CDC16Embossed) {
        // Only a mapped picture has greys to leave out.
        if (mapped) {
            const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
            const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
            eachShown([&](int32_t x, int32_t y, COLORREF pixel) {
                if (cdc16Background(pixel))
                    return;
                // The scan runs down and to the right, so a later pixel's shadow covers the
                // highlight an earlier one left there. Highlight remains only beside the shape,
                // where no shadow follows.
                SetPixelV(target, x, y, shadow);
                SetPixelV(target, x + 1, y + 1, light);
            });
        }
    } else if (kind & CDC16Brushed) {
        // Both passes use the brush that is selected in the target at the time, so the caller must
        // select it first. The copy one pixel down and right goes first, so the one in place lies
        // on top.
        BitBlt(target, at->x + 1, at->y + 1, width, height, memory, source.left, source.top, cdc16BrushWhereBlack);
        BitBlt(target, at->x, at->y, width, height, memory, source.left, source.top, cdc16BrushWhereBlack);
    } else if (kind & CDC16Silhouette) {
        // A mapped picture is blackened pixel by pixel and keeps its outline; an unchanged one
        // becomes a solid black rectangle.
        if (mapped)
            eachShown([&](int32_t x, int32_t y, COLORREF) { SetPixelV(target, x, y, RGB(0, 0, 0)); });
        else
            PatBlt(target, at->x, at->y, width, height, BLACKNESS);
    } else if (mapped) {
        eachShown([&](int32_t x, int32_t y, COLORREF pixel) { SetPixelV(target, x, y, cdc16Mapped(pixel)); });
    } else {
        BitBlt(target, at->x, at->y, width, height, memory, source.left, source.top, SRCCOPY);
    }
    // The bitmap is selected out before the memory context is deleted, so the caller can go on
    // using it.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void CDC16::drawImage(const POINT* at, LPCWSTR text, UINT kind)
{
    const UINT what = kind & 0xF;
    if (!at || !text || !m_dc || (what != CDC16TextNoPrefix && what != CDC16Text))
        return;
    // The zero length makes DrawStateW measure the text itself, so it must end in a null
    // character. With DST_PREFIXTEXT an ampersand underlines the next character; with DST_TEXT it
    // is drawn as it stands.
    DrawStateW(m_dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(text), 0, at->x, at->y, 0, 0,
               what == CDC16Text ? DST_PREFIXTEXT : DST_TEXT);
}

HDC CDC16::target() const
{
    return m_dc ? m_dc->GetSafeHdc() : nullptr;
}

COLORREF CDC16::colour(int entry, UINT flags) const
{
    if (!(flags & CDC16SystemColours))
        return m_colours[entry];
    // Indexed directly by entry, so the order here must match the entry constants. Entries from 8
    // on have no system colour and come from the object's own table.
    static constexpr int system[] = {COLOR_BTNFACE,   COLOR_BTNFACE,   COLOR_BTNHIGHLIGHT, COLOR_BTNFACE,
                                     COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNTEXT,     COLOR_BTNTEXT};
    return entry < 8 ? GetSysColor(system[entry]) : m_colours[entry];
}

// LineTo leaves out the end point, so callers pass an end one past the last pixel: from x 2 to 10
// paints 2 to 9. It uses m_dc untested, so the caller must have checked it.
void CDC16::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF colour)
{
    HDC target = m_dc->GetSafeHdc();
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(target, pen);
    MoveToEx(target, x1, y1, nullptr);
    LineTo(target, x2, y2);
    // The pen must be out of the context before it is deleted.
    SelectObject(target, previous);
    DeleteObject(pen);
}

void CDC16::drawEdge(RECT* rect, UINT edge, UINT flags)
{
    if (!rect || !m_dc)
        return;
    HDC target = m_dc->GetSafeHdc();
    // Works on a copy, so the caller's rectangle is unchanged. The first shrink leaves a one-pixel
    // rim undrawn: 0, 0, 20, 20 becomes 1, 1, 19, 19.
    RECT area = *rect;
    InflateRect(&area, -1, -1);
    if (flags & (CDC16FillUp | CDC16FillPushed)) {
        // If both fill flags are set, the raised face colour is used.
        HBRUSH brush = CreateSolidBrush(colour((flags & CDC16FillUp) ? CDC16FaceUp : CDC16FacePushed, flags));
        FillRect(target, &area, brush);
        DeleteObject(brush);
    }
    if (flags & CDC16DarkFrame) {
        HBRUSH brush = CreateSolidBrush(colour(CDC16Frame, flags));
        FrameRect(target, &area, brush);
        if (flags & CDC16NoCorners) {
            // This second frame lies on the ring where the outer border is drawn next. The
            // border's lines are cut by one pixel at both ends, so the frame colour still shows at
            // that ring's corners.
            RECT second = area;
            InflateRect(&second, -1, -1);
            FrameRect(target, &second, brush);
        }
        DeleteObject(brush);
        InflateRect(&area, -1, -1);
    }
    // One border: left and top in one colour, right and bottom in the other,
    // each line one pixel shorter at both ends without corners.
    const int32_t cut = (flags & CDC16NoCorners) ? 1 : 0;
    auto border = [&](int topLeft, int bottomRight) {
        const COLORREF light = colour(topLeft, flags);
        const COLORREF dark = colour(bottomRight, flags);
        const int32_t right = area.right - 1;
        const int32_t bottom = area.bottom - 1;
        if (flags & CDC16Diagonals) {
            line(area.left, area.top, area.right, area.bottom, light);
            // Ends one row above the area because the end point is not painted. In a 4 by 4 area
            // at the origin it paints (0,3), (1,2), (2,1) and (3,0).
            line(area.left, bottom, area.right, area.top - 1, dark);
            return;
        }
        if (flags & CDC16Left)
            line(area.left, area.top + cut, area.left, area.bottom - cut, light);
        if (flags & CDC16Top)
            line(area.left + cut, area.top, area.right - cut, area.top, light);
        // Right and bottom come after left and top, so with uncut corners the second colour takes
        // the top right and bottom left pixels they share.
        if (flags & CDC16Right)
            line(right, area.top + cut, right, area.bottom - cut, dark);
        if (flags & CDC16Bottom)
            line(area.left + cut, bottom, area.right - cut, bottom, dark);
    };
    // Bit 1 wins over bit 2, which draws the same border with its two colours swapped.
    if (edge & 1)
        border(CDC16OuterLight, CDC16OuterDark);
    else if (edge & 2)
        border(CDC16OuterDark, CDC16OuterLight);
    // Shrinks even when no outer border was drawn, so the inner border keeps its place.
    InflateRect(&area, -1, -1);
    if (edge & 4)
        border(CDC16InnerLight, CDC16InnerDark);
    else if (edge & 8)
        border(CDC16InnerDark, CDC16InnerLight);
}
